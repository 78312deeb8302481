#!/usr/bin/env python3
"""Measures what check-config costs an owner on the files that once made it hurt one: huge files
the plugin refuses at once, and files of very many mistakes. Each file is checked in words and
with --json under GNU time (elapsed seconds, maximum resident set), and what it printed is
counted. Then the largest files the plugin reads, of every shape that
tests/sandbox/check_config_memory_test.py checks and two that cost the plugin's reader most:
the smallest address-space limit under which each gets its verdict, beside a file of four
settings'. scripts/measure-check-config builds the sandbox and runs this.
"""
import argparse
import datetime
import json
import os
import platform
import statistics
import subprocess
import sys
import tempfile

from doc_marks import write_marks

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
sys.path.insert(0, os.path.join(ROOT, "tests", "sandbox"))
import check_config_memory_test as largest  # noqa: E402
HUGE_FILES = os.path.join(ROOT, "tests", "sandbox", "huge_configs.txt")
# A configuration an owner starts from; the files of many mistakes hold its settings, so that
# the plugin accepts them and check-config has every mistake to report.
GOOD_FILE = os.path.join(ROOT, "examples", "config.json")
TIME = "/usr/bin/time"
FORMS = [("words", []), ("JSON", ["--json"])]
BINARY_UNITS = {"K": "KiB", "M": "MiB", "G": "GiB"}


def huge_files():
    """(name, description, size, first bytes) of each file check_config_bounds.sh checks."""
    with open(HUGE_FILES, encoding="utf-8") as cases:
        for line in cases:
            name, _, rest = line.rstrip("\n").partition(" ")
            if not name or name.startswith("#"):
                continue
            size, _, start = rest.partition(" ")
            shown = f"{size[:-1]} {BINARY_UNITS[size[-1]]}" if size[-1] in BINARY_UNITS else size
            if start:
                code = start.replace("|", "\\|")
                yield name, f"{shown}: `{code}`, then zeros (sparse)", size, start
            else:
                yield name, f"{shown} of zeros (sparse)", size, start


def make_huge(folder, name, size, start):
    path = os.path.join(folder, name + ".json")
    with open(path, "w", encoding="utf-8") as file:
        file.write(start)
    subprocess.run(["truncate", "-s", size, path], check=True)
    return path


def good_settings():
    """The good file's settings as members of "General", in its order."""
    with open(GOOD_FILE, encoding="utf-8") as file:
        general = json.load(file)["General"]
    return [f"{json.dumps(key)}: {json.dumps(value)}" for key, value in general.items()]


def many_mistakes(unknown, repeats, beside):
    """A file the plugin accepts: UNKNOWN keys in "General" that are no settings, its last
    setting given REPEATS times before its real value, and BESIDE keys next to "General"."""
    settings = good_settings()
    members = [f'"k{i}": 1' for i in range(unknown)] + [settings[-1]] * repeats + settings
    outside = [f'"k{i}": 1' for i in range(beside)]
    return "{" + "".join(key + ", " for key in outside) + \
        '"General": {' + ", ".join(members) + "}}"


def make_text(folder, name, text):
    path = os.path.join(folder, name + ".json")
    with open(path, "w", encoding="utf-8") as file:
        file.write(text)
    return path


def files(folder):
    made = [(description, make_huge(folder, name, size, start))
            for name, description, size, start in huge_files()]
    for name, unknown, repeats, beside in [("many_mistakes", 100_000, 1_000, 1_000),
                                           ("two_million_keys", 2_000_000, 0, 0)]:
        path = make_text(folder, name, many_mistakes(unknown, repeats, beside))
        parts = [f'{unknown:,} unknown keys in "General"']
        if repeats:
            parts.append(f"{repeats:,} repeats of a setting")
        if beside:
            parts.append(f'{beside:,} keys beside "General"')
        made.append((", ".join(parts) + f" ({os.path.getsize(path) / 1e6:.3g} MB)", path))
    return made


def check(sandbox, arguments, path):
    """One check-config under GNU time: (seconds, KiB resident at most, exit, lines, bytes)."""
    with tempfile.NamedTemporaryFile("r", suffix=".time") as times:
        run = subprocess.run([TIME, "-f", "%e %M", "-o", times.name, sandbox, "check-config",
                              *arguments, path], stdin=subprocess.DEVNULL,
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, check=False)
        # time writes a line of its own first when the command fails or is killed.
        seconds, kib = times.read().split("\n")[-2].split()
    return float(seconds), int(kib), run.returncode, run.stdout.count(b"\n"), len(run.stdout)


def cost(runs):
    seconds = [run[0] for run in runs]
    median = statistics.median(seconds)
    spread = f" ({min(seconds):.2f} – {max(seconds):.2f})" if len(seconds) > 1 else ""
    return f"{median:.2f} s{spread}, {max(run[1] for run in runs) / 1024:.0f} MiB"


def printed(runs):
    shapes = sorted({(run[3], run[4]) for run in runs})
    return "; ".join(f"{lines:,} line{'s' if lines != 1 else ''}, {size:,} bytes"
                     for lines, size in shapes)


def exits(runs_by_form):
    return ", ".join(str(status) for status in sorted(
        {run[2] for runs in runs_by_form for run in runs}))


