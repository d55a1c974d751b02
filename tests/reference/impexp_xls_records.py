#!/usr/bin/python3
"""Workbooks for the record checks of the workbook reader, written by xlwt and read back by xlrd
(Debian python3-xlwt, python3-xlrd). The tests make their damaged copies from these by changing
one record length at a time.

Writes to tests/impexp/data/:
- xls_records.xls: as xlwt writes it. Sheet "Values" (40 rows: texts, integers in runs (MULRK) and
  alone (RK), doubles (NUMBER), truth values and an error value (BOOLERR), formatted empty cells
  alone and in runs (BLANK, MULBLANK)), sheet "Dates" (dates, date-times and times by number
  formats of the workbook's own: FORMAT and XF records), sheet "Texts" (shared texts, some of them
  repeated).
- xls_records_index.xls: the same workbook stream with each worksheet's rows laid out in blocks of
  32 rows (the blocks' ROW records, then their cells, then a DBCELL record pointing back at the
  block's first ROW record), an INDEX record after each worksheet's BOF listing the stream
  positions of its DBCELL records, and the sheet positions of the globals' BOUNDSHEET records
  moved to match; saved with xlwt's compound document writer.
- xls_records_biff5.xls: a BIFF5 workbook written record by record (code page 1251, a sheet
  "Лист1" with a Cyrillic LABEL, a NUMBER and an RK, cell formats all "General"), saved with xlwt's compound
  document writer; xlrd reads it without formatting information.
- xls_records_xlrd.txt: one line per cell that holds something, "<file> <sheet> <row> <col>
  <n|t> <value>": numbers as xlrd reads them, truth values as 1 and 0, dates as YYYY-MM-DD,
  date-times as YYYY-MM-DD HH:MM:SS and times as HH:MM:SS from xlrd's date tuple, texts as they
  are; error values, empty texts and formatted empty cells have no line. The script checks that
  xlrd reads xls_records_index.xls as it reads xls_records.xls.
Run from the repository root: /usr/bin/python3 tests/reference/impexp_xls_records.py
"""
import datetime
import os
import struct

import xlrd
import xlwt
from xlwt import CompoundDoc

from xls_cells import lines_of

DATA = os.path.join(os.path.dirname(__file__), "..", "impexp", "data")

ROW, DBCELL, INDEX, BOF, EOF, BOUNDSHEET = 0x0208, 0x00D7, 0x020B, 0x0809, 0x000A, 0x0085
CELLS = {0x0006, 0x0201, 0x0203, 0x0204, 0x0205, 0x0207, 0x027E, 0x00BD, 0x00BE, 0x00D6, 0x00FD}


def records_book():
    wb = xlwt.Workbook(encoding="utf-8")
    ws = wb.add_sheet("Values")
    shaded = xlwt.easyxf("pattern: pattern solid, fore_colour light_yellow")
    for r in range(40):
        ws.write(r, 0, "s%d" % (r + 1))
        for c in range(1, 5):
            ws.write(r, c, r * 10 + c)  # a run of integers: MULRK
        ws.write(r, 5, r / 3.0 + 0.1)  # not an RK value: NUMBER
        if r % 4 == 0:
            ws.write(r, 6, r % 8 == 0)  # BOOLERR truth value
        elif r % 4 == 1:
            ws.write(r, 6, None, shaded)  # BLANK
        else:
            ws.write(r, 6, -r)  # RK alone
        if r % 5 == 0:
            for c in range(7, 10):
                ws.write(r, c, None, shaded)  # MULBLANK
        else:
            ws.write(r, 7, 2.5e-7 * (r + 1))
    ws.row(39).set_cell_error(8, "#DIV/0!")
    ds = wb.add_sheet("Dates")
    formats = [
        xlwt.easyxf(num_format_str="YYYY-MM-DD"),
        xlwt.easyxf(num_format_str="DD.MM.YYYY hh:mm"),
        xlwt.easyxf(num_format_str="hh:mm:ss"),
    ]
    for r in range(12):
        ds.write(r, 0, "d%d" % r)
        ds.write(r, 1, datetime.date(2021, 1 + r, 1 + 2 * r), formats[0])
        ds.write(r, 2, datetime.datetime(2022, 12 - r, 28 - r, r, 5 * r), formats[1])
        ds.write(r, 3, datetime.time(r, 59 - r, 30), formats[2])
        ds.write(r, 4, r * 1.5)
    ts = wb.add_sheet("Texts")
    for r in range(20):
        ts.write(r, 0, "name %d" % (r % 7))  # repeated shared texts
        ts.write(r, 1, "Ünïcödé %d ω" % r)
        ts.write(r, 2, r)
    return wb


def split(stream):
    """The stream's substreams (from each top-level BOF to its EOF), each a list of (id, body)."""
    subs, at, depth = [], 0, 0
    while at + 4 <= len(stream):
        rid, ln = struct.unpack_from("<HH", stream, at)
        body = stream[at + 4 : at + 4 + ln]
        at += 4 + ln
        if rid == BOF:
            if depth == 0:
                subs.append([])
            depth += 1
        if depth == 0:
            assert rid == 0 and ln == 0, hex(rid)  # the stream's zero padding
            continue
        subs[-1].append((rid, body))
        if rid == EOF:
            depth -= 1
    return subs


