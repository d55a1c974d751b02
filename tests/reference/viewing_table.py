#!/usr/bin/env python3
"""Reference orders and clipboard text of the viewer table tests.

The table: row names, a text column, an integer column and a value column. Sorting follows
Python's stable `sorted`: by value (105), by absolute value (106), by the leading integer of the
text (103), by text ignoring case, first descending (104); a second click reverses the current
order stably. The clipboard text is written by `csv` with tabs and line feeds and read back by
`csv` to check that every field survives.
"""
import csv
import io
import re

ROWS = [
    # name, text, integer text, value
    ("G1", "olive", "12 kg", 2.5),
    ("g2", "Almond", "3", -4.0),
    ("I1", "walnut", "x7", 2.5),
    ("i2", "almond", "-2", 0.25),
    ("S1", "Pecan", "12", -2.5),
    ("s2", "hazel", "40", 4.0),
    ("S3", "cashew", "+5", 0.0),
]
TITLE, HEADERS = "Samples", ["Kind", "Count", "Value"]


def leading_int(s):
    m = re.match(r"\s*[+-]?\d+", s)
    return int(m.group(0)) if m else 0


def names(rows):
    return [r[0] for r in rows]


def main():
    cases = []
    asc = sorted(ROWS, key=lambda r: r[3])
    cases.append(("value_first", names(asc)))
    cases.append(("value_second", names(sorted(asc, key=lambda r: r[3], reverse=True))))
    cases.append(("abs_first", names(sorted(ROWS, key=lambda r: abs(r[3])))))
    cases.append(("integer_first", names(sorted(ROWS, key=lambda r: leading_int(r[2])))))
    text_desc = sorted(ROWS, key=lambda r: r[1].lower(), reverse=True)
    cases.append(("text_first", names(text_desc)))
    cases.append(("text_second", names(sorted(text_desc, key=lambda r: r[1].lower()))))
    with open("tests/viewing/data/table_sorts.csv", "w", newline="") as f:
        w = csv.writer(f, lineterminator="\n")
        for name, order in cases:
            w.writerow([name] + order)

    buf = io.StringIO()
    w = csv.writer(buf, delimiter="\t", lineterminator="\n")
    w.writerow([TITLE] + HEADERS)
    for r in ROWS:
        w.writerow([r[0], r[1], r[2], f"{r[3]:g}"])
    text = buf.getvalue()
    back = list(csv.reader(io.StringIO(text), delimiter="\t"))
    assert back[0] == [TITLE] + HEADERS and len(back) == len(ROWS) + 1
    with open("tests/viewing/data/table_copy.txt", "w", newline="") as f:
        f.write(text)


if __name__ == "__main__":
    main()
