#!/usr/bin/env python3
"""Turns the JSON of one benchmark run into the tables of docs/performance.md
(each figure the median of the repetitions, with their range) and into a log-log plot of test
time against list size for the membership test and its floors.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys

# The marks' writer is shared with the other scripts that write their figures into docs/.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts"))
from doc_marks import write_marks  # noqa: E402

# The pairs: what the plugin takes against what it cannot go below, or against itself at the
# smallest list, and the most the ratio may be. A pair of counters compares that counter of each
# repetition (its median over the repetitions) instead of the time.
LIST_SIZES = [1000, 100000, 1000000, 10000000]
SMALLEST = LIST_SIZES[0]
STOP_DELAYS_MS = [1, 100, 1000]
OUTCOMES = ["", "/invalid_chat_command", "/invalid_target", "/not_in_tribe", "/not_a_baby"]
# The test at a large list against the same test at the smallest; a hold against the smallest's;
# a test's worst wait during refreshes against its worst wait with none.
TEST_GROWTH_GOAL = 2.0
HOLD_GROWTH_GOAL = 1.5
WORST_WAIT_GOAL = 2.0


def pairs():
    """(name, against, goal, counter): counter None compares the real time."""
    for outcome in OUTCOMES:
        yield ("BM_ImprintCommand" + outcome, "BM_QuietHostFloor" + outcome, None, None)
    # The file's texts against the defaults: the notice copies one rather than making the other.
    for outcome in OUTCOMES:
        yield ("BM_ImprintCommandOwnTexts" + outcome, "BM_ImprintCommand" + outcome, None, None)
    # An imprint with its record against one without.
    yield ("BM_ImprintCommandLogged", "BM_ImprintCommand", None, None)
    for n in LIST_SIZES:
        yield (f"BM_IsAdminMember/{n}", f"BM_BinarySearch/{n}", None, None)
    for n in LIST_SIZES[1:]:
        goal = TEST_GROWTH_GOAL if n >= 1000000 else None
        yield (f"BM_IsAdminMember/{n}", f"BM_IsAdminMember/{SMALLEST}", goal, None)
    for n in LIST_SIZES:
        yield (f"BM_IsAdminMemberCold/{n}", f"BM_BinarySearchCold/{n}", None, None)
    for n in LIST_SIZES[1:]:
        yield (f"BM_ReplaceHold/{n}", f"BM_ReplaceHold/{SMALLEST}", HOLD_GROWTH_GOAL, None)
    for n in LIST_SIZES:
        yield (f"BM_IsAdminMemberContended/{n}", f"BM_IsAdminMemberQuiet/{n}", WORST_WAIT_GOAL,
               "max_ns")


def load(path):
    with open(path, encoding="utf-8") as results:
        document = json.load(results)
    runs = {}
    for run in document["benchmarks"]:
        if run.get("run_type") != "iteration" or run.get("error_occurred"):
            continue
        runs.setdefault(run["run_name"], []).append(run)
    return document.get("context", {}), runs


UNIT_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def times_ns(runs):
    return [run["real_time"] * UNIT_NS[run["time_unit"]] for run in runs]


def spread(values):
    """Median and range, as docs/performance.md shows them."""
    return statistics.median(values), min(values), max(values)


def figure(value):
    if value >= 1e9:
        return f"{value / 1e9:.3g} s"
    if value >= 1e6:
        return f"{value / 1e6:.3g} ms"
    if value >= 1e3:
        return f"{value / 1e3:.3g} µs"
    return f"{value:.3g} ns"


def with_range(values):
    median, low, high = spread(values)
    return f"{figure(median)} ({figure(low)} – {figure(high)})"


def compared(runs, name, counter):
    """The values a pair compares: each repetition's real time, or its counter."""
    if counter is None:
        return times_ns(runs[name])
    return [run[counter] for run in runs[name] if counter in run]


def ratio_table(runs):
    lines = [
        "| median of | against | value (range) | against (range) | added | ratio | goal |",
        "|---|---|---:|---:|---:|---:|---:|",
    ]
    for name, floor, goal, counter in pairs():
        if name not in runs or floor not in runs:
            continue
        mine, theirs = compared(runs, name, counter), compared(runs, floor, counter)
        if not mine or not theirs:
            continue
        value = statistics.median(mine) / statistics.median(theirs)
        added = statistics.median(mine) - statistics.median(theirs)
        verdict = "" if goal is None else f"{goal:.2f}" + (" met" if value <= goal else " MISSED")
        what = "" if counter is None else f" {counter.removesuffix('_ns')}"
        lines.append(f"| `{name}`{what} | `{floor}`{what} | {with_range(mine)} | "
                     f"{with_range(theirs)} | {'+' if added >= 0 else '-'}{figure(abs(added))} | "
                     f"{value:.3f} | {verdict} |")
    return lines


def stop_table(runs):
    lines = [
        "| benchmark | median stop (range) | added to `BM_Stop` |",
        "|---|---:|---:|",
    ]
    names = ["BM_Stop"] + [f"BM_StopDuringSlowRefresh/{delay}" for delay in STOP_DELAYS_MS]
    for name in names:
        if name not in runs:
            continue
        added = ""
        if name != "BM_Stop" and "BM_Stop" in runs:
            difference = statistics.median(times_ns(runs[name])) - statistics.median(
                times_ns(runs["BM_Stop"]))
            added = f"{'+' if difference >= 0 else '-'}{figure(abs(difference))}"
        lines.append(f"| `{name}` | {with_range(times_ns(runs[name]))} | {added} |")
    return lines


def counter_spread(runs, counter):
    values = [run[counter] for run in runs if counter in run]
    return spread(values) if values else None


