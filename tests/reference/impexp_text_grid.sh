#!/usr/bin/env bash
# A grid of delimited text files as real writers make them, each with the table pandas reads from
# it given the writer's true settings: the yardstick of the text import's proposal and reading on
# the file, paste and drop roads (tests/impexp/TextGridTest.cpp).
#
# Writes tests/impexp/data/textgrid/:
#   lo_{en,de,fr,ch,sv}_{semicolon,comma,tab}_{mixed,unsettled}.{csv,txt}
#                          LibreOffice Calc (soffice under LC_ALL en_US, de_DE, fr_FR, de_CH, sv_SE)
#                          saving a sheet as CSV under ';', ',' and tab, cells as shown, text cells
#                          quoted only where they must be. "mixed": sample names, grouped integers
#                          below a million (#,##0) and above it, plain integers, 1 to 4 decimals
#                          (General), negatives in every numeric column, lot numbers ("L1.25") and
#                          pairs that read as numbers of the other decimal sign ("1,2" under a
#                          decimal point, "1.2" under a decimal comma). "unsettled": three decimals
#                          only (0.000, all at least 1, so each looks like a grouped integer),
#                          grouped integers of 1,000 and more, plain integers: no item settles the
#                          decimal sign. en writes 1,234 and 0.5; de 1.234 and 0,5; fr and sv 1 234
#                          (U+00A0) and 0,5; ch 1'234 and 0.5
#   lo_{en,de,fr,ch,sv}_semicolon_quoted.csv
#                          the mixed sheet with "quote all text cells"
#   gnumeric_{en_comma,de_semicolon,fr_tab,sv_semicolon}.{csv,txt}
#                          gnumeric's ssconvert "Text (configurable)" export (format=preserve) of
#                          the mixed sheet under LC_ALL en_US, de_DE, fr_FR, sv_SE: U+2212 as the
#                          minus sign, U+202F between groups in fr and sv, fields holding a comma
#                          quoted
#   r_*                    R: write.table with its defaults, write.csv and write.csv2 with row names
#                          and NA, and with na = "" and row.names = FALSE, write.table(sep = "\t",
#                          quote = FALSE), write.csv of format(big.mark = ","), write.table(sep =
#                          ";", quote = FALSE) of format(big.mark = ".", decimal.mark = ",")
#   pd_*                   pandas to_csv with float_format "%.3f" and its index, and with
#                          sep=";", decimal=",", float_format "%.2f", index=False; text columns
#   np_*                   numpy savetxt with fmt "%g" (a nan among the numbers) and with fmt
#                          "%10.4f" under a "# " header
#   expected.txt           per file, tab-separated, the file's name first, then:
#                            F, the delimiter (comma, semicolon, tab, blank), the decimal sign
#                            (point, comma), the thousands mark (none, point, comma, apostrophe,
#                            nbsp U+00A0, nnbsp U+202F), variable names (1/0), sample names (1/0),
#                            the writer
#                            V, the variable names (none without them)
#                            K, per column n (number) or t (text)
#                            S per row, the sample name ("" without them) and the cells: numbers as
#                            Python's repr of the double, texts as they are, NA for missing
#                          as pandas read_csv reads each file with its true sep, decimal, thousands
#                          and quoting (engine "python"), text columns as str; U+2212 replaced with
#                          '-' first, which pandas does not read as a minus
# Tools: Debian libreoffice-calc-nogui (soffice), gnumeric (ssconvert), R (Rscript), Debian
# python3-pandas and python3-numpy (/usr/bin/python3).
# Run from the repository root: bash tests/reference/impexp_text_grid.sh
. "$(dirname "$0")/text_fixtures.sh" textgrid
rm -f lo_* gnumeric_* r_* pd_* np_* expected.txt

# The sheets as flat OpenDocument files with their number formats: the mixed sheet with pairs for a
# decimal point and for a decimal comma, and the unsettled sheet.
PYTHONPATH="$here" /usr/bin/python3 - "$tmp" <<'PY'
import sys

from fods import cell, document, row, text

