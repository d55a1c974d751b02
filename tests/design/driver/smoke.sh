#!/usr/bin/env bash
# Builds the full factorial of the worked example, checks its rows, then saves it, reloads it and
# checks that the reloaded design prints the same rows in the same run order.
set -eu
driver=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$driver" --help | grep -q -- '--reload'
cat > "$out/full.txt" <<'SETTINGS'
# two two-level variables, 2 replicates, 3 centre samples, reference R twice
type full
variable A 2
variable B 2
replicates 2
centre 3
reference R 2
seed 7
SETTINGS
"$driver" "$out/full.txt" > "$out/rows.txt"
test "$(wc -l < "$out/rows.txt")" -eq 13
head -1 "$out/rows.txt" | grep -q $'^Cube001a\t1\t0\t0\t--\t10.000\t10.000\t'
sed -n 9p "$out/rows.txt" | grep -q $'^Cent-a\t4\t0\t0\t00\t15.000\t15.000\t'
sed -n 13p "$out/rows.txt" | grep -q $'^R-b\t2\t0\t1\tR\tm\tm\t1[23]$'
"$driver" "$out/full.txt" --save "$out/full.00D" --reload > "$out/reloaded.txt"
cmp "$out/rows.txt" "$out/reloaded.txt"
# the run order is a permutation of 1..13
cut -f8 "$out/rows.txt" | sort -n | tr '\n' ' ' | grep -qx '1 2 3 4 5 6 7 8 9 10 11 12 13 '
# one more replicate of the saved factorial: its rows and run positions stay, the file is only read
printf 'replicates 1\nseed 9\n' > "$out/more.txt"
cp "$out/full.00D" "$out/full-before"
ls "$out" > "$out/listing-before"
"$driver" "$out/more.txt" --extend samples --from "$out/full.00D" > "$out/more-rows.txt"
test "$(wc -l < "$out/more-rows.txt")" -eq 17
head -13 "$out/more-rows.txt" | cmp - "$out/rows.txt"
sed -n 14p "$out/more-rows.txt" | grep -q $'^Cube001c\t1\t0\t2\t--\t'
cmp "$out/full.00D" "$out/full-before"
ls "$out" | grep -v '^more-rows.txt$' | cmp - "$out/listing-before"
# a fraction and the refusal of a design that is too large
printf 'type fraction\nvariable A 2\nvariable B 2\nvariable C 2\nvariable D 2\nvariable E 2\nruns 8\n' > "$out/frac.txt"
test "$("$driver" "$out/frac.txt" --save "$out/frac.01D" | wc -l)" -eq 8
# the fraction extended to the full factorial of its five variables
printf 'type full\nseed 4\n' > "$out/tofull.txt"
test "$("$driver" "$out/tofull.txt" --extend full --from "$out/frac.01D" | wc -l)" -eq 32
if "$driver" "$out/more.txt" --extend nonsense --from "$out/frac.01D" > /dev/null 2>&1; then
  echo "an unknown extension was made" >&2
  exit 1
fi
{ echo 'type full'; for i in $(seq 1 21); do echo "variable V$i 2"; done; } > "$out/big.txt"
if "$driver" "$out/big.txt" > /dev/null 2>&1; then
  echo "a design above the run limit was built" >&2
  exit 1
fi
# a simplex lattice {3,2}: six blends, the pure first component first
printf 'type lattice\nmixture A 0 1\nmixture B 0 1\nmixture C 0 1\ndegree 2\nseed 3\n' > "$out/lat.txt"
"$driver" "$out/lat.txt" > "$out/lat-rows.txt"
test "$(wc -l < "$out/lat-rows.txt")" -eq 6
head -1 "$out/lat-rows.txt" | grep -q $'^Cube001a\t1\t0\t0\t311\t1.0000\t0.0000\t0.0000\t'
sed -n 2p "$out/lat-rows.txt" | grep -q $'^Cube002a\t1\t1\t0\t221\t0.5000\t0.5000\t0.0000\t'
# a D-optimal design in a constrained mixture region, saved and reloaded unchanged
printf 'type doptimal\nmixture A 0.1 0.5\nmixture B 0.2 0.6\nmixture C 0.1 0.4\nmodel quadratic\ncentre 1\nruns 8\nseed 5\n' > "$out/dopt.txt"
"$driver" "$out/dopt.txt" 2> "$out/dopt-err.txt" > "$out/dopt-rows.txt"
test "$(wc -l < "$out/dopt-rows.txt")" -eq 8
grep -q '^candidates: 6 vertices, 6 edge centres, 0 face centroids, 0 cube points, 1 centre points' "$out/dopt-err.txt"
grep -q $'^Cent-a\t4\t0\t0\t000\t0.3167\t0.4167\t0.2667\t' "$out/dopt-rows.txt"
"$driver" "$out/dopt.txt" --save "$out/dopt.63D" --reload 2> /dev/null > "$out/dopt-reloaded.txt"
cmp "$out/dopt-rows.txt" "$out/dopt-reloaded.txt"
# fewer runs than the model has parameters are refused before the selection
printf 'type doptimal\nvariable A 3\nvariable B 3\nmodel quadratic\nruns 5\n' > "$out/few.txt"
if "$driver" "$out/few.txt" > /dev/null 2> "$out/few-err.txt"; then
  echo "a selection below the model's size was made" >&2
  exit 1
fi
grep -q 'at least 6 design points' "$out/few-err.txt"