def tails_table(runs):
    lines = [
        "| benchmark | p50 | p99 | p99.9 | max | begun in an exchange | their max | exchange p50 "
        "| exchange p99 | exchange max | replacements | preempted | clock |",
        "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|",
    ]
    names = [f"BM_IsAdminMember{kind}/{n}" for n in LIST_SIZES for kind in ["Quiet", "Contended"]]
    names += [f"BM_ReplaceHold/{n}" for n in LIST_SIZES]
    for name in names:
        if name not in runs:
            continue
        cells = []
        for counter in ["p50_ns", "p99_ns", "p999_ns", "max_ns", "in_exchange",
                        "in_exchange_max_ns", "exchange_p50_ns", "exchange_p99_ns",
                        "exchange_max_ns", "replacements", "preempted", "clock_p50_ns"]:
            found = counter_spread(runs[name], counter)
            if found is None:
                cells.append("")
            elif counter.endswith("max_ns"):
                cells.append(f"{figure(found[2])}")  # the largest of every repetition
            elif counter in ("replacements", "in_exchange", "preempted"):
                cells.append(f"{found[0]:.0f}")
            elif counter == "clock_p50_ns":
                cells.append(figure(found[0]))
            else:
                cells.append(f"{figure(found[0])} ({figure(found[1])} – {figure(found[2])})")
        lines.append(f"| `{name}` | " + " | ".join(cells) + " |")
    return lines


def allocator_table(runs):
    lines = [
        "| benchmark | median (range) | allocations | resizes | empties | releases |",
        "|---|---:|---:|---:|---:|---:|",
    ]
    names = ["BM_ImprintCommand", "BM_ImprintCommandLogged", "BM_QuietHostFloor", f"BM_IsAdminMember/{SMALLEST}",
             "BM_ReplaceHold/1000000"] + [f"BM_Refresh/{n}" for n in LIST_SIZES]
    for name in names:
        if name not in runs:
            continue
        counts = []
        for counter in ["allocations", "resizes", "empties", "releases"]:
            found = counter_spread(runs[name], counter)
            counts.append("" if found is None else f"{found[0]:.3g}")
        lines.append(f"| `{name}` | {with_range(times_ns(runs[name]))} | " + " | ".join(counts) + " |")
    return lines


PLOTTED = [
    ("BM_IsAdminMember", "IsAdminMember (the plugin)"),
    ("BM_BinarySearch", "std::binary_search alone"),
    ("BM_IsAdminMemberCold", "IsAdminMember, ids not cached"),
    ("BM_BinarySearchCold", "std::binary_search, ids not cached"),
    ("BM_IsAdminMemberQuiet", "IsAdminMember timed alone, no refresh"),
    ("BM_IsAdminMemberContended", "IsAdminMember timed alone, list being refreshed"),
]


def plot(runs, path):
    series = []
    for family, title in PLOTTED:
        points = []
        for name, family_runs in runs.items():
            head, _, size = name.partition("/")
            if head == family and size.isdigit():
                median, low, high = spread(times_ns(family_runs))
                points.append((int(size), median, low, high))
        if points:
            series.append((title, sorted(points)))
    plots = ", ".join(
        f"'-' using 1:2:3:4 with yerrorlines title '{title}'" for title, _ in series)
    script = f"""
set terminal pngcairo size 900,560 font ',10'
set output '{path}'
set logscale xy
set format x '10^{{%L}}'
set format y '10^{{%L}}'
set xlabel 'ids in the list'
set ylabel 'time of one test, ns (median, range over the repetitions)'
set key top left
set grid
plot {plots}
"""
    blocks = "".join(
        "\n".join(f"{n} {m} {lo} {hi}" for n, m, lo, hi in points) + "\ne\n" for _, points in series)
    subprocess.run(["gnuplot"], input=script + blocks, text=True, check=True)


def run_line(context, note):
    caches = [cache for cache in context.get("caches", []) if cache.get("type") != "Instruction"]
    last = max(caches, key=lambda cache: cache.get("level", 0), default=None)
    cache = f", {last['size'] / 2**20:.3g} MiB of last-level cache" if last else ""
    line = (f"Run of {context.get('date', '?')}: {context.get('num_cpus', '?')} processors at "
            f"{context.get('mhz_per_cpu', '?')} MHz{cache}")
    if note:
        return [f"{line}; {note}."]
    load = ", ".join(f"{value:.2f}" for value in context.get("load_avg", [])) or "?"
    return [f"{line}, load average {load} at its start."]


def arguments(argv):
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("results", help="the JSON of one benchmark run")
    parser.add_argument("plot", nargs="?", help="also draw the plot into this PNG (needs gnuplot)")
    parser.add_argument("--doc", metavar="FILE",
                        help="also write the tables into FILE, each between its marks "
                             "<!-- bench:NAME:begin --> and <!-- bench:NAME:end --> (NAME: run, "
                             "stops, ratios, tails, allocator); every mark must be there, and "
                             "nothing outside them changes")
    parser.add_argument("--note", default="",
                        help="added to the line that describes the run (processors, load)")
    return parser.parse_args(argv)


def main():
    options = arguments(sys.argv[1:])
    context, runs = load(options.results)
    blocks = {
        "run": run_line(context, options.note),
        "stops": stop_table(runs),
        "ratios": ratio_table(runs),
        "tails": tails_table(runs),
        "allocator": allocator_table(runs),
    }
    for lines in blocks.values():
        print("\n".join(lines) + "\n")
    if options.plot:
        plot(runs, options.plot)
        print(f"Plot: {options.plot}")
    if options.doc:
        write_marks(options.doc, "bench", blocks)
        print(f"Tables written into {options.doc}")


if __name__ == "__main__":
    main()
