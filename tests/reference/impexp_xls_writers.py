#!/usr/bin/python3
"""Workbooks as two spreadsheet programs write them, read back by xlrd (Debian python3-xlrd): gnumeric's
ssconvert (Debian gnumeric), which lays out every worksheet in row blocks with a row index (INDEX and
DBCELL records, also for blocks without rows), and LibreOffice (Debian libreoffice-calc-nogui), which
numbers the workbook's own number formats from 164.

Writes to tests/impexp/data/:
- xls_gnumeric.xls: a gnumeric workbook written here as XML and saved as Excel 97 by ssconvert. Sheet
  "Late": its cells start at row 41 (so that the first block of 32 rows is empty): names in row 41,
  then 30 samples with a name, a number, a date (format yyyy-mm-dd, 30 different dates), a number
  of format 0.000 and a formula (the number times 2). Sheet "Gap": rows 1-4 and 101-104 (blocks
  without rows between them). Sheet "Empty": no cells.
- xls_libreoffice.xls: xls_gnumeric.xls opened and saved as Excel 97 by LibreOffice (no row index;
  the number formats General, yyyy-mm-dd and 0.000 as 164, 165 and 166).
- xls_format_lost.xls: xls_libreoffice.xls whose number format 165 (the date format) is numbered 200
  (the two bytes of its FORMAT record's number, file offset printed by the script): the date cells'
  cell format names a number format the workbook does not hold.
- xls_writers_xlrd.txt: their cells as xlrd reads them, one line per cell that holds something,
  "<file> <sheet> <row> <col> <n|t> <value>" (see xls_cells.py).
- xls_wide_gnumeric.xls: wide tables as a gnumeric workbook saved as Excel 97 by ssconvert, whose
  first block of 32 rows holds more than 64 KiB of cell records (so that a DBCELL's 16-bit cell
  offsets wrap). Sheet "Spectra": a names row of 255 wavelengths (whole numbers) and 40 spectra
  with a sample name and fractional values (41 x 256). Sheet "Notes": 34 samples with a name, a
  number and comments of 40 to 400 characters, sample N07 with 33 comments of about 2000
  characters (one row of more than 64 KiB where the texts lie in the sheet's records), rows 16
  and 17 blank with a height of their own (ROW records without cells).
- xls_wide_libreoffice.xls: xls_wide_gnumeric.xls opened and saved as Excel 97 by LibreOffice.
- xls_wide_biff7.xls: the sheet "Notes" alone saved as Excel 5.0/95 by ssconvert: its texts are
  LABEL records among its cells, so row N07 alone is more than 64 KiB.
- xls_wide_format_index.xls: xls_wide_biff7.xls whose DBCELL cell offsets are rewritten as the
  format counts them (the first from the block's second ROW record, each later one from the first
  cell of the row before, a row without cells beginning where the next row does, modulo 2^16) in
  place of gnumeric's (the script prints each one it
  changes); its records are otherwise gnumeric's.
- xls_long_text_biff7.xls: a sheet "Texts" of comments of 2,072 characters (as many as one LABEL
  record of gnumeric's holds), 2,073, 3,000 and 9,000, saved as Excel 5.0/95 by ssconvert, which
  goes on with a longer text in CONTINUE records; xls_long_text_gnumeric.txt: its cells as
  gnumeric reads them back (ssconvert to CSV), the texts whole, tagged "long" (xlrd and LibreOffice
  keep the first 2,072 characters of a text, which the script checks for xlrd).
- xls_wide_xlrd.txt: the cells of xls_wide_gnumeric.xls as xlrd reads them, tagged "wide"; the
  script checks that xlrd reads the other three the same (the BIFF5 ones hold "Notes" alone).
Run from the repository root: /usr/bin/python3 tests/reference/impexp_xls_writers.py
"""
import csv
import datetime
import math
import os
import random
import shutil
import struct
import subprocess
import tempfile
from xml.sax.saxutils import escape

import xlrd
from xlrd import compdoc

from xls_cells import lines_of

DATA = os.path.join(os.path.dirname(__file__), "..", "impexp", "data")
OFFICE = shutil.which("soffice") or shutil.which("libreoffice")
EPOCH = datetime.date(1899, 12, 30)


def gnumeric_cell(r, c, v):
    head = '<gnm:Cell Row="%d" Col="%d"' % (r, c)
    if isinstance(v, str) and v.startswith("="):
        return "%s>%s</gnm:Cell>" % (head, escape(v))  # a formula
    if isinstance(v, str):
        return '%s ValueType="60">%s</gnm:Cell>' % (head, escape(v))
    if isinstance(v, datetime.date):
        v = (v - EPOCH).days
    return '%s ValueType="40">%r</gnm:Cell>' % (head, v)


