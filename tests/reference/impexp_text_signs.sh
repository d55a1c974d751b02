#!/usr/bin/env bash
# The decimal sign of delimited text as real writers leave it open or settle it, for the import's
# one sign per text: grouped counts below a million beside amounts of three decimals (nothing
# settles the sign: «3,414» beside «187.103»), grouping marks that are never a decimal sign
# (no-break spaces, apostrophes), and amounts of three decimals beside a text column or a column
# of pairs.
#
# Writes tests/impexp/data/textsigns/:
#   lo_{en,de}_{tab,semicolon,comma}.*
#                       LibreOffice Calc (soffice in en_US and de_DE) saving one table as CSV with
#                       the field delimiter tab, ';' and ',', "save cell contents as shown": a count
#                       formatted #,##0 (below a million) and an amount formatted 0.000 (from 1 to
#                       below 1000). en_US writes 3,414 and 187.103, de_DE 3.414 and 187,103; under
#                       the comma delimiter items holding a comma are quoted. Nothing in them
#                       settles the decimal sign.
#   lo_fr_counts.csv    LibreOffice in fr_FR, ';': the count alone, grouped by a no-break space
#                       (U+00A0 or U+202F, as the locale has it): nothing settles the sign, and the
#                       groups read whatever it is.
#   lo_sv_shares.csv    LibreOffice in sv_SE, ';': the count grouped by a no-break space beside a
#                       share formatted 0.00 (0,25: the comma).
#   lo_ch_tab.txt       LibreOffice in de_CH, tab: the count grouped by an apostrophe (' or U+2019)
#                       beside the amount (187.103: only point shapes).
#   gnumeric_en.csv     gnumeric's ssconvert text export with format=preserve of the en_US table.
#   r_bigmark.csv, r_bigmark.txt
#                       R write.csv and write.table (tab, unquoted) of the count as
#                       format(big.mark = ",") and the amount as format(nsmall = 3).
#   pandas_label.csv    pandas to_csv(float_format="%.3f", index=False): an amount of three
#                       decimals (below 1000) beside a text column holding one "1,2".
#   pandas_pairs.csv    the same beside a column of pairs ("10,20"), which reads as decimal commas.
#   expected.txt        per file, tab-separated: "V", then the variable names; then per row "S",
#                       the sample name and the values pandas read_csv reads with the writer's own
#                       sep, decimal and thousands (gnumeric's U+2212 given to it as '-'); a text
#                       cell as the text
# Tools: Debian libreoffice-calc-nogui (soffice), gnumeric (ssconvert), R (Rscript), Debian
# python3-pandas (/usr/bin/python3).
# Run from the repository root: bash tests/reference/impexp_text_signs.sh
. "$(dirname "$0")/text_fixtures.sh" textsigns
rm -f lo_*.csv lo_*.txt gnumeric_*.csv r_*.csv r_*.txt pandas_*.csv

# The table as flat OpenDocument sheets with their number formats: counts and amounts, the counts
# alone, the counts beside shares.
PYTHONPATH="$here" /usr/bin/python3 - "$tmp" <<'PY'
import sys

from fods import cell, document, row, text

rows = [("A", 3414, 187.103, 0.25), ("B", 38035, 816.777, 12.5), ("C", 7, 3.5, -0.5),
        ("D", 999, 42.0, 1000.125), ("E", -4321, 12.5, 3.75), ("F", 250000, -45.25, -17.3),
        ("G", 12, 999.999, 0.05), ("H", 1000, 100.0, 250.5)]
styles = {"count": (0, True), "amount": (3, False), "share": (2, False)}
# Per table the columns after the names: name, index in rows, cell style.
tables = {"amounts": [("Count", 1, "count"), ("Amount", 2, "amount")],
          "counts": [("Count", 1, "count")],
          "shares": [("Count", 1, "count"), ("Share", 3, "share")]}
for k, cols in tables.items():
    body = row(text(n) for n in ["Name"] + [n for n, _, _ in cols])
    body += "".join(row([text(r[0])] + [cell(r[i], st) for _, i, st in cols]) for r in rows)
    open(f"{sys.argv[1]}/{k}.fods", "w").write(document("Signs", styles, body))