tmp = sys.argv[1]
mixed = [
    ("S01", 1234, 1234567, 12, 0.5, "L1.25", (1, 2)),
    ("S02", -56789, -98765432, -5, 12.25, "L2.5", (3, 4)),
    ("S03", 999, 1000000, 2024, -3.125, "L10.75", (5, 6)),
    ("S04", 123456, 2500000, 0, 0.0625, "L0.5", (7, 8)),
    ("S05", 7, 123456789, 64, 7.5, "L3.125", (9, 10)),
    ("S06", 1000, -1000001, 100, 100.75, "L12", (11, 12)),
    ("S07", -250, 3141593, -42, -0.2, "L4.75", (2, 3)),
    ("S08", 45678, 10000000, 365, 3.1416, "L5.5", (4, 5)),
    ("S09", 300, 7654321, 8, 2.05, "L6.25", (6, 7)),
    ("S10", 999999, -2000000, 1000, 44.125, "L7", (8, 9)),
    ("S11", -1001, 55555555, 31, -12.5, "L8.5", (10, 11)),
    ("S12", 20, 1200300, -1, 0.001, "L9.75", (12, 13)),
]
unsettled = [
    ("S01", 1.234, 4321, 12), ("S02", -12.5, -56789, -5), ("S03", 123.456, 999999, 2024),
    ("S04", 5.005, 1000, 0), ("S05", -7.75, 45678, 7), ("S06", 999.999, -1001, 100),
    ("S07", 10.01, 123456, -42), ("S08", 2.718, 2500, 365), ("S09", -31.415, -999000, 8),
    ("S10", 66.6, 10101, 1000), ("S11", 4.125, 700000, 31), ("S12", 250.25, -3333, -1),
]
styles = {"grouped": (0, True), "whole": (0, False), "thirds": (3, False)}
for kind, mark in (("point", ","), ("comma", ".")):
    body = row(text(t) for t in ("Name", "Count", "Million", "Whole", "Decimals", "Lot", "Pair"))
    for n, c, m, w, d, lot, (a, b) in mixed:
        body += row([text(n), cell(c, "grouped"), cell(m, "grouped"), cell(w, "whole"), cell(d),
                     text(lot), text(f"{a}{mark}{b}")])
    open(f"{tmp}/mixed_{kind}.fods", "w").write(document("Grid", styles, body))
body = row(text(t) for t in ("Name", "Thirds", "Count", "Whole"))
for n, t, c, w in unsettled:
    body += row([text(n), cell(t, "thirds"), cell(c, "grouped"), cell(w, "whole")])
open(f"{tmp}/unsettled.fods", "w").write(document("Grid", styles, body))
PY

