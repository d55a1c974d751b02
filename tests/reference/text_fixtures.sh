# shellcheck shell=bash
# Sourced by the text-import fixture scripts as `. "$(dirname "$0")/text_fixtures.sh" DIR`: stops
# at the first failure and works in tests/impexp/data/DIR, with $here the scripts' folder (for
# fods.py) and $tmp a scratch folder removed on exit.
set -eu
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
mkdir -p "$here/../impexp/data/$1"
cd "$here/../impexp/data/$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export PYTHONDONTWRITEBYTECODE=1 # no __pycache__ of fods.py beside the scripts

# fortran NAME: builds the Fortran program on standard input in $tmp and runs it here.
fortran() {
  cat >"$tmp/$1.f90"
  gfortran -o "$tmp/$1" "$tmp/$1.f90"
  "$tmp/$1"
}
