#!/usr/bin/env bash
# Delimited text as real writers make it, for the import dialog's look at a file: what it must
# propose (delimiter, qualifier, the two name boxes) and what the import then gives.
#
# Writes tests/impexp/data/textlook/:
#   r_rownames.csv         R write.csv of 60 spectra: a "" corner, quoted wavelengths with a cut-out
#                          water band (...1348, 1350, 1450, 1452...), quoted row names "1".."60"
#   r_norownames.csv       the same with row.names = FALSE: quoted wavelengths above plain numbers
#   r_linebreak_names.csv  R write.csv of 40 samples whose quoted row names hold a line break
#   numpy_wavenumbers.csv  numpy savetxt(delimiter=",", header=..., comments=""): wavenumbers of an
#                          even 2 nm grid from 900 to 1700 nm (steps from 24.7 down to 6.9)
#   numpy_default.txt      numpy savetxt(header=...) with its defaults: blanks, "# " before the
#                          names, numbers as %.18e
#   numpy_headerless.csv   numpy savetxt(delimiter=",") of spectra without a header
#   lo_semicolon.csv       LibreOffice (German locale) saving R's write.csv2 of a table of wines:
#                          semicolons, decimal commas, quoted names
#   gnumeric.csv           gnumeric's ssconvert saving R's write.csv of the same table: plain names,
#                          quotes only around names with blanks or commas
#   r_headerless_plants.csv R write.table of plants without a header: names, then measurements
#                          whose first row rises by about one
#   r_table_{tab,comma,semicolon,space}_{numbers,texts}.*
#                          R write.table(quote = FALSE) of a table of elements: a names line one
#                          item short of every row; row names 1..12 (tab, space), years 1991..2002
#                          (comma, semicolon with dec = ","), or texts (blanks in them except
#                          under the space)
#   r_table_quoted.txt     R write.table with its defaults: blanks, quoted names, row names 1..12
#   r_airquality.csv       R write.csv(airquality): quoted row names, 44 NA among the numbers
#   r_characters.csv       R write.csv of character columns without row names: every item quoted
#   pandas_default_index.csv pandas to_csv of a frame of 4 unnamed columns: ",0,1,2,3" above rows
#                          that start with the index 0..n-1
#   pandas_nan.csv, pandas_na.csv pandas to_csv(index=False, na_rep="NaN" / "N/A") of a table
#                          of water samples with gaps
#   numpy_comments.txt     numpy savetxt with a header of three lines: two comment lines, then
#                          "# " and the wavelengths
#   sep_semicolon.csv      a "sep=;" line (written here: no Debian tool writes one) above R's
#                          write.csv2 of the wines
#   title_r.csv            a title line (R writeLines) above R write.table(sep = ",", col.names = NA)
#                          of 28 spectra
#   title_lo.csv           LibreOffice saving title_r.csv: the title padded with commas
#   de_paste.txt           LibreOffice (German locale) saving a headerless table as tab-separated
#                          text without quotes, as a copy from it pastes: G1<TAB>0,73<TAB>12,7
#   de_one_column.txt      the same of a single column of values with two decimals at most, as
#                          LibreOffice writes them: 85,3, 88,05, 61
#   expected.txt           per file, tab-separated: file, number of variables, first and last
#                          variable name, number of samples, first and last sample name ("" where
#                          the file has none; a line break in a name as a blank), the first and the
#                          last value (in the C locale); for the files after the first nine also
#                          the number of missing values
# Tools: R (Rscript), Debian python3-numpy and python3-pandas (/usr/bin/python3), Debian
# libreoffice-calc-nogui (soffice) and gnumeric (ssconvert).
# Run from the repository root: bash tests/reference/impexp_text_look.sh
set -eu
out="$(cd "$(dirname "$0")/../impexp/data" && pwd)/textlook"
mkdir -p "$out"
cd "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
: >expected.txt

Rscript - <<'R'
set.seed(11)
wl <- c(seq(1300, 1350, by = 2), seq(1450, 1650, by = 2))
spectra <- function(n) {
  t(sapply(1:n, function(i) round(0.4 + 0.1 * sin(wl / (40 + i)) + 0.02 * i / n + rnorm(length(wl), 0, 0.002), 5)))
}
expect <- function(file, vars, sams, first, last) {
  cat(file, length(vars), vars[1], vars[length(vars)], length(sams),
      if (length(sams)) sams[1] else "", if (length(sams)) sams[length(sams)] else "",
      first, last, sep = "\t", file = "expected.txt", append = TRUE)
  cat("\n", file = "expected.txt", append = TRUE)
}
x <- spectra(60)
colnames(x) <- wl
write.csv(x, "r_rownames.csv")
expect("r_rownames.csv", wl, 1:60, x[1, 1], x[60, length(wl)])
y <- x[1:40, ]
write.csv(y, "r_norownames.csv", row.names = FALSE)
expect("r_norownames.csv", wl, character(0), y[1, 1], y[40, length(wl)])

