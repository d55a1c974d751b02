#!/usr/bin/python3
"""Round trips of one table through the exchange formats, read and written by independent tools.

Reads our exports in tests/impexp/data/roundtrip/ (written by the RoundTripReference test with
VELTRANE_WRITE_IMPEXP_FIXTURES=1): ours.csv with Python's csv module, ours.mat with scipy.io
(Debian python3-scipy), ours_even.jdx and ours_uneven.jdx with the npm JCAMP-DX reader
jcampconverter (Node.js; `npm ci` in tests/reference/impexp_spectra). Writes what they read to
read_by_others.txt, one line per item: "<file> value <sample> <variable> <float bits in hex|m>",
"<file> x <variable> <float bits>", "<file> samname|varname <index> <name>", and for each data
block of a JCAMP-DX file the number it carries, "<file> block <sample> <number|none>". Writes the same
table for our imports: others.csv (csv.writer, 9 significant digits, an empty field for the
missing cell) and others.mat (scipy.io.savemat, single precision, NaN for the missing cell).
A tool that is missing is skipped with a note; its lines are then left out.
Run from the repository root: /usr/bin/python3 tests/reference/impexp_roundtrip.py
"""
import csv
import json
import math
import os
import shutil
import struct
import subprocess

DIR = os.path.join(os.path.dirname(__file__), "..", "impexp", "data", "roundtrip")
SPECTRA = os.path.join(os.path.dirname(__file__), "impexp_spectra")

# The table of the RoundTripReference test: 3 samples x 4 variables (None: missing).
VALUES = [[1e-37, 16777217.0, None, 0.1],
          [-2.5, 3.4028234663852886e38, 1e-40, 0.3333333],
          [123.456, 9.999999, 0.0, -1e-39]]
VAR_NAMES = ["Gr\u00f6\u00dfe", "\u65e5\u672c", "a,b", "V4"]
SAM_NAMES = ["S1", "\u00c4rger", "\u65e5\u672c\u8a9e"]


def bits(x):
    """The single-precision bits of x, as our import stores it (nearest float)."""
    if x is None or (isinstance(x, float) and math.isnan(x)):
        return "m"
    return "%08x" % struct.unpack("<I", struct.pack("<f", x))[0]


def read_csv(lines):
    with open(os.path.join(DIR, "ours.csv"), newline="", encoding="utf-8") as f:
        rows = list(csv.reader(f))
    names = rows[0][1:] if len(rows[0]) == len(rows[1]) else rows[0]  # with or without a corner item
    for c, name in enumerate(names):
        lines.append(f"ours.csv varname {c} {name}")
    for r, row in enumerate(rows[1:]):
        lines.append(f"ours.csv samname {r} {row[0]}")
        for c, v in enumerate(row[1:]):
            lines.append(f"ours.csv value {r} {c} {bits(None if v == 'm' else float(v))}")


def read_mat(lines):
    try:
        import numpy as np
        import scipy.io
    except ImportError:
        print("skipped MAT: python3-scipy is missing")
        return
    m = scipy.io.loadmat(os.path.join(DIR, "ours.mat"), uint16_codec="utf-16-le")
    x = m["Matrix"]
    for r in range(x.shape[0]):
        for c in range(x.shape[1]):
            lines.append(f"ours.mat value {r} {c} {bits(float(x[r, c]))}")
    for kind, key in (("samname", "ObjLabels"), ("varname", "VarLabels")):
        for k, name in enumerate(m[key]):
            lines.append(f"ours.mat {kind} {k} {str(name).rstrip()}")
    scipy.io.savemat(os.path.join(DIR, "others.mat"), {
        "Matrix": np.array([[np.nan if v is None else v for v in row] for row in VALUES], dtype=np.float32),
        "ObjLabels": np.array(SAM_NAMES), "VarLabels": np.array(VAR_NAMES)})


def read_jcamp(lines):
    node = shutil.which("node")
    if not node or not os.path.isdir(os.path.join(SPECTRA, "node_modules")):
        print("skipped JCAMP-DX: Node.js or the npm packages (npm ci in impexp_spectra) are missing")
        return
    files = [os.path.join(DIR, n) for n in ("ours_even.jdx", "ours_uneven.jdx")]
    out = json.loads(subprocess.run([node, os.path.join(SPECTRA, "roundtrip.mjs")] + files, check=True,
                                    capture_output=True, text=True).stdout)
    for path in files:
        name = os.path.basename(path)
        for s, spectrum in enumerate(out[path]):
            block = spectrum.get("block")
            lines.append(f"{name} block {s} {'none' if block is None else block}")
            if s == 0:
                for p, x in enumerate(spectrum["x"]):
                    lines.append(f"{name} x {p} {bits(x)}")
            for p, y in enumerate(spectrum["y"]):
                lines.append(f"{name} value {s} {p} {bits(y)}")


def main():
    lines = []
    read_csv(lines)
    read_mat(lines)
    read_jcamp(lines)
    with open(os.path.join(DIR, "read_by_others.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    with open(os.path.join(DIR, "others.csv"), "w", newline="", encoding="utf-8") as f:
        w = csv.writer(f)
        w.writerow([""] + VAR_NAMES)
        for name, row in zip(SAM_NAMES, VALUES):
            w.writerow([name] + ["" if v is None else "%.9g" % struct.unpack("<f", struct.pack("<f", v))[0]
                                 for v in row])


if __name__ == "__main__":
    main()
