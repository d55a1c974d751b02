#!/usr/bin/python3
"""The workbook of the spreadsheet range import, written by xlwt and read back by xlrd (Debian
python3-xlwt, python3-xlrd).

Writes tests/impexp/data/xls_range.xls: sheet "Sheet1" of 10 rows and 4 columns (A1 empty,
variable names V1-V3 in B1:D1, sample names S1-S9 in A2:A10, numbers in B2:D10 except the texts
"3abc", "1.5E3", "12abc" and one empty cell), sheet "My Sheet" of 2 x 2 cells, and a third
sheet "Shifted" whose used area starts at C3. Writes tests/impexp/data/xls_range_xlrd.txt: one line
per non-empty cell "<sheet> <row> <col> <n|t> <value>" as xlrd reads it.
Run from the repository root: /usr/bin/python3 tests/reference/impexp_xls_range.py
"""
import os
import xlrd
import xlwt

DATA = os.path.join(os.path.dirname(__file__), "..", "impexp", "data")
PATH = os.path.join(DATA, "xls_range.xls")


def number(v):
    return str(int(v)) if float(v).is_integer() else repr(float(v))


# Cells that are not plain numbers: texts, and an empty (blank) cell.
SPECIAL = {(3, 2): "3abc", (4, 1): "1.5E3", (5, 3): "12abc", (6, 2): ""}

wb = xlwt.Workbook()
ws = wb.add_sheet("Sheet1")
for c in range(3):
    ws.write(0, c + 1, f"V{c + 1}")
for r in range(9):
    ws.write(r + 1, 0, f"S{r + 1}")
    for c in range(3):
        special = SPECIAL.get((r + 1, c + 1))
        ws.write(r + 1, c + 1, (r + 1) * 10 + c + 0.5 if special is None else special)
ms = wb.add_sheet("My Sheet")
ms.write(0, 0, 1)
ms.write(1, 1, "x")
sh = wb.add_sheet("Shifted")
sh.write(2, 2, 5)
sh.write(3, 3, 6)
wb.save(PATH)

book = xlrd.open_workbook(PATH)
lines = []
for sheet in book.sheets():
    for r in range(sheet.nrows):
        for c in range(sheet.ncols):
            cell = sheet.cell(r, c)
            if cell.ctype == xlrd.XL_CELL_NUMBER:
                lines.append(f"{sheet.name.replace(' ', '_')} {r} {c} n {number(cell.value)}")
            elif cell.ctype == xlrd.XL_CELL_TEXT and cell.value != "":
                lines.append(f"{sheet.name.replace(' ', '_')} {r} {c} t {cell.value}")
with open(os.path.join(DATA, "xls_range_xlrd.txt"), "w") as f:
    f.write("\n".join(lines) + "\n")
