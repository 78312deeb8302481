#!/usr/bin/env python3
"""Prints "dll name" for each export of a wine DLL that wine only stubs (the stub ends the
process when it is called), recognised by the DLL's own symbols.

  wine_stubs.py DLL...
"""
import os
import re
import subprocess
import sys


def readobj(*args):
    return subprocess.run(["llvm-readobj", *args], check=True, capture_output=True,
                          text=True).stdout


def exports(dll):
    found = []
    name = None
    for line in readobj("--coff-exports", dll).splitlines():
        line = line.strip()
        if line.startswith("Name: "):
            name = line[6:]
        elif line.startswith("RVA: ") and name is not None:
            found.append((name, int(line[5:], 16)))
            name = None
    return found


def image_base(dll):
    match = re.search(r"ImageBase: (0x[0-9A-Fa-f]+)", readobj("--file-headers", dll))
    return int(match.group(1), 16)


def print_stubs(dll):
    base = image_base(dll)
    nm = subprocess.run(["llvm-nm", dll], check=True, capture_output=True, text=True).stdout
    stub_rvas = set()
    for line in nm.splitlines():
        parts = line.split()
        if len(parts) == 3 and parts[2].startswith("__wine_stub_"):
            stub_rvas.add(int(parts[0], 16) - base)
    for name, rva in exports(dll):
        if rva in stub_rvas:
            print(os.path.basename(dll).lower() + " " + name)


if __name__ == "__main__":
    for path in sys.argv[1:]:
        print_stubs(path)
