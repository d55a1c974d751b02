#!/usr/bin/python3
"""MAT-files written and read by scipy.io (Debian python3-scipy).

Writes the import fixtures tests/impexp/data/mat_scipy.mat (X 2 x 3 with NaN and infinities,
names 2 x 3 characters with a non-ASCII letter, a complex C, an empty Z, T 4 x 3 x 2) and
mat_scipy_4d.mat (X and a 2 x 2 x 2 x 2 array F). Reads our own export
tests/impexp/data/mat_ours.mat (written by the MatReference test with
VELTRANE_WRITE_IMPEXP_FIXTURES=1) with scipy.io.loadmat and writes what it sees to
mat_ours_scipy.txt.
Run from the repository root: /usr/bin/python3 tests/reference/impexp_mat.py
"""
import os

import numpy as np
import scipy.io

DATA = os.path.join(os.path.dirname(__file__), "..", "impexp", "data")


def main():
    X = np.array([[1.5, np.nan, np.inf], [-np.inf, 5, 6]])
    names = np.array(["ab\u00e9", "cde"])
    T = np.arange(1, 25, dtype=float).reshape((4, 3, 2), order="F")
    scipy.io.savemat(
        os.path.join(DATA, "mat_scipy.mat"),
        {"X": X, "names": names, "C": np.array([[1 + 2j, 3]]), "Z": np.zeros((0, 0)), "T": T},
    )
    scipy.io.savemat(os.path.join(DATA, "mat_scipy_4d.mat"), {"X": X, "F": np.zeros((2, 2, 2, 2))})
    ours = os.path.join(DATA, "mat_ours.mat")
    if os.path.exists(ours):
        m = scipy.io.loadmat(ours, uint16_codec="utf-16-le")
        lines = []
        for key in sorted(k for k in m if not k.startswith("__")):
            v = m[key]
            lines.append("%s %s %s" % (key, v.dtype.kind, "x".join(str(n) for n in v.shape)))
            if v.dtype.kind == "f":
                for row in v:
                    lines.append("  " + " ".join("nan" if np.isnan(x) else "%.17g" % x for x in row))
            else:
                for row in v:
                    lines.append("  <" + str(row) + ">")
        with open(os.path.join(DATA, "mat_ours_scipy.txt"), "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
