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
Run from the repository root: /usr/bin/python3 tests/reference/impexp_xls_writers.py
"""
import datetime
import os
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


def gnumeric_sheet(name, cells, formats=()):
    rows = [r for r, _, _ in cells] or [0]
    cols = [c for _, c, _ in cells] or [0]
    styles = "".join(
        '<gnm:StyleRegion startCol="%d" startRow="%d" endCol="%d" endRow="%d"><gnm:Style Format="%s"/>'
        "</gnm:StyleRegion>" % f
        for f in formats
    )
    return (
        "<gnm:Sheet><gnm:Name>%s</gnm:Name><gnm:MaxCol>%d</gnm:MaxCol><gnm:MaxRow>%d</gnm:MaxRow>"
        "<gnm:Styles>%s</gnm:Styles><gnm:Cells>%s</gnm:Cells></gnm:Sheet>"
        % (name, max(cols), max(rows), styles, "".join(gnumeric_cell(*x) for x in cells))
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
    sheets = [
        ("Late", gnumeric_sheet("Late", late, [(2, 41, 2, 70, "yyyy-mm-dd"), (3, 41, 3, 70, "0.000")])),
        ("Gap", gnumeric_sheet("Gap", gap)),
        ("Empty", gnumeric_sheet("Empty", [])),
    ]
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n<gnm:Workbook xmlns:gnm="http://www.gnumeric.org/v10.dtd">'
        "<gnm:SheetNameIndex>%s</gnm:SheetNameIndex><gnm:Sheets>%s</gnm:Sheets></gnm:Workbook>\n"
        % ("".join("<gnm:SheetName>%s</gnm:SheetName>" % n for n, _ in sheets), "".join(s for _, s in sheets))
    )


def workbook_stream_offset(data, pos):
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
        if name == "Workbook":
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


gnumeric = os.path.join(DATA, "xls_gnumeric.xls")
libreoffice = os.path.join(DATA, "xls_libreoffice.xls")
lost = os.path.join(DATA, "xls_format_lost.xls")
with tempfile.TemporaryDirectory() as tmp:
    source = os.path.join(tmp, "source.gnumeric")
    with open(source, "w", encoding="utf-8") as f:
        f.write(gnumeric_book())
    subprocess.run(["ssconvert", source, gnumeric], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    out = os.path.join(tmp, "out")
    subprocess.run(
        [OFFICE, "--headless", "--norestore", "-env:UserInstallation=file://%s/profile" % tmp,
         "--convert-to", "xls:MS Excel 97", "--outdir", out, gnumeric],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
    )
    shutil.copyfile(os.path.join(out, "xls_gnumeric.xls"), libreoffice)
renumber_format(libreoffice, lost, 165, 200)
lines = lines_of(gnumeric, "gnumeric") + lines_of(libreoffice, "libreoffice") + lines_of(lost, "lost")
with open(os.path.join(DATA, "xls_writers_xlrd.txt"), "w", encoding="utf-8") as f:
    f.write("\n".join(lines) + "\n")
