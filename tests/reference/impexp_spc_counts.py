#!/usr/bin/env python3
"""Writes GRAMS SPC multifiles as a writer writes them that leaves every subfile's index and
count of points 0 (a Y-only multifile: one evenly spaced X axis, the points counted once in the
header), with Python's struct module only, into tests/impexp/data/spectra/:

- spc_counts_log.spc: three subfiles of 256 32-bit values under an exponent of 20 (the value is
  the integer times 2^-12) and a log block behind them;
- spc_counts_padded.spc: the same with 200 zero bytes between the last subfile and the log block;
- spc_counts_short.spc: the subfiles hold 256 values but the header counts 255: data lies
  between the last subfile the header counts and the log block (and at the places the header's
  count gives the later subfiles, the upper halves of small integers read as indices 0);
- spc_counts_short_nolog.spc: the same without a log block: the data lies up to the end;
- spc_counts_values.txt: per subfile of the two sound files, its values as Python's repr of the
  value written.

Debian has no SPC writer. Run from the repository root: python3 tests/reference/impexp_spc_counts.py"""
import math
import os
import struct

OUT = "tests/impexp/data/spectra"
POINTS = 256
SUBFILES = 3


EXPONENT = 20


def spectra():
    """Whole and fractional values (integers of 2^-12): bands over a sloping baseline, all of
    them positive and below 16, so that every integer's upper half is 0."""
    out = []
    for s in range(SUBFILES):
        out.append([round(4096 * (0.5 + 0.001 * k * (s + 1) + (s + 2) * math.exp(-((k - 60 - 40 * s) / 9.0) ** 2) +
                                  (3 if k % 64 == 0 else 0))) for k in range(POINTS)])
    return out


def spc(values, counted, padding=0, log=True):
    h = bytearray(512)
    struct.pack_into("<BBBb", h, 0, 0x04, 0x4B, 0, EXPONENT)  # multifile, 32-bit integers
    struct.pack_into("<i", h, 4, counted)
    struct.pack_into("<dd", h, 8, 400.0, 400.0 + 3.857 * (counted - 1))
    struct.pack_into("<i", h, 24, len(values))
    struct.pack_into("<BBB", h, 28, 1, 0, 5)  # cm-1, arbitrary, minutes
    struct.pack_into("<9s", h, 45, b"script")
    struct.pack_into("<130s", h, 88, b"subfile indices and counts of points left 0")
    body = bytearray()
    for k, v in enumerate(values):
        sub = bytearray(32)
        struct.pack_into("<Bb", sub, 0, 0, EXPONENT)
        struct.pack_into("<ff", sub, 4, 1.5 * k, 1.5 * (k + 1))
        body += sub + struct.pack("<%di" % len(v), *v)
    body += bytes(padding)
    if log:
        text = b"INSTRUMENT=bench\r\nGAIN=4\r\n"
        struct.pack_into("<i", h, 248, 512 + len(body))
        lh = bytearray(64)
        struct.pack_into("<ii", lh, 0, 64 + len(text), len(text))
        struct.pack_into("<i", lh, 8, 64)
        body += lh + text
    return bytes(h) + bytes(body)


def main():
    v = spectra()
    files = {
        "spc_counts_log.spc": spc(v, POINTS),
        "spc_counts_padded.spc": spc(v, POINTS, padding=200),
        "spc_counts_short.spc": spc(v, POINTS - 1),
        "spc_counts_short_nolog.spc": spc(v, POINTS - 1, log=False),
    }
    for name, data in files.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)
    with open(os.path.join(OUT, "spc_counts_values.txt"), "w") as f:
        for name in ("spc_counts_log.spc", "spc_counts_padded.spc"):
            for k, values in enumerate(v):
                f.write("%s|%d|%s\n" % (name, k, " ".join(repr(x * 2.0 ** (EXPONENT - 32)) for x in values)))


if __name__ == "__main__":
    main()
