#!/usr/bin/python3
"""A compressed MAT-file written by scipy.io (Debian python3-scipy) and what scipy reads back.

Writes tests/impexp/data/mat_scipy_compressed.mat with do_compression=True: X, a 6 x 4 double
matrix of distinct values, and names, its six sample names; each array is one miCOMPRESSED
element. Reads the file back with scipy.io.loadmat and writes X's values (column by column, as
%.17g) and the names to mat_scipy_compressed_scipy.txt. The MatlabTest damages copies of the
file in memory (single bits, a cut, junk behind a stream) and compares the undamaged import
with the text.
Run from the repository root: /usr/bin/python3 tests/reference/impexp_mat_compressed.py
"""
import os

import numpy as np
import scipy.io

DATA = os.path.join(os.path.dirname(__file__), "..", "impexp", "data")


def main():
    X = np.array(
        [[0.5 + 1.25 * r + 10.0 ** (c - 1) * (r + 1) / 3.0 for c in range(4)] for r in range(6)]
    )
    names = np.array(["s1", "s2", "s3", "s4", "s5", "s6"])
    path = os.path.join(DATA, "mat_scipy_compressed.mat")
    scipy.io.savemat(path, {"X": X, "names": names}, do_compression=True)
    m = scipy.io.loadmat(path)
    lines = ["X %s" % "x".join(str(n) for n in m["X"].shape)]
    lines += ["%.17g" % v for v in m["X"].flatten(order="F")]
    lines += ["names %s" % " ".join(str(s) for s in m["names"])]
    with open(os.path.join(DATA, "mat_scipy_compressed_scipy.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