def gnumeric_sheet(name, cells, formats=(), heights=()):
    """A sheet of `cells` (row, column, value), number `formats` (the columns and rows of a region
    and its format) and rows given a height of their own in `heights`."""
    rows = [r for r, _, _ in cells] or [0]
    cols = [c for _, c, _ in cells] or [0]
    styles = "".join(
        '<gnm:StyleRegion startCol="%d" startRow="%d" endCol="%d" endRow="%d"><gnm:Style Format="%s"/>'
        "</gnm:StyleRegion>" % f
        for f in formats
    )
    row_heights = "".join('<gnm:RowInfo No="%d" Unit="30" HardSize="1"/>' % r for r in heights)
    if row_heights:
        row_heights = '<gnm:Rows DefaultSizePts="12.75">%s</gnm:Rows>' % row_heights
    return (
        "<gnm:Sheet><gnm:Name>%s</gnm:Name><gnm:MaxCol>%d</gnm:MaxCol><gnm:MaxRow>%d</gnm:MaxRow>"
        "<gnm:Styles>%s</gnm:Styles>%s<gnm:Cells>%s</gnm:Cells></gnm:Sheet>"
        % (name, max(cols), max(rows), styles, row_heights, "".join(gnumeric_cell(*x) for x in cells))
    )


def gnumeric_book():
    late = [(40, c, n) for c, n in enumerate(["name", "value", "when", "ratio", "twice"])]
    for i in range(30):
        r = 41 + i
        late += [
            (r, 0, "s%d" % (i + 1)),
            (r, 1, i * 1.5 - 4),
            (r, 2, datetime.date(2023, 1, 2) + datetime.timedelta(days=7 * i)),
            (r, 3, i / 7.0),
            (r, 4, "=B%d*2" % (r + 1)),
        ]
    gap = []
    for r in list(range(4)) + list(range(100, 104)):
        gap += [(r, 0, "g%d" % (r + 1)), (r, 1, r + 0.25)]
    return gnumeric_workbook(
        [
            ("Late", gnumeric_sheet("Late", late, [(2, 41, 2, 70, "yyyy-mm-dd"), (3, 41, 3, 70, "0.000")])),
            ("Gap", gnumeric_sheet("Gap", gap)),
            ("Empty", gnumeric_sheet("Empty", [])),
        ]
    )


def gnumeric_workbook(sheets):
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n<gnm:Workbook xmlns:gnm="http://www.gnumeric.org/v10.dtd">'
        "<gnm:SheetNameIndex>%s</gnm:SheetNameIndex><gnm:Sheets>%s</gnm:Sheets></gnm:Workbook>\n"
        % ("".join("<gnm:SheetName>%s</gnm:SheetName>" % n for n, _ in sheets), "".join(s for _, s in sheets))
    )


WAVELENGTHS = [1100 + 2 * i for i in range(255)]
WORDS = (
    "sample batch moisture protein baseline drift probe cuvette lamp detector reading repeated after "
    "cleaning the window at 25 C with a 10 mm path, spectrum noisy near 1450 nm; operator checked "
    "reference tile and logged humidity, pressure, flow rate and the analyst's remarks on colour"
).split()


def spectra_cells():
    rnd = random.Random(115)
    cells = [(0, 0, "sample")] + [(0, c + 1, w) for c, w in enumerate(WAVELENGTHS)]
    for i in range(40):
        base, slope, height = rnd.uniform(0.1, 0.3), rnd.uniform(-2e-4, 2e-4), rnd.uniform(0.4, 0.8)
        cells.append((i + 1, 0, "S%02d" % (i + 1)))
        for c, w in enumerate(WAVELENGTHS):
            band = height * math.exp(-(((w - 1450) / 40.0) ** 2)) + 0.3 * math.exp(-(((w - 1200) / 25.0) ** 2))
            cells.append((i + 1, c + 1, round(base + slope * (w - 1100) + band + rnd.gauss(0, 0.002), 5)))
    return cells


def comment(rnd, length):
    out = []
    while sum(len(x) + 1 for x in out) < length:
        out.append(rnd.choice(WORDS))
    return " ".join(out)[:length].rstrip()


NOTES_BLANK_ROWS = (15, 16)