# LibreOffice: per locale one profile; the sheets of a locale go through one call per delimiter.
for loc in en de fr ch sv; do
  case $loc in en) L=en_US kind=point ;; de) L=de_DE kind=comma ;; fr) L=fr_FR kind=comma ;;
               ch) L=de_CH kind=point ;; sv) L=sv_SE kind=comma ;; esac
  src="$tmp/src_$loc"
  mkdir -p "$src"
  cp "$tmp/mixed_$kind.fods" "$src/mixed.fods"
  cp "$tmp/unsettled.fods" "$src/unsettled.fods"
  for d in semicolon:59:csv comma:44:csv tab:9:txt; do
    name=${d%%:*}; rest=${d#*:}; code=${rest%%:*}; ext=${rest#*:}
    LC_ALL=$L.UTF-8 LANG=$L.UTF-8 soffice -env:UserInstallation=file://"$tmp"/profile_$L --headless \
      --convert-to "csv:Text - txt - csv (StarCalc):$code,34,76,1,,0,false" --outdir "$tmp/lo_${loc}_$name" \
      "$src/mixed.fods" "$src/unsettled.fods" >/dev/null 2>&1
    for shape in mixed unsettled; do
      mv "$tmp/lo_${loc}_$name/$shape.csv" "lo_${loc}_${name}_$shape.$ext"
    done
  done
  LC_ALL=$L.UTF-8 LANG=$L.UTF-8 soffice -env:UserInstallation=file://"$tmp"/profile_$L --headless \
    --convert-to "csv:Text - txt - csv (StarCalc):59,34,76,1,,0,true" --outdir "$tmp/lo_${loc}_quoted" \
    "$src/mixed.fods" >/dev/null 2>&1
  mv "$tmp/lo_${loc}_quoted/mixed.csv" "lo_${loc}_semicolon_quoted.csv"
done

# gnumeric reads the sheets as OpenDocument files that LibreOffice saves.
LC_ALL=en_US.UTF-8 LANG=en_US.UTF-8 soffice -env:UserInstallation=file://"$tmp"/profile_en_US --headless \
  --convert-to ods --outdir "$tmp/ods" "$tmp/mixed_point.fods" "$tmp/mixed_comma.fods" >/dev/null 2>&1
gnumeric() { # locale, sheet, separator (quoted for gnumeric's option parser), file
  LC_ALL=$1.UTF-8 LANG=$1.UTF-8 ssconvert -T Gnumeric_stf:stf_assistant -O "format=preserve separator=$3" \
    "$tmp/ods/mixed_$2.ods" "$4" >/dev/null 2>&1
}
gnumeric en_US point , gnumeric_en_comma.csv
gnumeric de_DE comma ';' gnumeric_de_semicolon.csv
gnumeric fr_FR comma '"'$'\t''"' gnumeric_fr_tab.txt
gnumeric sv_SE comma ';' gnumeric_sv_semicolon.csv

Rscript - <<'R'
d <- data.frame(Count = c(12L, 1234L, 56789L, -250L, 1234567L, 7L, NA, 999999L, -1001L, 20L, 300L, 45678L),
                Value = c(0.5, 12.25, -3.125, NA, 7.5, 100.75, -0.2, 3.1416, 2.05, 44.125, -12.5, 0.001),
                Ratio = c(1.234, -12.345, 123.456, 5.005, -7.751, 999.999, 10.011, 2.718, -31.415, 66.601,
                          4.125, 250.251),
                Lot = c("L1.25", "L2.5", "L10.75", "L0.5", "L3.125", "L12", "L4.75", "L5.5", "L6.25", "L7",
                        "L8.5", "L9.75"),
                Pair = paste(1:12, 2:13, sep = ","),
                row.names = sprintf("P%02d", 1:12), stringsAsFactors = FALSE)
d2 <- d
d2$Pair <- paste(1:12, 2:13, sep = ".")
write.table(d, "r_write_table.txt")
write.csv(d, "r_write_csv.csv")
write.csv(d, "r_write_csv_na.csv", na = "", row.names = FALSE)
write.csv2(d2, "r_write_csv2.csv")
write.csv2(d2, "r_write_csv2_na.csv", na = "", row.names = FALSE)
write.table(d, "r_tab_noquote.txt", sep = "\t", quote = FALSE, row.names = FALSE)
write.csv(format(d, big.mark = ","), "r_format_big.csv")
write.table(format(d2, big.mark = ".", decimal.mark = ","), "r_format_de.csv", sep = ";", quote = FALSE,
            row.names = FALSE)
R

/usr/bin/python3 - <<'PY'
import numpy as np
import pandas as pd

lots = ["L1.25", "L2.5", "L10.75", "L0.5", "L3.125", "L12", "L4.75", "L5.5", "L6.25", "L7", "L8.5", "L9.75"]
df = pd.DataFrame({
    "Count": [12, 1234, 56789, -250, 1234567, 7, 0, 999999, -1001, 20, 300, 45678],
    "Value": [0.5, 12.25, -3.125, np.nan, 7.5, 100.75, -0.2, 3.1416, 2.05, 44.125, -12.5, 0.001],
    "Lot": lots,
    "Pair": [f"{a},{a + 1}" for a in range(1, 13)],
})
df.to_csv("pd_float_format.csv", float_format="%.3f")
dc = df.copy()
dc["Pair"] = [f"{a}.{a + 1}" for a in range(1, 13)]
dc.to_csv("pd_semicolon_decimal.csv", sep=";", decimal=",", float_format="%.2f", index=False)

rng = np.random.default_rng(139)
x = np.column_stack([rng.normal(0, 1, 12), rng.normal(1000, 300, 12), 10.0 ** rng.integers(-5, 7, 12),
                     rng.integers(-500, 500, 12)])
x[3, 0] = np.nan
np.savetxt("np_g.txt", x, fmt="%g")
y = np.column_stack([rng.normal(0, 50, 12), rng.normal(-2, 1, 12), rng.uniform(0, 9999, 12)])
np.savetxt("np_fixed.txt", y, fmt="%10.4f", header="Height Depth Width")
PY

# The reference: pandas reads every file with the writer's true settings.
/usr/bin/python3 - <<'PY'
import csv
import glob
import io
import pandas as pd

marks = {"point": ".", "comma": ",", "semicolon": ";", "tab": "\t", "blank": " ", "none": None,
         "apostrophe": "'", "nbsp": "\u00a0", "nnbsp": "\u202f"}
files = []
lo = {"en": ("point", "comma"), "de": ("comma", "point"), "fr": ("comma", "nbsp"),
      "ch": ("point", "apostrophe"), "sv": ("comma", "nbsp")}
for loc, (dec, th) in lo.items():
    for sep, ext in (("semicolon", "csv"), ("comma", "csv"), ("tab", "txt")):
        for shape in ("mixed", "unsettled"):
            files.append((f"lo_{loc}_{sep}_{shape}.{ext}", sep, dec, th, 1, 1, "LibreOffice " + loc))
    files.append((f"lo_{loc}_semicolon_quoted.csv", "semicolon", dec, th, 1, 1, "LibreOffice " + loc))
for name, sep, dec, th in (("gnumeric_en_comma.csv", "comma", "point", "comma"),
                           ("gnumeric_de_semicolon.csv", "semicolon", "comma", "point"),
                           ("gnumeric_fr_tab.txt", "tab", "comma", "nnbsp"),
                           ("gnumeric_sv_semicolon.csv", "semicolon", "comma", "nnbsp")):
    files.append((name, sep, dec, th, 1, 1, "gnumeric"))
files += [
    ("r_write_table.txt", "blank", "point", "none", 1, 1, "R write.table"),
    ("r_write_csv.csv", "comma", "point", "none", 1, 1, "R write.csv"),
    ("r_write_csv_na.csv", "comma", "point", "none", 1, 0, "R write.csv na=\"\""),
    ("r_write_csv2.csv", "semicolon", "comma", "none", 1, 1, "R write.csv2"),
    ("r_write_csv2_na.csv", "semicolon", "comma", "none", 1, 0, "R write.csv2 na=\"\""),
    ("r_tab_noquote.txt", "tab", "point", "none", 1, 0, "R write.table quote=FALSE"),
    ("r_format_big.csv", "comma", "point", "comma", 1, 1, "R format big.mark"),
    ("r_format_de.csv", "semicolon", "comma", "point", 1, 0, "R format decimal.mark"),
    ("pd_float_format.csv", "comma", "point", "none", 1, 1, "pandas float_format"),
    ("pd_semicolon_decimal.csv", "semicolon", "comma", "none", 1, 0, "pandas decimal"),
    ("np_g.txt", "blank", "point", "none", 0, 0, "numpy %g"),
    ("np_fixed.txt", "blank", "point", "none", 1, 0, "numpy %10.4f"),
]
assert sorted(f[0] for f in files) == sorted(p for p in glob.glob("*") if p != "expected.txt")
texts = {"Name", "Lot", "Pair"}
out = []
for name, sep, dec, th, varnames, samnames, writer in files:
    text = open(name, encoding="utf-8").read().replace("\u2212", "-")
    header = 0 if varnames else None
    if name == "np_fixed.txt":
        text = text[2:]  # numpy's "# " before the names
    # numpy aligns its fields with runs of blanks; R's write.table puts one blank between them and
    # quotes its texts, which a pattern as sep would not honour.
    blanks = " " if name == "r_write_table.txt" else r"\s+"
    kw = dict(sep=blanks if sep == "blank" else marks[sep], decimal=marks[dec], engine="python",
              header=header, keep_default_na=False, na_values=["NA", "nan", ""])
    if marks[th]:
        kw["thousands"] = marks[th]
    if name == "r_write_table.txt":
        kw["quotechar"] = '"'
    t = pd.read_csv(io.StringIO(text), dtype={c: str for c in texts}, **kw)
    # The python engine drops thousands marks from texts too ("1,2" as "12"): the text columns as
    # read without the marks.
    plain = {k: v for k, v in kw.items() if k not in ("thousands", "decimal")}
    raw = pd.read_csv(io.StringIO(text), dtype=str, **plain)
    for c in t.columns:
        if c in texts:
            t[c] = raw[c]
    # R's format() pads its numbers with blanks, which pandas does not read as numbers (it keeps
    # them as texts, with some marks replaced): the numbers of such columns from the texts as
    # written, stripped, without the thousands marks, the decimal sign as a point.
    for c in t.columns:
        if c not in texts and not str(c).startswith("Unnamed") and t[c].dtype == object:
            assert name.startswith("r_format"), (name, c)
            s = raw[c].str.strip()
            s = s.where(s != "NA")
            if marks[th]:
                s = s.str.replace(marks[th], "", regex=False)
            t[c] = pd.to_numeric(s.str.replace(marks[dec], ".", regex=False))
    if samnames:
        if name in ("r_write_table.txt",):
            rows = [str(i) for i in t.index]
        else:
            rows = [str(v) for v in t.iloc[:, 0]]
            t = t.iloc[:, 1:]
    else:
        rows = [""] * len(t)
    cols = [str(c) for c in t.columns]
    kinds = ["t" if c in texts else "n" for c in cols]
    out.append("\t".join([name, "F", sep, dec, th, str(varnames), str(samnames), writer]))
    out.append("\t".join([name, "V"] + (cols if varnames else [])))
    out.append("\t".join([name, "K"] + kinds))
    for i, r in enumerate(rows):
        cells = []
        for j, k in enumerate(kinds):
            x = t.iloc[i, j]
            if pd.isna(x):
                cells.append("NA")
            elif k == "t":
                cells.append(str(x))
            else:
                assert not isinstance(x, str), (name, cols[j], x)
                cells.append(repr(float(x)))
        out.append("\t".join([name, "S", r] + cells))
open("expected.txt", "w").write("\n".join(out) + "\n")
PY
