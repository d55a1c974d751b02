#!/usr/bin/python3
"""Workbooks with every kind of cell the workbook reader gives, written by xlwt and read back by
xlrd (Debian python3-xlwt, python3-xlrd), and damaged workbooks made from the committed ones.

Writes to tests/impexp/data/:
- xls_kinds.xls: sheet "Kinds" (numbers as RK and as doubles, texts in 8 and 16 bits, truth
  values, error values, dates, times, date-times and an elapsed time by their number formats, an
  empty text), sheet "Wide" (256 columns, A to IV, in two rows), sheet "Long" (90 rows of texts
  of 100 characters, so that the shared texts run on into CONTINUE records, and one text of 5000
  16-bit characters that record boundaries cut), and a hidden sheet "Hidden ü".
- xls_kinds_1904.xls: sheet "Dates" in the 1904 date system.
- xls_kinds_xlrd.txt: one line per cell that holds something, "<file> <sheet> <row> <col>
  <n|t> <value>" (sheet names with "_" for blanks): numbers as xlrd reads them, dates and times
  from xlrd's date tuple as YYYY-MM-DD, HH:MM:SS or both, truth values as 1 and 0, texts as they are
  (a backslash-n for a line feed); error values and empty texts have no line.
- xls_damaged_dimensions.xls: xls_formulas.xls whose window record (id 0x023E at file offset
  0x1390) became a second DIMENSIONS record (0x0200) with sizes that disagree with the cells; the
  reader of the old database service freed memory it never allocated on it (found by fuzzing the
  service's Open). The cells are those of xls_formulas.xls.
- xls_damaged_sst.xls: xls_formulas.xls whose last shared text declares 65526 characters (file
  offset 0xCAC): the text runs past the records, and the cell that names it is damaged.
- xls_damaged_format.xls: xls_formulas.xls whose number format "General" (file offset 0x979)
  declares 27499 characters in a record of 12 bytes.
Run from the repository root: /usr/bin/python3 tests/reference/impexp_xls_kinds.py
"""
import datetime
import os

import xlwt

from xls_cells import lines_of

DATA = os.path.join(os.path.dirname(__file__), "..", "impexp", "data")


def kinds_book():
    wb = xlwt.Workbook(encoding="utf-8")
    ws = wb.add_sheet("Kinds")
    date = xlwt.easyxf(num_format_str="DD.MM.YYYY")
    time = xlwt.easyxf(num_format_str="hh:mm:ss")
    stamp = xlwt.easyxf(num_format_str="yyyy-mm-dd hh:mm")
    elapsed = xlwt.easyxf(num_format_str="[h]:mm:ss")
    minutes = xlwt.easyxf(num_format_str="mm:ss")
    month = xlwt.easyxf(num_format_str='mmm" "yy')
    money = xlwt.easyxf(num_format_str='#,##0.00 "d";[Red]-0.00')
    rows = [
        ("int", 7, None),
        ("neg", -123456, None),
        ("float", 0.1, None),
        ("big", 1.5e300, None),
        ("tiny", 2.5e-300, None),
        ("money", 1234.5, money),
        ("latin", "Müller café", None),
        ("greek", "Ωμέγα", None),
        ("cjk", "日本語", None),
        ("true", True, None),
        ("false", False, None),
        ("date", datetime.date(2024, 2, 29), date),
        ("old", datetime.date(1900, 1, 1), date),
        ("beforeleap", datetime.date(1900, 2, 28), date),
        ("afterleap", datetime.date(1900, 3, 1), date),
        ("month", datetime.date(1999, 12, 1), month),
        ("time", datetime.time(13, 45, 30), time),
        ("minutes", datetime.time(0, 12, 5), minutes),
        ("stamp", datetime.datetime(2023, 7, 14, 8, 30), stamp),
        ("elapsed", 1.25, elapsed),
        ("empty", "", None),
        ("nl", "two\nlines", None),
    ]
    for r, (name, value, style) in enumerate(rows):
        ws.write(r, 0, name)
        if style is None:
            ws.write(r, 1, value)
        else:
            ws.write(r, 1, value, style)
    ws.row(len(rows)).set_cell_error(1, "#DIV/0!")
    ws.write(len(rows), 0, "error")
    wide = wb.add_sheet("Wide")
    for c in range(256):
        wide.write(0, c, "C%d" % (c + 1))
        wide.write(1, c, c * 0.5)
    long = wb.add_sheet("Long")
    for r in range(90):
        long.write(r, 0, ("row %04d " % r) + "x" * 91)
    long.write(90, 0, "".join(chr(0x3B1 + i % 20) if i % 3 else "a" for i in range(5000)))
    hidden = wb.add_sheet("Hidden ü")
    hidden.visibility = 1
    hidden.write(0, 0, 42)
    return wb


def dates_1904_book():
    wb = xlwt.Workbook()
    wb.dates_1904 = True
    ws = wb.add_sheet("Dates")
    date = xlwt.easyxf(num_format_str="YYYY-MM-DD")
    ws.write(0, 0, datetime.date(1904, 1, 1), date)
    ws.write(1, 0, datetime.date(2020, 5, 17), date)
    ws.write(2, 0, 3.5)
    return wb


def damaged(source, target, offset, old, new):
    with open(os.path.join(DATA, source), "rb") as f:
        b = bytearray(f.read())
    assert bytes(b[offset : offset + len(old)]) == old, (target, b[offset : offset + len(old)])
    b[offset : offset + len(new)] = new
    with open(os.path.join(DATA, target), "wb") as f:
        f.write(b)


kinds_path = os.path.join(DATA, "xls_kinds.xls")
kinds_book().save(kinds_path)
dates_path = os.path.join(DATA, "xls_kinds_1904.xls")
dates_1904_book().save(dates_path)
with open(os.path.join(DATA, "xls_kinds_xlrd.txt"), "w", encoding="utf-8") as f:
    f.write("\n".join(lines_of(kinds_path, "kinds") + lines_of(dates_path, "1904")) + "\n")

damaged("xls_formulas.xls", "xls_damaged_dimensions.xls", 0x1390, b"\x3e\x02", b"\x00\x02")
damaged("xls_formulas.xls", "xls_damaged_sst.xls", 0xCAC, b"\x00\x00", b"\xf6\xff")
damaged("xls_formulas.xls", "xls_damaged_format.xls", 0x979, b"\x00\x00", b"\x72\x6b")
