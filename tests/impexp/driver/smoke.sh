#!/usr/bin/env bash
# The exchange driver: CSV to a data table to CSV keeps names and values; a file without data and
# a missing file fail with their texts.
set -eu
drv=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# The database import records its connection in the account's state folder: a private one here.
export XDG_STATE_HOME="$dir/state"

"$drv" list | grep -q '^import 16 CAsciiImpExpHandler "Ascii"'
"$drv" list | grep -q '^import 30 CVeltWinImpExpHandler'

printf 'V1,V2\r\nS1,1,2\r\nS2,3,4.5\r\n' > "$dir/in.csv"
"$drv" import Ascii "$dir/in.csv" "$dir/t.00D" --opt varnames=1 --opt samnames=1 | grep -q '^result 0: OK'
"$drv" export 0 "$dir/t.00D" "$dir/out.txt" | grep -q '^result 0: OK'
expected=$(printf ',"V1","V2"\r\n"S1",1,2\r\n"S2",3,4.5\r\n')
[ "$(cat "$dir/out.txt")" = "$expected" ] || { echo "export differs:"; cat -A "$dir/out.txt"; exit 1; }
"$drv" import 16 "$dir/out.txt" "$dir/u.00D" --opt varnames=1 --opt samnames=1 --opt qualifier='"' >/dev/null
[ "$("$drv" dump "$dir/u.00D")" = "$("$drv" dump "$dir/t.00D")" ] || { echo "round trip differs"; exit 1; }
"$drv" dump "$dir/u.00D" | grep -q '^S2,3,4.5$'

# Clipboard formats: BIFF and XlTable keep the values, the editor's stream keeps names too.
values() { "$drv" dump "$1" | tail -n +2 | cut -d, -f2-; }
for fmt in Biff Biff3 Biff4 XlTable; do
    "$drv" export Ascii "$dir/t.00D" "$dir/t.clip" --clipboard "$fmt" | grep -q '^result 0: OK'
    h=CBiffImpExpHandler; [ "$fmt" = XlTable ] && h=CXlTableImpExpHandler
    "$drv" import "$h" "$dir/t.clip" "$dir/c.00D" --clipboard | grep -q '^result 0: OK'
    [ "$(values "$dir/c.00D")" = "$(values "$dir/t.00D")" ] || { echo "$fmt round trip differs"; exit 1; }
done
"$drv" export Ascii "$dir/t.00D" "$dir/t.clip" --clipboard "Kest Data Editor" | grep -q '^result 0: OK'
"$drv" import CVeltEditorImpExpHandler "$dir/t.clip" "$dir/k.00D" --clipboard | grep -q '^result 0: OK'
[ "$("$drv" dump "$dir/k.00D")" = "$("$drv" dump "$dir/t.00D")" ] || { echo "editor round trip differs"; exit 1; }

# MVACDF and MAT-files keep values and names.
"$drv" export CMVACDFImpExpHandler "$dir/t.00D" "$dir/t.cdf" | grep -q '^result 0: OK'
"$drv" import 26 "$dir/t.cdf" "$dir/n.00D" | grep -q '^result 0: OK'
[ "$("$drv" dump "$dir/n.00D")" = "$("$drv" dump "$dir/t.00D")" ] || { echo "MVACDF round trip differs"; exit 1; }
"$drv" export CMatlabImpExpHandler "$dir/t.00D" "$dir/t.mat" | grep -q '^result 0: OK'
"$drv" import 25 "$dir/t.mat" "$dir/a.00D" --opt samnames=ObjLabels --opt varnames=VarLabels | grep -q '^result 0: OK'
[ "$("$drv" dump "$dir/a.00D")" = "$("$drv" dump "$dir/t.00D")" ] || { echo "MAT-file round trip differs"; exit 1; }

: > "$dir/empty.csv"
if "$drv" import 16 "$dir/empty.csv" "$dir/e.00D" > "$dir/e.log" 2>&1; then
    echo "an empty file must fail"; exit 1
