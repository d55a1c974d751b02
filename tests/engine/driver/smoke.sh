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
  --validation cross --pcs 3 --out "$out"
grep -qx 'status 0' "$out/status.txt"
ls "$out" | grep -q '\.csv$'
if "$driver" --x "$out/none.csv" --out "$out" 2>/dev/null; then
  echo "a missing input file was accepted" >&2
  exit 1
fi