PY
# save <locale> <table> <delimiter code> <file>
save() {
  local L=$1 table=$2 code=$3 file=$4
  LC_ALL=$L.UTF-8 LANG=$L.UTF-8 soffice -env:UserInstallation=file://"$tmp"/profile_$L --headless \
    --convert-to "csv:Text - txt - csv (StarCalc):$code,34,76,1" --outdir "$tmp/$L-$table-$code" \
    "$tmp/$table.fods" >/dev/null 2>&1
  mv "$tmp/$L-$table-$code/$table.csv" "$file"
}
for loc in en de; do
  case $loc in en) L=en_US ;; de) L=de_DE ;; esac
  save $L amounts 9 lo_${loc}_tab.txt
  save $L amounts 59 lo_${loc}_semicolon.csv
  save $L amounts 44 lo_${loc}_comma.csv
done
save fr_FR counts 59 lo_fr_counts.csv
save sv_SE shares 59 lo_sv_shares.csv
save de_CH amounts 9 lo_ch_tab.txt

# gnumeric keeps the numbers' formats in its text export.
LC_ALL=en_US.UTF-8 soffice -env:UserInstallation=file://"$tmp"/profile_en_US --headless \
  --convert-to xlsx --outdir "$tmp/x" "$tmp/amounts.fods" >/dev/null 2>&1
ssconvert -T Gnumeric_stf:stf_assistant -O 'format=preserve separator=,' "$tmp/x/amounts.xlsx" \
  gnumeric_en.csv 2>/dev/null

Rscript - <<'R'
d <- data.frame(Name = c("A", "B", "C", "D", "E", "F", "G", "H"),
                Count = c(3414, 38035, 7, 999, -4321, 250000, 12, 1000),
                Amount = c(187.103, 816.777, 3.5, 42, 12.5, -45.25, 999.999, 100))
f <- data.frame(Name = d$Name, Count = format(d$Count, big.mark = ",", trim = TRUE, scientific = FALSE),
                Amount = format(d$Amount, nsmall = 3, trim = TRUE))
write.csv(f, "r_bigmark.csv", row.names = FALSE)
write.table(f, "r_bigmark.txt", sep = "\t", quote = FALSE, row.names = FALSE)
R

/usr/bin/python3 - <<'PY'
import io
import pandas as pd
amount = [1.234, 12.5, 2.0, 105.25, 3.5, 999.999, 42.0, 187.103]
pd.DataFrame({"label": ["ref", "1,2", "blank", "std 5", "ref", "redo", "std 10", "check"],
              "amount": amount}).to_csv("pandas_label.csv", float_format="%.3f", index=False)
pd.DataFrame({"pair": ["10,20", "1,2", "3,45", "7,8", "12,5", "2,25", "6,75", "9,1"],
              "amount": amount}).to_csv("pandas_pairs.csv", float_format="%.3f", index=False)

out = []
def put(name, frame, samples):
    out.append("\t".join([name, "V"] + [str(c) for c in frame.columns]))
    for i, row in enumerate(frame.itertuples(index=False)):
        vals = [v if isinstance(v, str) else "NA" if pd.isna(v) else repr(float(v)) for v in row]
        out.append("\t".join([name, "S", samples[i] if samples is not None else ""] + vals))
def space(f):
    t = open(f, encoding="utf-8").read()
    return "\u202f" if "\u202f" in t else "\u00a0"
def apostrophe(f):
    t = open(f, encoding="utf-8").read()
    return "\u2019" if "\u2019" in t else "'"
files = [("lo_en_tab.txt", "\t", ".", ","), ("lo_en_semicolon.csv", ";", ".", ","),
         ("lo_en_comma.csv", ",", ".", ","), ("lo_de_tab.txt", "\t", ",", "."),
         ("lo_de_semicolon.csv", ";", ",", "."), ("lo_de_comma.csv", ",", ",", "."),
         ("lo_fr_counts.csv", ";", ",", space("lo_fr_counts.csv")),
         ("lo_sv_shares.csv", ";", ",", space("lo_sv_shares.csv")),
         ("lo_ch_tab.txt", "\t", ".", apostrophe("lo_ch_tab.txt")),
         ("gnumeric_en.csv", ",", ".", ","), ("r_bigmark.csv", ",", ".", ","),
         ("r_bigmark.txt", "\t", ".", ",")]
for f, sep, decimal, thousands in files:
    # pandas does not read gnumeric's U+2212 MINUS SIGN as a minus: it is given '-'.
    text = open(f, encoding="utf-8").read().replace("\u2212", "-")
    t = pd.read_csv(io.StringIO(text), sep=sep, decimal=decimal, thousands=thousands, engine="python")
    put(f, t.drop(columns="Name"), list(t["Name"]))
for f in ["pandas_label.csv", "pandas_pairs.csv"]:
    put(f, pd.read_csv(f), None)
open("expected.txt", "w").write("\n".join(out) + "\n")
PY