fi
grep -q '^result 3000: No error occurred' "$dir/e.log"
if "$drv" import 16 "$dir/missing.csv" "$dir/m.00D" > "$dir/m.log" 2>&1; then
    echo "a missing file must fail"; exit 1
fi
grep -q '^result 2: ' "$dir/m.log"
# JCAMP-DX: a file in, the table out again, the same table back.
printf '##TITLE=S1\r\n##JCAMP-DX=4.24\r\n##DATA TYPE=NIR\r\n##XUNITS=NM\r\n##YUNITS=A\r\n##XFACTOR=1\r\n##YFACTOR=0.5\r\n##FIRSTX=400\r\n##LASTX=404\r\n##NPOINTS=3\r\n##XYDATA=(X++(Y..Y))\r\n400 1 2 3\r\n##END=\r\n' > "$dir/s.jdx"
"$drv" import JCAMP-DX "$dir/s.jdx" "$dir/j.00D" | grep -q '^result 0: OK'
"$drv" dump "$dir/j.00D" | grep -q '^S1,0.5,1,1.5$'
"$drv" export JCAMP-DX "$dir/j.00D" "$dir/out.jdx" --opt xvars=NIR --opt format=xydata | grep -q '^result 0: OK'
"$drv" import 20 "$dir/out.jdx" "$dir/k2.00D" | grep -q '^result 0: OK'
[ "$("$drv" dump "$dir/k2.00D")" = "$("$drv" dump "$dir/j.00D")" ] || { echo "JCAMP-DX round trip differs"; exit 1; }
"$drv" list | grep -q '^import 24 CGramsImpExpHandler'
# The other spectrum formats through their positions: an SPC file, and a list of two chosen files.
spectra=$(dirname "$0")/../data/spectra
"$drv" import 24 "$spectra/spc_16bit.spc" "$dir/g.00D" | grep -q '^table 1 x 5'
"$drv" dump "$dir/g.00D" | grep -q ',400,-800,1200,-1600,2000$'
"$drv" import JCAMP-DX "" "$dir/two.00D" --opt "file=$spectra/jcamp_affn.jdx" --opt "file=$spectra/jcamp_affn.jdx" |
    grep -q '^table 2 x 20'
echo "impexp driver smoke test passed"

# Version-5 data files and old text files keep the values; a workbook's default ranges import.
"$drv" export 3 "$dir/t.00D" "$dir/t.VTS" | grep -q '^result 0: OK'
"$drv" import 10 "$dir/t.VTS" "$dir/v.00D" | grep -q '^result 0: OK'
[ "$(values "$dir/v.00D")" = "$(values "$dir/t.00D")" ] || { echo "V5 round trip differs"; exit 1; }
"$drv" export 1 "$dir/t.00D" "$dir/t.inp" | grep -q '^result 0: OK'
"$drv" import 19 "$dir/t.inp" "$dir/o.00D" | grep -q '^result 0: OK'
[ "$("$drv" dump "$dir/o.00D")" = "$("$drv" dump "$dir/t.00D")" ] || { echo "old text round trip differs"; exit 1; }
data=$(cd "$(dirname "$0")/../data" && pwd)
"$drv" import 17 "$data/xls_range.xls" "$dir/x.00D" | grep -q '^result 0: OK'
"$drv" dump "$dir/x.00D" | grep -q '^S9,90.5,91.5,92.5$'

# A database query through the SQLite ODBC driver.
cp "$data/db_fixture.sqlite" "$dir/db.sqlite"
"$drv" import 31 none "$dir/d.00D" --connect "DRIVER=SQLite3;Database=$dir/db.sqlite" \
    --query "SELECT name, b FROM samples WHERE b IS NOT NULL" | grep -q '^result 0: OK'
"$drv" dump "$dir/d.00D" | grep -q '2.25'
