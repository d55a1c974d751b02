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
# a fraction and the refusal of a design that is too large
printf 'type fraction\nvariable A 2\nvariable B 2\nvariable C 2\nvariable D 2\nvariable E 2\nruns 8\n' > "$out/frac.txt"
test "$("$driver" "$out/frac.txt" | wc -l)" -eq 8
{ echo 'type full'; for i in $(seq 1 21); do echo "variable V$i 2"; done; } > "$out/big.txt"
if "$driver" "$out/big.txt" > /dev/null 2>&1; then
  echo "a design above the run limit was built" >&2
  exit 1
fi