chem <- data.frame(matrix(round(rnorm(40 * 8, 10, 3), 3), 40, 8))
names(chem) <- c("Ash", "pH", "Acid", "Sugar", "Alcohol", "Colour", "Phenols", "Proline")
rownames(chem) <- paste0("Batch ", 1:40, "\nday ", (1:40) %% 7 + 1)
write.csv(chem, "r_linebreak_names.csv")
expect("r_linebreak_names.csv", names(chem), gsub("\n", " ", rownames(chem)), chem[1, 1], chem[40, 8])

wine <- data.frame(Wine = sprintf("Wein %02d", 1:40),
                   matrix(round(rnorm(40 * 12, 5, 2), 2), 40, 12))
names(wine)[-1] <- c("Alkohol", "\u00c4pfels\u00e4ure", "Asche", "Alkalit\u00e4t", "Magnesium", "Phenole",
                     "Flavonoide", "Nichtflavonoide", "Proanthocyane", "Farbe", "Farbton", "Prolin")
write.csv2(wine, file.path(Sys.getenv("TMPDIR", "/tmp"), "wine2.csv"), row.names = FALSE, fileEncoding = "UTF-8")
expect("lo_semicolon.csv", names(wine)[-1], wine$Wine, wine[1, 2], wine[40, 13])
wine$Wine <- sprintf("Vin %d, %s", 1:40, c("rouge", "blanc"))
write.csv(wine, file.path(Sys.getenv("TMPDIR", "/tmp"), "wine.csv"), row.names = FALSE, fileEncoding = "UTF-8")
expect("gnumeric.csv", names(wine)[-1], wine$Wine, wine[1, 2], wine[40, 13])

plants <- t(sapply(1:30, function(i) round(c(2.1, 3.0, 4.2, 5.1, 6.0) + rnorm(5, 0, 0.9), 1)))
plants[1, ] <- c(2.1, 3.0, 4.2, 5.1, 6.0)
rownames(plants) <- sprintf("P%02d", 1:30)
write.table(plants, "r_headerless_plants.csv", sep = ",", col.names = FALSE, quote = FALSE)
expect("r_headerless_plants.csv", rep("", 5), rownames(plants), plants[1, 1], plants[30, 5])
R
mv "${TMPDIR:-/tmp}/wine2.csv" "${TMPDIR:-/tmp}/wine.csv" "$tmp/"

/usr/bin/python3 - <<'PY'
import numpy as np

rng = np.random.default_rng(5)
nm = np.arange(900, 1701, 2)
wn = 1e7 / nm
x = 0.5 + 0.2 * np.sin(nm[None, :] / (50 + np.arange(20)[:, None])) + rng.normal(0, 0.003, (20, nm.size))
np.savetxt("numpy_wavenumbers.csv", x, fmt="%.6f", delimiter=",",
           header=",".join(f"{w:.4f}" for w in wn), comments="")
wl = np.r_[np.arange(1300, 1351, 2), np.arange(1450, 1651, 2)]
y = 0.3 + 0.1 * np.cos(wl[None, :] / (30 + np.arange(20)[:, None])) + rng.normal(0, 0.002, (20, wl.size))
np.savetxt("numpy_default.txt", y, header=" ".join(str(w) for w in wl))
z = y[:, ::-1] * 2
np.savetxt("numpy_headerless.csv", z, fmt="%.5f", delimiter=",")
with open("expected.txt", "a") as f:
    f.write("\t".join(["numpy_wavenumbers.csv", str(wn.size), f"{wn[0]:.4f}", f"{wn[-1]:.4f}", "0", "", "",
                       f"{x[0, 0]:.6f}", f"{x[-1, -1]:.6f}"]) + "\n")
    f.write("\t".join(["numpy_default.txt", str(wl.size), str(wl[0]), str(wl[-1]), "0", "", "",
                       f"{y[0, 0]:.18e}", f"{y[-1, -1]:.18e}"]) + "\n")
    f.write("\t".join(["numpy_headerless.csv", str(wl.size), "", "", "0", "", "",
                       f"{z[0, 0]:.5f}", f"{z[-1, -1]:.5f}"]) + "\n")
PY

# LibreOffice in a German locale reads the decimal commas as numbers and writes them back so.
LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 soffice -env:UserInstallation=file://"$tmp"/profile --headless \
  --infilter="CSV:59,34,76,1,,1031" --convert-to "csv:Text - txt - csv (StarCalc):59,34,76,1" \
  --outdir "$tmp/lo" "$tmp/wine2.csv" >/dev/null 2>&1
