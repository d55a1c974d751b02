#!/usr/bin/python3
"""A workbook whose cells hold formulas with their computed values, as a spreadsheet program saves
it: formulas written as a flat OpenDocument sheet, computed and saved as Excel 97 by LibreOffice
(Debian libreoffice-calc-nogui), read back by xlrd (python3-xlrd).

Writes tests/impexp/data/xls_formulas.xls: sheet "Formulas" with names in row 1 and column A, plain
numbers in column B, formulas in C (B * 2), D (C + 0.1), E (a text result), F (a truth value) and
G (a division by zero), and tests/impexp/data/xls_formulas_xlrd.txt: one line per cell
"<row> <col> <n|t|b|e> <value>" as xlrd reads the saved results.
Skips (exit 0 with a note) when LibreOffice or the Python modules are missing.
Run from the repository root: /usr/bin/python3 tests/reference/impexp_xls_formulas.py
"""
import os
import shutil
import subprocess
import sys
import tempfile

try:
    import xlrd
except ImportError:
    print("skipped: python3-xlrd is needed")
    sys.exit(0)

DATA = os.path.join(os.path.dirname(__file__), "..", "impexp", "data")
OFFICE = shutil.which("soffice") or shutil.which("libreoffice")
if not OFFICE:
    print("skipped: LibreOffice (soffice) is not installed")
    sys.exit(0)

NS = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
      'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
      'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
      'xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"')


def text_cell(t):
    return f'<table:table-cell office:value-type="string"><text:p>{t}</text:p></table:table-cell>'


def number_cell(v):
    return f'<table:table-cell office:value-type="float" office:value="{v!r}"/>'


def formula_cell(f):
    return f'<table:table-cell table:formula="of:={f}"/>'


rows = ["<table:table-row>" + "<table:table-cell/>" +
        "".join(text_cell(n) for n in ["Value", "Double", "Plus", "Word", "Big", "Ratio"]) + "</table:table-row>"]
for r in range(2, 7):
    rows.append("<table:table-row>" + text_cell(f"S{r - 1}") + number_cell((r - 1) * 1.25) +
                formula_cell(f"[.B{r}]*2") + formula_cell(f"[.C{r}]+0.1") +
                formula_cell(f"[.A{r}]&amp;&quot;-x&quot;") + formula_cell(f"[.B{r}]&gt;3") +
                formula_cell(f"[.B{r}]/([.B{r}]-2.5)") + "</table:table-row>")
FODS = (f'<?xml version="1.0" encoding="UTF-8"?><office:document {NS} office:version="1.2" '
        'office:mimetype="application/vnd.oasis.opendocument.spreadsheet"><office:body><office:spreadsheet>'
        '<table:table table:name="Formulas">' + "".join(rows) +
        "</table:table></office:spreadsheet></office:body></office:document>")

with tempfile.TemporaryDirectory() as tmp:
    source = os.path.join(tmp, "source.fods")
    with open(source, "w", encoding="utf-8") as f:
        f.write(FODS)
    out = os.path.join(tmp, "out")
    subprocess.run([OFFICE, "--headless", "--norestore", f"-env:UserInstallation=file://{tmp}/profile",
                    "--convert-to", "xls:MS Excel 97", "--outdir", out, source],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    shutil.copyfile(os.path.join(out, "source.xls"), os.path.join(DATA, "xls_formulas.xls"))

book = xlrd.open_workbook(os.path.join(DATA, "xls_formulas.xls"))
sheet = book.sheet_by_name("Formulas")
lines = []
for r in range(sheet.nrows):
    for c in range(sheet.ncols):
        cell = sheet.cell(r, c)
        if cell.ctype == xlrd.XL_CELL_NUMBER:
            lines.append(f"{r} {c} n {float(cell.value)!r}")
        elif cell.ctype == xlrd.XL_CELL_TEXT and cell.value != "":
            lines.append(f"{r} {c} t {cell.value}")
        elif cell.ctype == xlrd.XL_CELL_BOOLEAN:
            lines.append(f"{r} {c} b {int(cell.value)}")
        elif cell.ctype == xlrd.XL_CELL_ERROR:
            lines.append(f"{r} {c} e {cell.value}")
with open(os.path.join(DATA, "xls_formulas_xlrd.txt"), "w") as f:
    f.write("\n".join(lines) + "\n")
