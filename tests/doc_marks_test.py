#!/usr/bin/env python3
"""The marks' writer (scripts/doc_marks.py) puts a run's lines between their marks once, leaves
every other byte of the document as it was, and refuses a document it cannot write truly."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts"))
from doc_marks import replace_marks, write_marks  # noqa: E402

DOC = """# Figures

Prose before.
<!-- bench:run:begin -->
an old line
<!-- bench:run:end -->
Prose between, <!-- bench:run:end --> quoted.
<!-- measure:run:begin -->
the other family's line
<!-- measure:run:end -->
<!-- bench:tails:begin -->
old tails
<!-- bench:tails:end -->
"""


class ReplaceMarks(unittest.TestCase):
    def test_writes_between_the_marks_and_nowhere_else(self):
        text = replace_marks(DOC, "bench", {"run": ["new 1", "new 2"]}, "doc")
        self.assertEqual(text, DOC.replace("an old line", "new 1\nnew 2"))
        self.assertEqual(replace_marks(text, "bench", {"run": ["new 1", "new 2"]}, "doc"), text)

    def test_another_family_keeps_its_block(self):
        text = replace_marks(DOC, "measure", {"run": ["mine"]}, "doc")
        self.assertEqual(text, DOC.replace("the other family's line", "mine"))

    def test_refuses_what_it_cannot_write_truly(self):
        cases = [
            ("no marks", "Prose only.\n", {"run": []}, "no marks <!-- bench:NAME:begin -->"),
            ("a begin without its end", "<!-- bench:run:begin -->\nx\n", {"run": []}, "for run"),
            ("the end of another block", "<!-- bench:run:begin -->\nx\n<!-- bench:tails:end -->\n",
             {"run": []}, "for run"),
            ("one block of two missing", DOC, {"run": [], "ratios": []}, "for ratios"),
            ("a block twice", DOC + DOC, {"run": []}, "more than once for run"),
        ]
        for name, doc, blocks, message in cases:
            with self.subTest(name), self.assertRaises(SystemExit) as refusal:
                replace_marks(doc, "bench", blocks, "the/doc.md")
            self.assertIn("the/doc.md: ", str(refusal.exception.code))
            self.assertIn(message, str(refusal.exception.code))


class WriteMarks(unittest.TestCase):
    def test_a_refused_file_is_left_as_it_was(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "doc.md")
            with open(path, "w", encoding="utf-8") as doc:
                doc.write(DOC)
            with self.assertRaises(SystemExit):
                write_marks(path, "bench", {"ratios": ["x"]})
            with open(path, encoding="utf-8") as doc:
                self.assertEqual(doc.read(), DOC)
            self.assertEqual(os.listdir(folder), ["doc.md"])
            write_marks(path, "bench", {"tails": ["new tails"]})
            with open(path, encoding="utf-8") as doc:
                self.assertEqual(doc.read(), DOC.replace("old tails", "new tails"))
            self.assertEqual(os.listdir(folder), ["doc.md"])


if __name__ == "__main__":
    unittest.main()
