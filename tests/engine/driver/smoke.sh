#!/usr/bin/env bash
# Runs the driver once on the oliveoil data (PLS2, leave-one-out, 3 components) and checks that
# it reports success and wrote the regression coefficients.
set -eu
driver=$1
data=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$driver" --help | grep -q -- '--validation'
"$driver" --x "$data/oliveoil_x.csv" --y "$data/oliveoil_y.csv" --type pls2 --xweight sd --yweight sd \
  --validation cross --pcs 3 --out "$out" --export "$out/models" > "$out/stdout.txt"
grep -qx 'status 0' "$out/status.txt"
# the model in each export
grep -qx 'text export 0' "$out/stdout.txt"
grep -qx 'tracker export 0' "$out/stdout.txt"
grep -qx 'v5 export 0' "$out/stdout.txt"
head -c 10 "$out/models/model.txt" | grep -q '^TYPE=FULL'
grep -q 'XFOSS' "$out/models/model.INP"
for f in 00 01 02 11 16 31 41 56; do
  test -s "$out/models/C${f}MODEL.VTM"
done
ls "$out" | grep -q '\.csv$'
if "$driver" --x "$out/none.csv" --out "$out" 2>/dev/null; then
  echo "a missing input file was accepted" >&2
  exit 1
fi
