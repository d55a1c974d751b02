#!/usr/bin/env bash
# Delimited text with a line wider than the table's other lines, or a tab inside a field, as real
# writers make it and a user edits it: the yardstick of the width the text import gives the table.
#
# Writes tests/impexp/data/textlines/:
#   r_typed_comma.csv      R write.csv of 12 water samples (row names, a "" corner, 4 measurements);
#                          then the value 0.48186 of sample W07 typed over as a decimal-comma user
#                          types it, 0,48186 (sed): that line holds one item more than the others
#   lo_de_remark.csv       LibreOffice (de_DE) saving by semicolons a sheet of 12 samples with
#                          decimal commas and a remark "nachgemessen" in a sixth cell of one row
#                          (LibreOffice ends every other row with an empty sixth field)
#   lo_de_typed_points.csv LibreOffice (de_DE) saving by semicolons a sheet of 12 samples of General
#                          values with decimal commas, in which four values were typed with a point
#                          (13.75, 6.95, 18.65, 415.5: each in a column of its own, kept by the sheet
#                          as a text) and a remark "nachgemessen" in the cell after the last column
#                          of one row: the box after the import names four columns in doubt and the
#                          wider line
#   lo_de_tab_in_text.csv  LibreOffice (de_DE) saving by semicolons a sheet whose notes hold a tab
#                          in one cell (written as it is, unquoted)
#   pd_tab_in_text.csv     pandas to_csv of a frame whose notes hold a tab in one text (unquoted)
#   pd_tab_tie.csv         the same of two rows, one note holding two tabs
#   tables.txt             per file the table its writer held: "file\tV\tnames..." and per row
#                          "file\tS\tsample name\tcells..." (numbers by R's format(digits = 15) or
#                          Python's repr, texts as they are with a tab written as \t); the row that
#                          the user edited is left out
#   expected.txt           per file and wider line: "file\tline\tthe line's extra items", the line
#                          counted from 1 in the file (grep -n)
# Tools: R (Rscript), Debian libreoffice-calc-nogui (soffice, de_DE locale), Debian python3-pandas
# (/usr/bin/python3).
# Run from the repository root: bash tests/reference/impexp_text_lines.sh
. "$(dirname "$0")/text_fixtures.sh" textlines
rm -f ./*.csv tables.txt expected.txt

Rscript - <<'R'
set.seed(5)
w <- data.frame(ph = round(rnorm(12, 7.2, 0.3), 2), nitrate = round(rnorm(12, 12, 4), 2),
                turbidity = round(runif(12, 0.1, 0.9), 5), temp = round(rnorm(12, 18, 1.5), 1),
                row.names = sprintf("W%02d", 1:12))
w["W07", "turbidity"] <- 0.48186
write.csv(w, "r_typed_comma.csv")
kept <- w[rownames(w) != "W07", ]
cat(paste(c("r_typed_comma.csv", "V", names(kept)), collapse = "\t"), "\n", sep = "", file = "tables.txt")
for (i in seq_len(nrow(kept)))
  cat(paste(c("r_typed_comma.csv", "S", rownames(kept)[i], vapply(unlist(kept[i, ]), format, "", digits = 15)),
            collapse = "\t"), "\n", sep = "", file = "tables.txt", append = TRUE)
R
sed -i 's/,0\.48186,/,0,48186,/' r_typed_comma.csv
grep -n '0,48186' r_typed_comma.csv | awk -F'[:,]' '{print "r_typed_comma.csv\t" $1 "\t" $NF}' >>expected.txt

PYTHONPATH="$here" /usr/bin/python3 - "$tmp" <<'PY'
import sys

import numpy as np
import pandas as pd
from fods import cell, document, row, text

tmp = sys.argv[1]
rng = np.random.default_rng(23)
names = ("Probe", "pH", "Leitf", "Nitrat", "Temp")
rows = [(f"P{i:02d}", round(rng.normal(7.2, 0.3), 2), round(rng.normal(420, 60), 1),
         round(rng.normal(12, 4), 2), round(rng.normal(18, 1.5), 1)) for i in range(1, 13)]
body = row(text(t) for t in names)
for i, r in enumerate(rows):
    cells = [text(r[0])] + [cell(v) for v in r[1:]]
    if i == 6:
        cells.append(text("nachgemessen"))
    body += row(cells)
open(f"{tmp}/lo_de_remark.fods", "w").write(document("Messung", {}, body))

# Values typed with a point into a German sheet stay texts there (13.75 is no number and no date).
typed_names = ("Probe", "Masse", "Dichte", "pH", "Temp", "Leitf")
typed = [(f"P{i:02d}", round(rng.normal(12, 1.5), 3), round(rng.normal(0.98, 0.005), 4),
          round(rng.normal(7.1, 0.2), 2), round(rng.normal(18.5, 0.6), 1), round(rng.normal(420, 8), 2))
         for i in range(1, 13)]
points = {(1, 1): "13.75", (4, 3): "6.95", (8, 4): "18.65", (3, 5): "415.5"}
typed = [tuple(points.get((i, j), v) for j, v in enumerate(r)) for i, r in enumerate(typed)]
body = row(text(t) for t in typed_names)
for i, r in enumerate(typed):
    cells = [text(r[0])] + [text(v) if isinstance(v, str) else cell(v) for v in r[1:]]
    if i == 6:
        cells.append(text("nachgemessen"))
    body += row(cells)
open(f"{tmp}/lo_de_typed_points.fods", "w").write(document("Messung", {}, body))

notes = [("S1", "Charge\t2", 1.5), ("S2", "Charge 3", 2.25), ("S3", "ohne", 3.0), ("S4", "Charge 4", 0.75)]
# The tab as the cell's value: LibreOffice reads the paragraph's <text:tab/> as nothing.
tab = '<table:table-cell office:value-type="string" office:string-value="{}"><text:p>{}</text:p></table:table-cell>'
body = row(text(t) for t in ("Name", "Notiz", "Wert"))
for n, note, v in notes:
    body += row([text(n), tab.format(note.replace("\t", "&#9;"), note.replace("\t", "<text:tab/>")), cell(v)])
open(f"{tmp}/lo_de_tab_in_text.fods", "w").write(document("Notizen", {}, body))

frame = pd.DataFrame({"note": ["batch\t2", "batch 3", "none", "batch 4"], "value": [1.5, 2.25, 3.0, 0.75]},
                     index=["S1", "S2", "S3", "S4"])
frame.to_csv("pd_tab_in_text.csv")
# Two rows, one note with two tabs: its line two items wider by the tabs, a tie of widths.
tie = pd.DataFrame({"note": ["lot\t7\tb", "lot 8"], "mass": [12.5, 13.1], "density": [0.98, 1.02]},
                   index=["S1", "S2"])
tie.to_csv("pd_tab_tie.csv")

with open("tables.txt", "a") as f:
    def put(file, names, rows):
        f.write("\t".join([file, "V", *names]) + "\n")
        for r in rows:
            cells = [c.replace("\t", "\\t") if isinstance(c, str) else repr(float(c)) for c in r[1:]]
            f.write("\t".join([file, "S", r[0], *cells]) + "\n")
    put("lo_de_remark.csv", names[1:], rows)
    put("lo_de_typed_points.csv", typed_names[1:], typed)
    put("lo_de_tab_in_text.csv", ("Notiz", "Wert"), notes)
    put("pd_tab_in_text.csv", list(frame.columns), [(i, *frame.loc[i]) for i in frame.index])
    put("pd_tab_tie.csv", list(tie.columns), [(i, *tie.loc[i]) for i in tie.index])
PY

for f in lo_de_remark lo_de_typed_points lo_de_tab_in_text; do
  LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 soffice -env:UserInstallation=file://"$tmp"/profile --headless \
    --convert-to "csv:Text - txt - csv (StarCalc):59,34,76,1,,0,false" --outdir "$tmp/lo" "$tmp/$f.fods" \
    >/dev/null 2>&1
  mv "$tmp/lo/$f.csv" "$f.csv"
done
for f in lo_de_remark lo_de_typed_points; do
  grep -n 'nachgemessen' $f.csv | awk -F'[:;]' -v f=$f.csv '{print f "\t" $1 "\t" $NF}' >>expected.txt
done
