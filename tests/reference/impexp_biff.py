#!/usr/bin/python3
"""Reference cells of spreadsheet streams, read by xlrd (Debian python3-xlrd, python3-xlwt).

Writes tests/impexp/data/xlwt_biff8.bin (a BIFF8 workbook stream written by xlwt: an RK integer,
shared strings, an empty top-left cell) and tests/impexp/data/biff_xlrd.txt: for that stream and
for our BIFF2/3/4 streams (biff2.bin, biff3.bin, biff4.bin, written by the BiffReference test with
VELTRANE_WRITE_IMPEXP_FIXTURES=1) one line per cell in row order:
"<file> <row> <col> <n|t|e|b> <value>".
Run from the repository root: /usr/bin/python3 tests/reference/impexp_biff.py
"""
import os
import xlrd
import xlwt

DATA = os.path.join(os.path.dirname(__file__), "..", "impexp", "data")


def number(v):
    return str(int(v)) if float(v).is_integer() else repr(float(v))


def cells(name, data):
    book = xlrd.open_workbook(file_contents=data, formatting_info=True)
    sheet = book.sheet_by_index(0)
    out = []
    for r in range(sheet.nrows):
        for c in range(sheet.ncols):
            cell = sheet.cell(r, c)
            if cell.ctype == xlrd.XL_CELL_EMPTY:
                continue
            if cell.ctype == xlrd.XL_CELL_NUMBER:
                out.append(f"{name} {r} {c} n {number(cell.value)}")
            elif cell.ctype == xlrd.XL_CELL_TEXT:
                out.append(f"{name} {r} {c} t {cell.value}")
            elif cell.ctype == xlrd.XL_CELL_BLANK:
                out.append(f"{name} {r} {c} e")
            elif cell.ctype == xlrd.XL_CELL_BOOLEAN:
                out.append(f"{name} {r} {c} b {int(cell.value)}")
    return out


def xlwt_stream():
    wb = xlwt.Workbook()
    ws = wb.add_sheet("Sheet1")
    ws.write(0, 1, 7)            # an RK integer; A1 stays empty
    ws.write(0, 2, "Temp\u00b0C")  # shared strings
    ws.write(1, 0, "Temp\u00b0C")
    ws.write(1, 1, 2.5)
    ws.write(1, 2, "\u03bb max")  # needs UTF-16
    ws.write(2, 2, -123456789.25)
    return wb.get_biff_data()


def main():
    lines = []
    for v in (2, 3, 4):
        name = f"biff{v}.bin"
        with open(os.path.join(DATA, name), "rb") as f:
            lines += cells(name, f.read())
    data = xlwt_stream()
    with open(os.path.join(DATA, "xlwt_biff8.bin"), "wb") as f:
        f.write(data)
    lines += cells("xlwt_biff8.bin", data)
    with open(os.path.join(DATA, "biff_xlrd.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