def rec(rid, body):
    return struct.pack("<HH", rid, len(body)) + body


def with_row_blocks(sheet, start):
    """A worksheet's records (its first byte at stream position `start`) laid out in row blocks."""
    first = next(i for i, (rid, _) in enumerate(sheet) if rid == ROW)
    last = first
    while last < len(sheet) and (sheet[last][0] == ROW or sheet[last][0] in CELLS):
        last += 1
    rows, cells = [], {}
    for rid, body in sheet[first:last]:
        r = struct.unpack_from("<H", body, 0)[0]
        if rid == ROW:
            rows.append((r, body))
        else:
            cells.setdefault(r, []).append(rec(rid, body))
    blocks = [rows[i : i + 32] for i in range(0, len(rows), 32)]
    head = rec(*sheet[0])
    index_len = 4 + 16 + 4 * len(blocks)
    out = bytearray()  # the records after the INDEX
    pos = start + len(head) + index_len
    for rid, body in sheet[1:first]:
        out += rec(rid, body)
    pos += len(out)
    dbcells = []
    for block in blocks:
        row_pos = [pos + 20 * i for i in range(len(block))]
        pos += 20 * len(block)
        out += b"".join(rec(ROW, body) for _, body in block)
        firsts = []
        for r, _ in block:
            firsts.append(pos)
            data = b"".join(cells.get(r, []))
            out += data
            pos += len(data)
        # The first offset counts from the block's second ROW record, each later one from the
        # first cell of the row before.
        second = row_pos[1] if len(row_pos) > 1 else row_pos[0] + 20
        offsets = [firsts[0] - second] + [firsts[i] - firsts[i - 1] for i in range(1, len(firsts))]
        body = struct.pack("<I", pos - row_pos[0]) + b"".join(struct.pack("<H", o) for o in offsets)
        dbcells.append(pos)
        out += rec(DBCELL, body)
        pos += 4 + len(body)
    for rid, body in sheet[last:]:
        out += rec(rid, body)
    index = struct.pack("<IIII", 0, rows[0][0], rows[-1][0] + 1, 0) + b"".join(
        struct.pack("<I", p) for p in dbcells
    )
    assert len(index) + 4 == index_len
    return head + rec(INDEX, index) + bytes(out)


def indexed_stream(stream):
    subs = split(stream)
    globals_ = b"".join(rec(rid, body) for rid, body in subs[0])
    sheets, pos = [], len(globals_)
    for sheet in subs[1:]:
        sheets.append(with_row_blocks(sheet, pos))
        pos += len(sheets[-1])
    # Move the BOUNDSHEET positions to the sheets' new places.
    out, k, at = bytearray(), 0, len(globals_)
    for rid, body in subs[0]:
        if rid == BOUNDSHEET:
            body = struct.pack("<I", at) + body[4:]
            at += len(sheets[k])
            k += 1
        out += rec(rid, body)
    return bytes(out) + b"".join(sheets)


def biff5_stream():
    name = "Лист1".encode("cp1251")
    text = "Привет, мир".encode("cp1251")
    bof_globals = rec(BOF, struct.pack("<HHHH", 0x0500, 0x0005, 0x0DBB, 0x07CC))
    codepage = rec(0x0042, struct.pack("<H", 1251))
    # Fifteen style formats and the cell format 15, all "General".
    xfs = b"".join(rec(0x00E0, struct.pack("<HHH", 0, 0, 0xFFF5 if i < 15 else 0x0001) + bytes(10)) for i in range(16))
    boundsheet_len = 4 + 4 + 2 + 1 + len(name)
    globals_len = len(bof_globals) + len(codepage) + len(xfs) + boundsheet_len + 4
    boundsheet = rec(BOUNDSHEET, struct.pack("<IHB", globals_len, 0, len(name)) + name)
    globals_ = bof_globals + codepage + xfs + boundsheet + rec(EOF, b"")
    assert len(globals_) == globals_len
    sheet = (
        rec(BOF, struct.pack("<HHHH", 0x0500, 0x0010, 0x0DBB, 0x07CC))
        + rec(0x0200, struct.pack("<HHHHH", 0, 2, 0, 2, 0))
        + rec(0x0204, struct.pack("<HHHH", 0, 0, 15, len(text)) + text)
        + rec(0x0203, struct.pack("<HHHd", 0, 1, 15, 2.25))
        + rec(0x027E, struct.pack("<HHHI", 1, 1, 15, (42 << 2) | 2))
        + rec(EOF, b"")
    )
    return globals_ + sheet


def save_stream(path, stream):
    CompoundDoc.XlsDoc().save(path, stream)


plain = os.path.join(DATA, "xls_records.xls")
stream = records_book().get_biff_data()
save_stream(plain, stream)
indexed = os.path.join(DATA, "xls_records_index.xls")
save_stream(indexed, indexed_stream(stream))
biff5 = os.path.join(DATA, "xls_records_biff5.xls")
save_stream(biff5, biff5_stream())
lines = lines_of(plain, "plain")
assert [l.split(" ", 1)[1] for l in lines_of(indexed, "x")] == [l.split(" ", 1)[1] for l in lines]
with open(os.path.join(DATA, "xls_records_xlrd.txt"), "w", encoding="utf-8") as f:
    f.write("\n".join(lines + lines_of(biff5, "biff5", False)) + "\n")
