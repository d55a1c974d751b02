#!/usr/bin/python3
"""Instrument file fixtures built with Python struct only, and a check of our NSAS calibration file.

Writes into tests/impexp/data/instruments/:
- three.da: three NSAS spectra of 700 points (header words: instrument 6500, 700 points,
  1100 to 2500 nm, 2 constituents, amplifier 1, cell 1 with volume 2, no sample transport,
  creation 5.6.2001 7:08:09, 32 scans), each 128 + 2800 + 16 bytes; the second spectrum deleted
  (word 0 negative); values k / 1000 + spectrum number;
- three.CN: the constituent file (names "Protein", "Moisture"; values 10 + r and 20 + r);
- two.cal: a Tracker CALDAT file of two 194-byte records (instrument codes XY12 with the slash at
  offset 8 and at offset 7; 11 used channels; references 0 and 4.5);
- two.SET: its sample division ("S1" C1, "S2" V).
When tests/impexp/data/instruments/ours.CA exists (written by the NsasExport test with
VELTRANE_WRITE_IMPEXP_FIXTURES=1), writes ours_ca.txt: its length, the header words it reads, the
constants count and the wavelength pairs.
Run from the repository root: /usr/bin/python3 tests/reference/impexp_instruments.py
"""
import os
import struct

OUT = os.path.join(os.path.dirname(__file__), "..", "impexp", "data", "instruments")


def header(deleted, name):
    h = bytearray(128)
    words = {0: -6500 if deleted else 6500, 2: 1, 14: 700, 16: 1100, 18: 2500, 30: 2, 52: 1, 54: 1 * 256 + 2,
             56: 0, 58: 1, 60: 2, 62: 0, 64: 5, 66: 6, 68: 2001, 70: 7, 72: 8, 74: 9, 76: 32}
    for off, v in words.items():
        struct.pack_into("<h", h, off, v)
    h[4:14] = name.encode().ljust(10, b" ")
    return bytes(h)


with open(os.path.join(OUT, "three.da"), "wb") as f:
    for r in range(3):
        f.write(header(r == 1, f"Spec{r + 1}"))
        f.write(struct.pack("<700f", *[k / 1000 + r + 1 for k in range(700)]))
        f.write(bytes(128 - 2800 % 128))

with open(os.path.join(OUT, "three.CN"), "wb") as f:
    names = bytearray(384)
    names[0:10] = b"Protein".ljust(10, b"\0")
    names[10:20] = b"Moisture".ljust(10, b"\0")
    f.write(bytes(names))
    for r in range(3):
        rec = bytearray(128)
        struct.pack_into("<ff", rec, 0, 10 + r, 20 + r)
        f.write(bytes(rec))


def caldat(slash_at, name, reference, channels):
    rec = bytearray(194)
    rec[1:13] = b"ABCDEFGHIJKL"
    rec[slash_at] = ord("/")
    rec[slash_at + 1:slash_at + 5] = b"XY12"
    struct.pack_into("<33f", rec, 35, *channels)
    rec[168:178] = name.encode().ljust(10, b"\0")
    struct.pack_into("<f", rec, 190, reference)
    return bytes(rec)


with open(os.path.join(OUT, "two.cal"), "wb") as f:
    f.write(caldat(8, " S1 ", 0.0, [k + 1 for k in range(11)] + [0] * 22))
    f.write(caldat(7, "S2", 4.5, [0] * 33))
with open(os.path.join(OUT, "two.SET"), "w") as f:
    f.write("Sample Division\r\nheading\r\nS1\tC1\r\nS2, V\r\n")

ours = os.path.join(OUT, "ours.CA")
if os.path.exists(ours):
    data = open(ours, "rb").read()
    lines = [f"length {len(data)}"]
    for off in (0, 2, 14, 16, 18, 20, 30, 32, 42, 394):
        lines.append(f"word {off} {struct.unpack_from('<h', data, off)[0]}")
    lines.append("yname " + data[384:394].decode("latin-1"))
    n = struct.unpack_from("<h", data, 394)[0]
    count = n + 1 + (32 - (n + 1) % 32)
    consts = struct.unpack_from(f"<{count}f", data, 512)
    lines.append(f"constants {count} first {consts[0]:g} {consts[1]:g} last {consts[n]:g} zeros {consts.count(0.0)}")
    table = struct.unpack_from(f"<{2 * (n + 32 - n % 32)}h", data, 512 + 4 * count)
    pairs = list(zip(table[0::2], table[1::2]))
    lines.append(f"pairs {len(pairs)} first {pairs[0]} last {pairs[n - 1]} padding {pairs[n:].count((0, -1))}")
    open(os.path.join(OUT, "ours_ca.txt"), "w").write("\n".join(lines) + "\n")