mv "$tmp/lo/wine2.csv" lo_semicolon.csv
ssconvert "$tmp/wine.csv" "$tmp/wine.gnumeric" 2>/dev/null
ssconvert "$tmp/wine.gnumeric" gnumeric.csv 2>/dev/null

# R's own write.table and write.csv forms; the expected rows as R reads the files back.
Rscript - <<'R'
expect <- function(file, x, rows = rownames(x), first = x[1, 1], last = x[nrow(x), ncol(x)]) {
  cat(file, ncol(x), colnames(x)[1], colnames(x)[ncol(x)], length(rows),
      if (length(rows)) rows[1] else "", if (length(rows)) rows[length(rows)] else "",
      format(first), format(last), sum(is.na(x)), sep = "\t", file = "expected.txt", append = TRUE)
  cat("\n", file = "expected.txt", append = TRUE)
}
set.seed(29)
el <- matrix(round(rnorm(12 * 5, 20, 6), 2), 12, 5, dimnames = list(NULL, c("Ca", "Mg", "Na", "K", "Fe")))
years <- el
rownames(years) <- 1991:2002
texts <- el
rownames(texts) <- sprintf("Well %s%d", rep(c("A", "B", "C"), each = 4), 1:4)
spaced <- el
rownames(spaced) <- sprintf("Well_%s%d", rep(c("A", "B", "C"), each = 4), 1:4)
back <- function(file, ...) as.matrix(read.table(file, header = TRUE, check.names = FALSE, ...))
write.table(el, "r_table_tab_numbers.txt", sep = "\t", quote = FALSE)
expect("r_table_tab_numbers.txt", back("r_table_tab_numbers.txt", sep = "\t"))
write.table(years, "r_table_comma_numbers.csv", sep = ",", quote = FALSE)
expect("r_table_comma_numbers.csv", back("r_table_comma_numbers.csv", sep = ","))
write.table(years, "r_table_semicolon_numbers.csv", sep = ";", dec = ",", quote = FALSE)
expect("r_table_semicolon_numbers.csv", back("r_table_semicolon_numbers.csv", sep = ";", dec = ","))
write.table(el, "r_table_space_numbers.txt", quote = FALSE)
expect("r_table_space_numbers.txt", back("r_table_space_numbers.txt"))
write.table(texts, "r_table_tab_texts.txt", sep = "\t", quote = FALSE)
expect("r_table_tab_texts.txt", back("r_table_tab_texts.txt", sep = "\t"))
write.table(texts, "r_table_comma_texts.csv", sep = ",", quote = FALSE)
expect("r_table_comma_texts.csv", back("r_table_comma_texts.csv", sep = ","))
write.table(texts, "r_table_semicolon_texts.csv", sep = ";", dec = ",", quote = FALSE)
expect("r_table_semicolon_texts.csv", back("r_table_semicolon_texts.csv", sep = ";", dec = ","))
write.table(spaced, "r_table_space_texts.txt", quote = FALSE)
expect("r_table_space_texts.txt", back("r_table_space_texts.txt"))
write.table(el, "r_table_quoted.txt")
expect("r_table_quoted.txt", back("r_table_quoted.txt"))

write.csv(airquality, "r_airquality.csv")
expect("r_airquality.csv", as.matrix(read.csv("r_airquality.csv", row.names = 1, check.names = FALSE)))

shapes <- data.frame(colour = sample(c("red", "green", "blue"), 15, TRUE),
                     size = sample(c("small", "medium", "large"), 15, TRUE),
                     shape = sample(c("round", "square", "oval", "star"), 15, TRUE))
write.csv(shapes, "r_characters.csv", row.names = FALSE)
b <- as.matrix(read.csv("r_characters.csv"))
expect("r_characters.csv", b, character(0))

wl <- seq(1100, 1300, by = 4)
sp <- t(sapply(1:28, function(i) round(0.3 + 0.2 * sin(wl / (60 + i)) + 0.01 * i, 5)))
dimnames(sp) <- list(sprintf("Spectrum %02d", 1:28), wl)
writeLines("Spectra of batch 7, measured 2024-03-12", "title_r.csv")
suppressWarnings(write.table(sp, "title_r.csv", sep = ",", col.names = NA, append = TRUE))
expect("title_r.csv", as.matrix(read.csv("title_r.csv", skip = 1, row.names = 1, check.names = FALSE)))
expect("title_lo.csv", as.matrix(read.csv("title_r.csv", skip = 1, row.names = 1, check.names = FALSE)))

wine <- data.frame(Wine = sprintf("Wein %02d", 1:20), Alkohol = round(rnorm(20, 12, 1), 2),
                   "S\u00e4ure" = round(rnorm(20, 6, 1), 2), check.names = FALSE)
