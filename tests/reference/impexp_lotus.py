#!/usr/bin/python3
"""A WK3 worksheet built byte by byte (Python struct only) and what wks2csv (Debian libwps-tools)
reads from it.

Writes tests/impexp/data/lotus_wk3.wk3: the beginning-of-file record of a WK3 file (one sheet),
a label cell "Name" at A1, the 10-byte numbers 1.5 at B1 and -1234.25 at A2, the small-number
words 0x00A3 at B2 and 0x0015 at C2, and the end-of-file record. Writes
tests/impexp/data/lotus_wk3_wks2csv.txt: the output of `wks2csv` for that file.
Run from the repository root: /usr/bin/python3 tests/reference/impexp_lotus.py
"""
import os
import struct
import subprocess

DATA = os.path.join(os.path.dirname(__file__), "..", "impexp", "data")
PATH = os.path.join(DATA, "lotus_wk3.wk3")


def record(rtype, body):
    return struct.pack("<HH", rtype, len(body)) + body


def extended(value):
    """A 10-byte IEEE 754 extended number: 64-bit significand with its integer bit, then the sign
    and the exponent biased by 16383."""
    if value == 0:
        return bytes(10)
    sign = 0x8000 if value < 0 else 0
    m, e = abs(value), 0
    while m >= 2:
        m /= 2
        e += 1
    while m < 1:
        m *= 2
        e -= 1
    mant = int(m * (1 << 63))
    return struct.pack("<QH", mant, sign | (e + 16383))


def cell(rtype, row, col, content):
    return record(rtype, struct.pack("<HBB", row, 0, col) + content)


# BOF: file bytes 4-7 are 0 (WK3), 0x10, 4, 0; bytes 10 and 14 the first and last sheet (0).
bof = bytearray(26)
bof[0:4] = bytes([0x00, 0x10, 0x04, 0x00])
data = record(0, bytes(bof))
data += cell(22, 0, 0, b"'Name\0")
data += cell(23, 0, 1, extended(1.5))
data += cell(23, 1, 0, extended(-1234.25))
data += cell(24, 1, 1, struct.pack("<H", 0x00A3))
data += cell(24, 1, 2, struct.pack("<H", 0x0015))
data += record(1, b"")
with open(PATH, "wb") as f:
    f.write(data)

out = subprocess.run(["wks2csv", PATH], capture_output=True, text=True)
with open(os.path.join(DATA, "lotus_wk3_wks2csv.txt"), "w") as f:
    f.write(out.stdout)
print(out.stdout, out.stderr)
