#!/usr/bin/env python3
"""Writes the delimited-text fixtures of the editor's file import and the cells they must give.

Two files with the same table: minimal quoting and full quoting (every field in double quotes);
one field is empty. The expected file lists the variable names, then one line per sample: its
name and its cells ("m" for a missing cell), and the compare-mode values of the first column
against a table of 50s. Run from the repository root:

    python3 tests/reference/import_csv_fixtures.py
"""
import csv
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "editing", "reference")

var_names = ["Temp, C", "Yield", "pH"]
rows = [
    ("S1", ["20.5", "0.25", "7"]),
    ("S \"two\"", ["21", "", "6.5"]),
    ("S3", ["-3e2", "1.5", "7.25"]),
    ("S4", ["40", "0.75", "0"]),
]

for name, quoting in (("import_minimal.csv", csv.QUOTE_MINIMAL), ("import_all.csv", csv.QUOTE_ALL)):
    with open(os.path.join(OUT, name), "w", newline="") as f:
        w = csv.writer(f, quoting=quoting, lineterminator="\r\n")
        w.writerow(["Sample"] + var_names)
        for sam, cells in rows:
            w.writerow([sam] + cells)

with open(os.path.join(OUT, "import_expected.txt"), "w") as f:
    f.write("\t".join(var_names) + "\n")
    for sam, cells in rows:
        f.write("\t".join([sam] + [c if c != "" else "m" for c in cells]) + "\n")
    # Relative differences 100 (old - new) / old of the first column against old values of 50.
    rel = [100.0 * (50.0 - float(c[0])) / 50.0 for _, c in rows]
    f.write("compare2\t" + "\t".join(repr(v) for v in rel) + "\n")
