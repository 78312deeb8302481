#!/usr/bin/env python3
"""Measures what reloading the plugin leaves in the server's process: the host runs each load's
refresh on a thread it starts for it and never ends, so each load that lived to its first
refresh leaves one thread behind. The sandbox, whose timer does as the host's does, runs three
scripts: CYCLES loads that each reach their first refresh and are unloaded, CYCLES that are
unloaded just before it (their refresh never starts, so they leave no thread), and none. Each
ends in a slow refresh of one more load, during which the process's threads and memory are read
from /proc (Linux only). The difference of the first two is what the threads hold.

Usage: scripts/measure_reload_threads.py SANDBOX [--cycles N]
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile
import time

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
CONFIG = os.path.join(ROOT, "examples", "config.json")
PAUSE = "measure now"
FIELDS = ["Threads", "VmRSS", "RssAnon", "VmSize"]


def script(cycles, refreshed):
    lines = [f'config file "{CONFIG}"']
    for _ in range(cycles):
        # 30 s: the start's task hands the host the refresh, which starts its thread at once.
        lines += ["load", "wait 30", "unload"] if refreshed else ["load", "wait 29", "unload",
                                                                  "wait 1"]
    # Each of the two queries of this refresh takes 4 s: time to read the process.
    lines += ["permissions delay 4", "load", f"echo {PAUSE!r}".replace("'", '"'), "wait 30",
              "unload"]
    return "\n".join(lines) + "\n"


def status(pid):
    values = {}
    with open(f"/proc/{pid}/status", encoding="ascii") as file:
        for line in file:
            key, _, value = line.partition(":")
            if key in FIELDS:
                values[key] = int(value.split()[0])  # kB, or a count for Threads
    return values


def measure(sandbox, cycles, refreshed):
    with tempfile.NamedTemporaryFile("w", suffix=".sbx", delete=False) as file:
        file.write(script(cycles, refreshed))
        path = file.name
    try:
        process = subprocess.Popen([sandbox, "--json", path], stdout=subprocess.PIPE, text=True)
        for line in process.stdout:
            event = json.loads(line)
            if event.get("event") == "echo" and event.get("text") == PAUSE:
                time.sleep(1.5)  # inside the first query
                values = status(process.pid)
                break
        else:
            sys.exit(f"{sandbox} ended before {PAUSE!r}")
        process.stdout.read()
        if process.wait() != 0:
            sys.exit(f"{sandbox} failed on {path}")
        return values
    finally:
        os.unlink(path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("sandbox")
    parser.add_argument("--cycles", type=int, default=100)
    arguments = parser.parse_args()
    runs = [
        ("none", measure(arguments.sandbox, 0, False)),
        (f"{arguments.cycles} unloaded before their refresh",
         measure(arguments.sandbox, arguments.cycles, False)),
        (f"{arguments.cycles} unloaded after it", measure(arguments.sandbox, arguments.cycles,
                                                          True)),
    ]
    print("| loads before | threads | VmRSS KiB | RssAnon KiB | VmSize KiB |")
    print("|---|---|---|---|---|")
    for name, values in runs:
        print(f"| {name} | " + " | ".join(str(values[key]) for key in FIELDS) + " |")
    never, after = runs[1][1], runs[2][1]
    threads = after["Threads"] - never["Threads"]
    print(f"\nthreads left by {arguments.cycles} loads: {threads}")
    if threads > 0:
        for key in FIELDS[1:]:
            print(f"{key} per thread: {(after[key] - never[key]) / threads:.1f} KiB")


if __name__ == "__main__":
    main()
