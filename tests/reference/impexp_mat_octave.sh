#!/usr/bin/env bash
# MAT-files written and read by GNU Octave (Debian octave).
#
# Writes the import fixtures tests/impexp/data/mat_octave_v6.mat and mat_octave_v7.mat (X 2 x 3
# with NaN and infinities, names 2 x 3 characters, a complex C, an empty Z, T 4 x 3 x 2) and
# mat_octave_v4.mat (the two-dimensional ones: X, names, Z). Reads our own export
# tests/impexp/data/mat_ours.mat (written by the MatReference test with
# VELTRANE_WRITE_IMPEXP_FIXTURES=1) and writes what Octave sees to mat_ours_octave.txt.
# Run from the repository root: bash tests/reference/impexp_mat_octave.sh
set -eu
cd "$(dirname "$0")/../impexp/data"
LANG=C.UTF-8 octave --no-gui --quiet --norc --eval '
X = [1.5, NaN, Inf; -Inf, 5, 6];
names = ["ab "; "cde"];
C = [1 + 2i, 3];
Z = zeros(0, 0);
T = reshape(1:24, 4, 3, 2);
save("-v6", "mat_octave_v6.mat", "X", "names", "C", "Z", "T");
save("-v7", "mat_octave_v7.mat", "X", "names", "C", "Z", "T");
save("-v4", "mat_octave_v4.mat", "X", "names", "Z");
'
if [ -f mat_ours.mat ]; then
LANG=C.UTF-8 octave --no-gui --quiet --norc --eval '
load mat_ours.mat;
f = fopen("mat_ours_octave.txt", "w");
fprintf(f, "size(Matrix) %d %d\n", size(Matrix));
fprintf(f, "Matrix %.17g\n", Matrix);
fprintf(f, "isnan %d\n", isnan(Matrix));
fprintf(f, "ObjLabels %s|\n", cellstr(ObjLabels){:});
fprintf(f, "VarLabels %s|\n", cellstr(VarLabels){:});
fprintf(f, "size(ObjLabels) %d %d\n", size(ObjLabels));
fclose(f);
'
fi