def notes_cells():
    rnd = random.Random(31)
    cells = [(0, c, name) for c, name in enumerate(["sample", "batch", "comment", "remarks (°C)", "log (µm)"])]
    for r in range(1, 37):
        if r in NOTES_BLANK_ROWS:
            continue
        cells += [(r, 0, "N%02d" % r), (r, 1, r * 3 + (0.25 if r % 3 else 0))]
        if r == 7:
            cells += [(r, c, comment(rnd, rnd.randint(1980, 2060))) for c in range(2, 35)]
        else:
            cells += [(r, c, comment(rnd, rnd.randint(40, 400))) for c in range(2, 2 + rnd.randint(1, 3))]
    return cells


def long_text_cells():
    rnd = random.Random(2072)
    cells = [(0, 0, "sample"), (0, 1, "comment")]
    for r, n in enumerate([2072, 2073, 3000, 9000], start=1):
        cells += [(r, 0, "L%d" % r), (r, 1, ("at 25 °C: " + comment(rnd, n))[:n])]
    return cells


def gnumeric_reading(path):
    """The cells of a workbook's first sheet as gnumeric reads them back: "long <sheet> <row> <col>
    t <text>" lines (texts alone)."""
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "back.csv")
        ssconvert(path, out, "Gnumeric_stf:stf_csv")
        with open(out, newline="", encoding="utf-8") as f:
            rows = list(csv.reader(f))
    return ["long Texts %d %d t %s" % (r, c, v) for r, row in enumerate(rows) for c, v in enumerate(row) if v]


def wide_book(with_spectra):
    sheets = [("Notes", gnumeric_sheet("Notes", notes_cells(), heights=NOTES_BLANK_ROWS))]
    if with_spectra:
        sheets.insert(0, ("Spectra", gnumeric_sheet("Spectra", spectra_cells())))
    return gnumeric_workbook(sheets)


