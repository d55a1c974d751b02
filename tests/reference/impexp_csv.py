#!/usr/bin/python3
"""Reference fields of delimited text, written and read by Python's csv module.

Writes tests/impexp/data/csv_minimal.csv and csv_all.csv (csv.writer with minimal and with full
quoting: names, an empty field, a doubled quote, a comma inside a name), and for those two files
and for our own export tests/impexp/data/ours_export.csv (written by the CsvReference test with
VELTRANE_WRITE_IMPEXP_FIXTURES=1) the fields csv.reader reads: tests/impexp/data/csv_fields.txt,
one line per field: "<file> <row> <col> <field>".
Run from the repository root: /usr/bin/python3 tests/reference/impexp_csv.py
"""
import csv
import os

DATA = os.path.join(os.path.dirname(__file__), "..", "impexp", "data")

ROWS = [
    ["", "V1", 'say "hi"', "a,b"],
    ["S1", "1", "", "2.5"],
    ["S 2", "-3e2", "word", "0.125"],
]


def main():
    for name, quoting in (("csv_minimal.csv", csv.QUOTE_MINIMAL), ("csv_all.csv", csv.QUOTE_ALL)):
        with open(os.path.join(DATA, name), "w", newline="", encoding="utf-8") as f:
            csv.writer(f, quoting=quoting).writerows(ROWS)
    lines = []
    for name in ("csv_minimal.csv", "csv_all.csv", "ours_export.csv"):
        with open(os.path.join(DATA, name), newline="", encoding="utf-8") as f:
            for r, row in enumerate(csv.reader(f)):
                for c, field in enumerate(row):
                    lines.append(f"{name} {r} {c} {field}")
    with open(os.path.join(DATA, "csv_fields.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
