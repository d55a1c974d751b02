#!/usr/bin/env bash
# Delimited text with carriage-return line ends, written by gnumeric's ssconvert (Debian gnumeric)
# and read by Python's csv module.
#
# Writes tests/impexp/data/csv_gnumeric_cr.csv (eol=mac: a carriage return alone ends each line)
# and csv_gnumeric_crlf.csv (eol=windows) from one sheet of names, numbers and a text, and
# csv_cr_quoted.csv, our own bytes (ssconvert writes no carriage return inside a field): CR line
# ends with a carriage return inside a quoted name. Then the fields csv.reader reads from each
# file: tests/impexp/data/csv_line_ends_fields.txt, one line per field, "<file> <row> <col>
# <field>", with a carriage return in a field written as \r.
# Run from the repository root: bash tests/reference/impexp_csv_line_ends.sh
set -eu
cd "$(dirname "$0")/../impexp/data"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf 'name\ta\tb\nS1\t1.5\t2\nS 2\t-300\tword\nx,y\t4\t0.125\n' >"$tmp/sheet.txt"
ssconvert "$tmp/sheet.txt" "$tmp/sheet.gnumeric"
ssconvert -T Gnumeric_stf:stf_assistant -O 'eol=mac separator=, format=raw' "$tmp/sheet.gnumeric" \
  csv_gnumeric_cr.csv
ssconvert -T Gnumeric_stf:stf_assistant -O 'eol=windows separator=, format=raw' "$tmp/sheet.gnumeric" \
  csv_gnumeric_crlf.csv
printf 'name,a,b\r"two\rlines",1,2\rS3,3,4\r' >csv_cr_quoted.csv
/usr/bin/python3 - <<'PY'
import csv

lines = []
for name in ("csv_gnumeric_cr.csv", "csv_gnumeric_crlf.csv", "csv_cr_quoted.csv"):
    with open(name, newline="", encoding="utf-8") as f:
        for r, row in enumerate(csv.reader(f)):
            for c, field in enumerate(row):
                lines.append(f"{name} {r} {c} " + field.replace("\r", "\\r"))
with open("csv_line_ends_fields.txt", "w", encoding="utf-8") as f:
    f.write("\n".join(lines) + "\n")
PY
