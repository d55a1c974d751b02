#!/usr/bin/env bash
# An Octave text file (save -text) named as a MAT-file, which the MAT-file import must name as
# no MAT-file: tests/impexp/data/mat_octave_text.mat (X 12 x 300 of whole and fractional numbers,
# names 12 x 5 characters), written by GNU Octave (Debian octave) with a header line that holds
# Octave's version but no date, user or host.
# Run from the repository root: bash tests/reference/impexp_mat_octave_text.sh
set -eu
cd "$(dirname "$0")/../impexp/data"
LANG=C.UTF-8 octave --no-gui --quiet --norc --eval '
X = round(1000 * (reshape(1:3600, 12, 300) / 7 + sin(reshape(1:3600, 12, 300)))) / 1000;
X(:, 1:3:end) = round(X(:, 1:3:end));
names = char(arrayfun(@(k) sprintf("s%04d", k), 1:12, "UniformOutput", false));
save_header_format_string(["# Created by Octave " version()]);
save("-text", "mat_octave_text.mat", "X", "names");
'
