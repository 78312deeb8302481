#!/usr/bin/env python3
"""Every function in src/ and sandbox/ fits on a screen: clang-tidy's size and complexity checks
(.clang-tidy: 50 lines, cognitive complexity 25) over each source of the build's
compile_commands.json, headers of those folders included, run in parallel.

Usage: function_size.py BUILD_DIR [CLANG_TIDY]

A cross build (the mingw-w64 one) is read as its compiler reads it, with that compiler's target
and C++ headers, so that the code of the Windows branches is measured too: only the platform
folders' sources, the one place where those branches are, since the native build measures the
rest.

Fails on a function over a limit that EXEMPT does not name, and on a name in EXEMPT that is no
longer over one, so that the list is mended in the commit that splits the function."""

import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

# Functions over a limit when this test came. The list only shrinks: whoever splits one removes
# its name here in the same commit, and no name is added, except a table of data, which may stay
# whole (say so beside its name).
EXEMPT: set = set()

# As many clang-tidy processes as the test's PROCESSORS (tests/CMakeLists.txt), so that ctest
# counts them among the tests it runs at once.
JOBS = 4

WARNING = re.compile(
    r"^(?P<file>[^:\n]+):(?P<line>\d+):\d+: warning: function '(?P<name>[^']+)' "
    r"(?P<what>exceeds recommended size/complexity thresholds|has cognitive complexity of \d+ "
    r"\(threshold \d+\)) \[(?P<check>readability-function-[a-z-]+)\]$", re.M)
NOTE = re.compile(r"^[^:\n]+:\d+:\d+: note: (\d+ lines including whitespace and comments "
                  r"\(threshold \d+\)|\d+ statements \(threshold \d+\))$", re.M)


def sources(build_dir, root, cross):
    with open(build_dir / "compile_commands.json", encoding="utf-8") as file:
        commands = json.load(file)
    measured = ("src/platform", "sandbox/platform") if cross else ("src", "sandbox")
    folders = tuple(str(root / folder) + os.sep for folder in measured)
    return sorted({entry["file"] for entry in commands
                   if os.path.normpath(entry["file"]).startswith(folders)})


def compiler_of(build_dir):
    with open(build_dir / "compile_commands.json", encoding="utf-8") as file:
        entry = json.load(file)[0]
    return entry["arguments"][0] if "arguments" in entry else entry["command"].split()[0]


def cross_arguments(build_dir):
    """What clang needs to read a cross compiler's sources as that compiler does: its target and
    its own C++ headers, which clang would not look for there. Nothing for a native build."""
    compiler = compiler_of(build_dir)
    target = subprocess.run([compiler, "-dumpmachine"], capture_output=True, text=True,
                            check=True).stdout.strip()
    native = subprocess.run(["c++", "-dumpmachine"], capture_output=True, text=True,
                            check=True).stdout.strip()
    if target == native:
        return []
    searched = subprocess.run([compiler, "-xc++", "-E", "-v", os.devnull], capture_output=True,
                              text=True, check=True).stderr
    listed = searched.split("#include <...> search starts here:")[1].split("End of search list.")[0]
    headers = [line.strip() for line in listed.splitlines() if "/c++" in line]
    return [f"--extra-arg=--target={target}"] + [f"--extra-arg=-isystem{path}" for path in headers]


def tidy(clang_tidy, build_dir, root, source, extra):
    header_filter = "^" + re.escape(str(root)) + "/(src|sandbox)/"
    # -w: the compiler's own warnings are the build's business; here only the two checks count.
    result = subprocess.run(
        [clang_tidy, "-p", str(build_dir), "--quiet", "--extra-arg=-w",
         "--header-filter=" + header_filter, *extra, source],
        cwd=root, capture_output=True, text=True, check=False)
    return source, result


def findings(output, root):
    """(name, where, what) of each function over a limit."""
    found = []
    for match in WARNING.finditer(output):
        where = f"{os.path.relpath(match['file'], root)}:{match['line']}"
        what = match["what"]
        note = NOTE.search(output, match.end())
        if match["check"].endswith("function-size") and note:
            what = note.group(1)
        found.append((match["name"], where, what))
    return found


def main():
    build_dir = Path(sys.argv[1]).resolve()
    given = sys.argv[2] if len(sys.argv) > 2 else ""
    clang_tidy = shutil.which("clang-tidy") if given.endswith("NOTFOUND") or not given else given
    if not clang_tidy:
        sys.exit("clang-tidy not found: scripts/install-deps installs it")
    root = Path(__file__).resolve().parent.parent
    extra = cross_arguments(build_dir)
    files = sources(build_dir, root, cross=bool(extra))
    if not files:
        sys.exit(f"no source of src/ or sandbox/ in {build_dir}/compile_commands.json")
    jobs = min(JOBS, len(os.sched_getaffinity(0)))
    over, failed = {}, []
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for source, result in pool.map(lambda f: tidy(clang_tidy, build_dir, root, f, extra), files):
            if result.returncode != 0:
                failed.append(f"{source}: clang-tidy exited {result.returncode}\n{result.stderr}"
                              f"{result.stdout}")
            for name, where, what in findings(result.stdout, root):
                over.setdefault(name, set()).add(f"{where}: {what}")
    report(files, over, failed)


def report(files, over, failed):
    new = {name: places for name, places in over.items() if name not in EXEMPT}
    mended = sorted(set(EXEMPT) - set(over))
    for message in failed:
        print(message)
    for name, places in sorted(new.items()):
        print(f"over the limit: {name} ({'; '.join(sorted(places))})")
    for name in mended:
        print(f"within the limits now: {name}: remove it from EXEMPT in {__file__}")
    print(f"{len(files)} sources checked; {len(over)} functions over a limit, "
          f"{len(EXEMPT)} of them exempt")
    if failed or new or mended:
        sys.exit(1)


if __name__ == "__main__":
    main()