def workbook_stream_offset(data, pos, stream_name="Workbook"):
    """The file offset of byte `pos` of the workbook stream of a compound file of 512-byte sectors
    (the stream is larger than the 4096 bytes below which it would lie in the mini stream)."""
    (n_fat,) = struct.unpack_from("<I", data, 0x2C)
    fat_sectors = struct.unpack_from("<109I", data, 0x4C)[:n_fat]
    fat = []
    for s in fat_sectors:
        fat += struct.unpack_from("<128I", data, 512 * (s + 1))
    (dir_start,) = struct.unpack_from("<I", data, 0x30)
    directory = data[512 * (dir_start + 1) : 512 * (dir_start + 2)]
    for e in range(4):
        name_len = struct.unpack_from("<H", directory, 128 * e + 64)[0]
        name = directory[128 * e : 128 * e + name_len - 2].decode("utf-16-le")
        if name == stream_name:
            (sector,) = struct.unpack_from("<I", directory, 128 * e + 116)
            break
    for _ in range(pos // 512):
        sector = fat[sector]
    return 512 * (sector + 1) + pos % 512


def renumber_format(source, target, old, new):
    with open(source, "rb") as f:
        data = bytearray(f.read())
    stream = compdoc.CompDoc(bytes(data)).get_named_stream("Workbook")
    at = 0
    while at + 4 <= len(stream):
        rid, ln = struct.unpack_from("<HH", stream, at)
        if rid == 0x041E and struct.unpack_from("<H", stream, at + 4)[0] == old:
            break
        at += 4 + ln
    offset = workbook_stream_offset(data, at + 4)
    assert struct.unpack_from("<H", data, offset)[0] == old
    struct.pack_into("<H", data, offset, new)
    print("%s: the number of format %d at file offset 0x%X made %d" % (os.path.basename(target), old, offset, new))
    with open(target, "wb") as f:
        f.write(data)


CELLS = {0x0006, 0x00BD, 0x00BE, 0x00D6, 0x00FD, 0x0201, 0x0203, 0x0204, 0x0205, 0x027E}


def format_row_index(source, target):
    """A copy of a gnumeric BIFF5 workbook whose DBCELL cell offsets count as the format does:
    one per ROW record, the first from the block's second ROW record to the first cell of its
    row, each later one from the first cell of the row before (a row without cells begins where
    the next row does), modulo 2^16."""
    with open(source, "rb") as f:
        data = bytearray(f.read())
    stream = compdoc.CompDoc(bytes(data)).get_named_stream("Book")
    at, rows, firsts, changed = 0, [], {}, 0
    while at + 4 <= len(stream):
        rid, ln = struct.unpack_from("<HH", stream, at)
        if rid == 0x0208:
            rows.append((at, struct.unpack_from("<H", stream, at + 4)[0]))
        elif rid in CELLS:
            firsts.setdefault(struct.unpack_from("<H", stream, at + 4)[0], at)
        elif rid == 0x00D7:
            n = (ln - 4) // 2
            if rows:
                assert n == len(rows)
                # Where each row's cells begin: for a row without cells, where the next row's do.
                starts = [at] * (n + 1)
                for k in range(n - 1, -1, -1):
                    starts[k] = firsts.get(rows[k][1], starts[k + 1])
                base = rows[0][0] + 20
                for k in range(n):
                    pos = at + 8 + 2 * k
                    old, new = struct.unpack_from("<H", stream, pos)[0], (starts[k] - base) & 0xFFFF
                    base = starts[k]
                    if old != new:
                        places = [workbook_stream_offset(data, pos + i, "Book") for i in range(2)]
                        for place, byte in zip(places, struct.pack("<H", new)):
                            data[place] = byte
                        print("%s: offset %d of the DBCELL at stream byte %d (file offset 0x%X): %d made %d"
                              % (os.path.basename(target), k, at, places[0], old, new))
                        changed += 1
            rows, firsts = [], {}
        at += 4 + ln
    assert changed > 0
    with open(target, "wb") as f:
        f.write(data)


def ssconvert(source, target, exporter=None):
    """ssconvert's save of `source`: by the exporter its name's extension gives (Excel 97 for .xls)
    or by `exporter`."""
    subprocess.run(["ssconvert"] + (["-T", exporter] if exporter else []) + [source, target], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def save_by_libreoffice(source, target, tmp):
    out = os.path.join(tmp, "out")
    subprocess.run(
        [OFFICE, "--headless", "--norestore", "-env:UserInstallation=file://%s/profile" % tmp,
         "--convert-to", "xls:MS Excel 97", "--outdir", out, source],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
    )
    shutil.copyfile(os.path.join(out, os.path.basename(source)), target)


gnumeric = os.path.join(DATA, "xls_gnumeric.xls")
libreoffice = os.path.join(DATA, "xls_libreoffice.xls")
lost = os.path.join(DATA, "xls_format_lost.xls")
wide = os.path.join(DATA, "xls_wide_gnumeric.xls")
wide_lo = os.path.join(DATA, "xls_wide_libreoffice.xls")
wide7 = os.path.join(DATA, "xls_wide_biff7.xls")
wide_format = os.path.join(DATA, "xls_wide_format_index.xls")
long_text = os.path.join(DATA, "xls_long_text_biff7.xls")
with tempfile.TemporaryDirectory() as tmp:
    source = os.path.join(tmp, "source.gnumeric")
    with open(source, "w", encoding="utf-8") as f:
        f.write(gnumeric_book())
    ssconvert(source, gnumeric)
    save_by_libreoffice(gnumeric, libreoffice, tmp)
    for name, spectra in (("wide.gnumeric", True), ("notes.gnumeric", False)):
        with open(os.path.join(tmp, name), "w", encoding="utf-8") as f:
            f.write(wide_book(spectra))
    ssconvert(os.path.join(tmp, "wide.gnumeric"), wide)
    save_by_libreoffice(wide, wide_lo, tmp)
    ssconvert(os.path.join(tmp, "notes.gnumeric"), wide7, "Gnumeric_Excel:excel_biff7")
    source = os.path.join(tmp, "long.gnumeric")
    with open(source, "w", encoding="utf-8") as f:
        f.write(gnumeric_workbook([("Texts", gnumeric_sheet("Texts", long_text_cells()))]))
    ssconvert(source, long_text, "Gnumeric_Excel:excel_biff7")
renumber_format(libreoffice, lost, 165, 200)
format_row_index(wide7, wide_format)
lines = lines_of(gnumeric, "gnumeric") + lines_of(libreoffice, "libreoffice") + lines_of(lost, "lost")
with open(os.path.join(DATA, "xls_writers_xlrd.txt"), "w", encoding="utf-8") as f:
    f.write("\n".join(lines) + "\n")
wide_lines = lines_of(wide, "wide")
assert lines_of(wide_lo, "wide") == wide_lines
notes = [l for l in wide_lines if l.split(" ")[1] == "Notes"]
assert lines_of(wide7, "wide") == notes and lines_of(wide_format, "wide") == notes
with open(os.path.join(DATA, "xls_wide_xlrd.txt"), "w", encoding="utf-8") as f:
    f.write("\n".join(wide_lines) + "\n")
long_lines = gnumeric_reading(long_text)
assert long_lines == ["long Texts %d %d t %s" % (r, c, v) for r, c, v in long_text_cells()]
assert [l.split(" t ", 1)[1] for l in lines_of(long_text, "long")] == [v[:2072] for _, _, v in long_text_cells()]
with open(os.path.join(DATA, "xls_long_text_gnumeric.txt"), "w", encoding="utf-8") as f:
    f.write("\n".join(long_lines) + "\n")
