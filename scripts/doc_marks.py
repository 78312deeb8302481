"""Writes what a run produced into a document between its marks, so that figures in docs/ come
from the run that made them and not from a hand that copied them.

A block NAME of the family PREFIX sits between the lines <!-- PREFIX:NAME:begin --> and
<!-- PREFIX:NAME:end -->. The family lets one document hold blocks of several runs (a bench
table beside a measurement) without one run's writer touching another's.
"""
import os
import re
import sys


def _marks(prefix):
    return re.compile(
        rf"<!-- {re.escape(prefix)}:([a-z][a-z0-9-]*):begin -->\n.*?"
        rf"<!-- {re.escape(prefix)}:\1:end -->",
        re.DOTALL)


def replace_marks(text, prefix, blocks, where):
    """TEXT with each block's lines between its marks; everything outside them as it was.

    Refuses (exits with a message naming WHERE) a block whose marks are missing, or there more
    than once: a table written twice, or not at all, would be a figure nobody can trust."""
    found = [match.group(1) for match in _marks(prefix).finditer(text)]
    missing = [name for name in blocks if name not in found]
    if missing:
        sys.exit(f"{where}: no marks <!-- {prefix}:NAME:begin --> ... <!-- {prefix}:NAME:end --> "
                 "for " + ", ".join(missing))
    twice = [name for name in blocks if found.count(name) > 1]
    if twice:
        sys.exit(f"{where}: the marks <!-- {prefix}:NAME:begin --> ... "
                 f"<!-- {prefix}:NAME:end --> are there more than once for " + ", ".join(twice))

    def replaced(match):
        name = match.group(1)
        if name not in blocks:
            return match.group(0)
        return f"<!-- {prefix}:{name}:begin -->\n" + "\n".join(blocks[name]) + \
            f"\n<!-- {prefix}:{name}:end -->"

    return _marks(prefix).sub(replaced, text)


def write_marks(path, prefix, blocks):
    """Replaces the text between each block's marks in the file PATH (see replace_marks); the
    file is replaced whole, so that a reader never sees half a table."""
    with open(path, encoding="utf-8") as doc:
        text = replace_marks(doc.read(), prefix, blocks, path)
    written = path + ".new"
    with open(written, "w", encoding="utf-8") as doc:
        doc.write(text)
    os.replace(written, path)