def measure(sandbox, runs, folder):
    made = files(folder)
    results = {(path, form): [] for _, path in made for form, _ in FORMS}
    for _ in range(runs):
        for _, path in made:
            for form, arguments in FORMS:
                results[(path, form)].append(check(sandbox, arguments, path))
    lines = [
        "| file | check-config: elapsed, resident set | printed | `--json`: elapsed, resident set "
        "| printed | exit |",
        "|---|---:|---:|---:|---:|---:|",
    ]
    for description, path in made:
        words, json_ = results[(path, "words")], results[(path, "JSON")]
        lines.append(f"| {description} | {cost(words)} | {printed(words)} | {cost(json_)} | "
                     f"{printed(json_)} | {exits([words, json_])} |")
    return lines


def reader_shapes():
    """Files of the largest size whose cost is the plugin's reader's document: it holds each of
    many small arrays or objects as a value of its own, as a server's start does."""
    settings = '"General": {' + ", ".join(largest.SETTINGS) + "}"
    return [
        ("empty_objects", largest.filled("{" + settings + ', "x": [', lambda i: "{}", "{}]}", ","),
         True),
        ("nested_arrays", largest.filled("{" + settings + ', "x": [', lambda i: "[" * 60 + "]" * 60,
                                         "0]}", ","), True),
    ]


def at_the_bound(sandbox, folder):
    """The table of the largest files: KiB beyond a file of four settings' smallest limit."""
    check = [sandbox, "check-config"]
    small = os.path.join(folder, "four_settings.json")
    with open(small, "w", encoding="utf-8") as out:
        out.write('{"General": {' + ", ".join(largest.SETTINGS) + "}}")
    base = largest.smallest_limit(check + [small], largest.run(check + [small])[:2])
    lines = [f"A file of four settings gets its verdict under an address-space limit of {base:,} "
             "KiB; each file below needs this much more:", "",
             "| file (the plugin's largest, 64 KiB) | exit | more address space | × the file |",
             "|---|---:|---:|---:|"]
    for name, text, _ in largest.files() + reader_shapes():
        path = os.path.join(folder, name + ".json")
        with open(path, "w", encoding="utf-8") as out:
            out.write(text)
        verdict = largest.run(check + [path])[:2]
        more = largest.smallest_limit(check + [path], verdict) - base
        size = os.path.getsize(path)
        lines.append(f"| {name.replace('_', ' ')} ({size:,} bytes) | {verdict[0]} | {more:,} KiB | "
                     f"{more * 1024 / size:.1f} |")
    return lines


def loadavg():
    with open("/proc/loadavg", encoding="utf-8") as load:
        return " ".join(load.read().split()[:3])


def processor():
    with open("/proc/cpuinfo", encoding="utf-8") as info:
        for line in info:
            if line.startswith("model name"):
                return line.partition(":")[2].strip()
    return platform.processor() or "an unnamed processor"


def arguments(argv):
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("sandbox", help="the cradlebond-sandbox program to measure")
    parser.add_argument("--runs", type=positive, default=5,
                        help="check each file N times in each form (default 5), the rounds one "
                             "after another so that a change in the machine's load falls on "
                             "every file alike")
    parser.add_argument("--doc", metavar="FILE",
                        help="also write the run's line and the table into FILE, between the "
                             "marks <!-- measure:check-config:begin --> and "
                             "<!-- measure:check-config:end -->")
    parser.add_argument("--note", default="", help="added to the line that describes the run")
    return parser.parse_args(argv)


def positive(text):
    if not text.isdigit() or int(text) < 1:
        raise argparse.ArgumentTypeError(f"{text!r} is not a whole number of at least 1")
    return int(text)


def main():
    options = arguments(sys.argv[1:])
    runs = options.runs
    sandbox = os.path.abspath(options.sandbox)
    if not os.access(sandbox, os.X_OK):
        sys.exit(f"{sandbox}: no sandbox program there to measure")
    started = datetime.datetime.now(datetime.timezone.utc).isoformat(timespec="seconds")
    load_before = loadavg()
    with tempfile.TemporaryDirectory(prefix="cradlebond-check-config-") as folder:
        table = measure(sandbox, runs, folder)
        bound = at_the_bound(sandbox, folder)
        # Some lines quote the file's whole path, so the bytes printed follow its length.
        shown_folder = os.path.join(os.path.dirname(folder),
                                    "cradlebond-check-config-" + "X" * (
                                        len(os.path.basename(folder)) - 24))
    note = f"; {options.note}" if options.note else ""
    times = "once in each form" if runs == 1 else \
        f"{runs} times in each form, the median elapsed time with the range"
    run = [f"Run of {started}: {processor()}, {os.cpu_count()} processors{note}; "
           f"load average {load_before} before the run and {loadavg()} after it; each file "
           f"checked {times}, the largest maximum resident set; the files in "
           f"`{shown_folder}/`.", ""]
    print("\n".join(run + table + [""] + bound))
    if options.doc:
        write_marks(options.doc, "measure", {"check-config": run + table,
                                             "check-config-bound": bound})
        print(f"Table written into {options.doc}")


if __name__ == "__main__":
    main()