write.csv2(wine, file.path(Sys.getenv("TMPDIR", "/tmp"), "sep_table.csv"), row.names = FALSE, fileEncoding = "UTF-8")
w <- as.matrix(wine[, -1])
rownames(w) <- wine$Wine
expect("sep_semicolon.csv", w)

g <- data.frame(name = sprintf("G%d", 1:15), a = round(runif(15, 0, 2), 2), b = round(runif(15, -20, 20), 1))
g$a[g$a == round(g$a)] <- g$a[g$a == round(g$a)] + 0.01
g$b[g$b == round(g$b)] <- g$b[g$b == round(g$b)] + 0.1
write.table(g, file.path(Sys.getenv("TMPDIR", "/tmp"), "de_paste.csv"), sep = ",", quote = FALSE,
            row.names = FALSE, col.names = FALSE)
gm <- as.matrix(g[, -1])
colnames(gm) <- c("", "")
expect("de_paste.txt", gm, g$name)
one <- data.frame(x = round(runif(20, 40, 95), 2))
write.table(one, file.path(Sys.getenv("TMPDIR", "/tmp"), "de_one_column.csv"), quote = FALSE,
            row.names = FALSE, col.names = FALSE)
om <- as.matrix(one)
colnames(om) <- ""
expect("de_one_column.txt", om, character(0))
R
{ printf 'sep=;\n'; cat "${TMPDIR:-/tmp}/sep_table.csv"; } >sep_semicolon.csv
mv "${TMPDIR:-/tmp}/sep_table.csv" "${TMPDIR:-/tmp}/de_paste.csv" "${TMPDIR:-/tmp}/de_one_column.csv" "$tmp/"

/usr/bin/python3 - <<'PY'
import numpy as np
import pandas as pd

rng = np.random.default_rng(17)
frame = pd.DataFrame(np.round(rng.normal(5, 2, (10, 4)), 2))
frame.to_csv("pandas_default_index.csv")
water = pd.DataFrame({"sample": [f"W{i:02d}" for i in range(1, 13)],
                      "ph": np.round(rng.normal(7.2, 0.3, 12), 2),
                      "conductivity": np.round(rng.normal(420, 60, 12), 1),
                      "nitrate": np.round(rng.normal(12, 4, 12), 2)})
water.loc[[1, 6], "ph"] = np.nan
water.loc[[3], "conductivity"] = np.nan
water.loc[[0, 7, 10], "nitrate"] = np.nan
water.to_csv("pandas_nan.csv", index=False, na_rep="NaN")
water.to_csv("pandas_na.csv", index=False, na_rep="N/A")
wl = np.arange(1300, 1352, 4)
y = np.round(0.3 + 0.1 * np.cos(wl[None, :] / (30 + np.arange(15)[:, None])), 5)
np.savetxt("numpy_comments.txt", y, fmt="%.5f",
           header="Spectra of batch 7\nInstrument: NIR-2, 4 nm\n" + " ".join(str(w) for w in wl))

def row(file, values, names, rows, missing):
    v = values.to_numpy() if hasattr(values, "to_numpy") else values
    return "\t".join([file, str(v.shape[1]), str(names[0]), str(names[-1]), str(len(rows)),
                      str(rows[0]) if len(rows) else "", str(rows[-1]) if len(rows) else "",
                      repr(float(v[0, 0])), repr(float(v[-1, -1])), str(missing)]) + "\n"

with open("expected.txt", "a") as f:
    back = pd.read_csv("pandas_default_index.csv", index_col=0)
    f.write(row("pandas_default_index.csv", back, list(back.columns), list(back.index), 0))
    for file in ("pandas_nan.csv", "pandas_na.csv"):
        back = pd.read_csv(file, index_col=0)
        f.write(row(file, back, list(back.columns), list(back.index), int(back.isna().sum().sum())))
    f.write(row("numpy_comments.txt", np.loadtxt("numpy_comments.txt"), list(wl), [], 0))
PY

LC_ALL=en_US.UTF-8 LANG=en_US.UTF-8 soffice -env:UserInstallation=file://"$tmp"/profile --headless \
  --infilter="CSV:44,34,76,1,,1033" --convert-to "csv:Text - txt - csv (StarCalc):44,34,76,1" \
  --outdir "$tmp/lo" title_r.csv >/dev/null 2>&1
mv "$tmp/lo/title_r.csv" title_lo.csv
for f in de_paste de_one_column; do
  LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 soffice -env:UserInstallation=file://"$tmp"/profile --headless \
    --infilter="CSV:44,34,76,1,,1033" --convert-to "txt:Text - txt - csv (StarCalc):9,,76,1" \
    --outdir "$tmp/lo" "$tmp/$f.csv" >/dev/null 2>&1
  mv "$tmp/lo/$f.txt" "$f.txt"
done
