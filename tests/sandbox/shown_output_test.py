"""What the sandbox prints of a script's names and texts never reaches the terminal as a control.

A script, a record or a file name may hold ESC, BEL, CR, BS, DEL, C1 controls or the
bidirectional controls, which a terminal acts on, and a line break, which forges a line of the
transcript or an error. Each way out is tried: a record in the transcript, an echo, a script
error on a line that holds them, and a script that cannot be opened whose name holds them.
Usage: shown_output_test.py FOLDER SANDBOX [ARGUMENT...]
"""
import os
import re
import shutil
import subprocess
import sys

HOSTILE = "\x1b]0;owned\x07\x1b[2J\r\x08\x7f\u009b\u202e"
# What may not be printed: C0 but the line feed, DEL, C1, and U+202A-U+202E, U+2066-U+2069.
RAW = re.compile("[\x00-\x09\x0b-\x1f\x7f-\x9f\u202a-\u202e\u2066-\u2069]")


def run(command):
    done = subprocess.run(command, capture_output=True, timeout=60, check=False)
    return done.returncode, (done.stdout + done.stderr).decode("utf-8", "replace")


def main():
    folder, sandbox = sys.argv[1], sys.argv[2:]
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    failed = False
    script = os.path.join(folder, "hostile.sbx")
    with open(script, "w", encoding="utf-8") as out:
        out.write(f'log warning "{HOSTILE}"\n')
        out.write(f"echo {HOSTILE}\n")
        out.write(f"{HOSTILE}nonsense\n")
    missing = os.path.join(folder, "no\nsuch" + HOSTILE + ".sbx")
    for name, command, status in [
        ("a record, an echo and a script error", sandbox + [script], 2),
        ("the same as JSON lines", sandbox + ["--json", script], 2),
        ("a script that cannot be opened", sandbox + [missing], 2),
    ]:
        got, shown = run(command)
        raw = RAW.search(shown)
        if got != status or raw:
            print(f"{name}: exit {got} (wanted {status}), raw {raw!r} in:\n{shown[:2000]}")
            failed = True
        if name == "a script that cannot be opened" and "no\\u000Asuch" not in shown:
            print(f"{name}: the line break is not shown escaped in:\n{shown[:2000]}")
            failed = True
    shutil.rmtree(folder, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
