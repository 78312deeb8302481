#!/usr/bin/env python3
"""Test-only: reads a wine DLL's export table for the Microsoft-ABI build.

  wine_exports.py def DLL          prints a module-definition file of the DLL's exports, exports
                                   that lie in a section without code marked DATA
                                   (forwarded exports are code) (names only;
                                   llvm-dlltool makes the import library from it)
  wine_exports.py stubs DLL        prints "dll name" for each export that wine only stubs (it
                                   aborts when called), recognised by the DLL's own symbols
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


def code_ranges(dll):
    ranges = []
    start = size = None
    for line in readobj("--sections", dll).splitlines():
        line = line.strip()
        if line.startswith("VirtualSize: "):
            size = int(line.split()[1], 16)
        elif line.startswith("VirtualAddress: "):
            start = int(line.split()[1], 16)
        elif line.startswith("Characteristics ["):
            flags = int(re.search(r"\((0x[0-9A-Fa-f]+)\)", line).group(1), 16)
            if flags & 0x20000000:  # IMAGE_SCN_MEM_EXECUTE
                ranges.append((start, start + size))
    return ranges


def image_base(dll):
    match = re.search(r"ImageBase: (0x[0-9A-Fa-f]+)", readobj("--file-headers", dll))
    return int(match.group(1), 16)


def export_directory(dll):
    headers = readobj("--file-headers", dll)
    start = int(re.search(r"ExportTableRVA: (0x[0-9A-Fa-f]+)", headers).group(1), 16)
    size = int(re.search(r"ExportTableSize: (0x[0-9A-Fa-f]+)", headers).group(1), 16)
    return start, start + size


def print_def(dll):
    # A forwarded export's address lies in the export directory; it is code in another DLL.
    code = code_ranges(dll) + [export_directory(dll)]
    print("LIBRARY " + os.path.basename(dll))
    print("EXPORTS")
    for name, rva in exports(dll):
        is_code = any(start <= rva < end for start, end in code)
        print("  " + name + ("" if is_code else " DATA"))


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
    {"def": print_def, "stubs": print_stubs}[sys.argv[1]](sys.argv[2])
