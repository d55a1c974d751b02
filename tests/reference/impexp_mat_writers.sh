#!/usr/bin/env bash
# One set of arrays as scipy.io (Debian python3-scipy) and GNU Octave (Debian octave) write it in
# each MAT-file form, and what scipy reads back.
#
# names (2 x 3 characters), C (1 x 2 complex) and X (7 x 3 doubles, X(7,3) = 1 + 10 * 2^-52, whose
# bytes hold a line feed), in this order, into tests/impexp/data/mat_writers_<writer>_<form>.mat:
# scipy v4, v5 and v5 compressed (v5z), Octave -v4, -v6 and -v7 (compressed). Then scipy.io.loadmat
# reads every file and writes X's and C's values (column by column, as %.17g) to
# mat_writers_scipy.txt: "<file> X <values>" and "<file> C <real> <imag> ...". The MatlabTest
# damages copies of the files in memory (a dimension, a part's type, inserted bytes) and reads the
# sound ones against the text.
# Run from the repository root: bash tests/reference/impexp_mat_writers.sh
set -eu
cd "$(dirname "$0")/../impexp/data"
/usr/bin/python3 - <<'PY'
import numpy as np
import scipy.io

X = np.array([[r + 7.0 * c + 0.5 for c in range(3)] for r in range(7)])
X[6, 2] = 1 + 10 * 2.0**-52
arrays = {"names": np.array(["abc", "def"]), "C": np.array([[1.5 + 2j, -3.25]]), "X": X}
scipy.io.savemat("mat_writers_scipy_v4.mat", arrays, format="4")
scipy.io.savemat("mat_writers_scipy_v5.mat", arrays)
scipy.io.savemat("mat_writers_scipy_v5z.mat", arrays, do_compression=True)
PY
octave --no-gui --quiet --norc --eval '
X = reshape(0:20, 7, 3) + 0.5;
X(7, 3) = 1 + 10 * 2^-52;
names = ["abc"; "def"];
C = [1.5 + 2i, -3.25];
save("-v4", "mat_writers_octave_v4.mat", "names", "C", "X");
save("-v6", "mat_writers_octave_v6.mat", "names", "C", "X");
save("-v7", "mat_writers_octave_v7.mat", "names", "C", "X");
' 2>/dev/null
/usr/bin/python3 - <<'PY'
import glob

import scipy.io

lines = []
for name in sorted(glob.glob("mat_writers_*.mat")):
    m = scipy.io.loadmat(name)
    lines.append(name + " X " + " ".join("%.17g" % v for v in m["X"].flatten(order="F")))
    lines.append(name + " C " + " ".join("%.17g %.17g" % (v.real, v.imag) for v in m["C"].flatten(order="F")))
with open("mat_writers_scipy.txt", "w", encoding="utf-8") as f:
    f.write("\n".join(lines) + "\n")
PY
