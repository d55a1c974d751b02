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
#   r_tab_blank_rownames.txt, r_tab_blank_rownames_quoted.txt
#                          R write.table(sep = "\t", col.names = NA) of row names with blanks
#                          ("Sample 1"), with quote = FALSE and with its default quotes
#   pandas_tab_blank_index.txt pandas to_csv(sep="\t") of a frame whose index holds blanks
#   lo_{de,fr,sv}_currency.txt LibreOffice (de_DE, fr_FR, sv_SE) saving a sheet with a currency
#                          column as tab-separated text as shown: 1.234,50 €, 1 234,50 € and
#                          1 234,50 kr (U+00A0 between the groups, a blank before the symbol)
#   lo_fr_semicolon_grouped.csv LibreOffice (fr_FR) saving headerless rows of a text, a count with
#                          groups (7 364, U+00A0) and a value with two decimals: s1;7 364;5,28
#   numpy_random_g{4,6,7}.txt numpy savetxt(fmt="%g") of random tables of mixed magnitudes, 4, 6
#                          and 7 columns, the first seed of each whose first row runs one way
#   r_two_titles.txt       two title lines (R writeLines) above R write.table(sep = "\t")
#   lo_two_titles.txt      LibreOffice (en_US) saving a sheet of two title rows above a table as
#                          tab-separated text: the titles padded with tabs
#   pandas_multiindex.csv, pandas_multiindex_named.csv, pandas_multiindex_levels.csv
#                          pandas to_csv of a frame with two levels of columns (element, unit): with
#                          its default index, with a named index (a third line "well,,,,"), with
#                          named levels ("element,...", "unit,...")
#   pandas_to_string_named.txt pandas to_string of a frame with a named index: the index name alone
#                          on the line below the names
#   lo_de_one_column.csv   LibreOffice (de_DE) saving one column with a name as CSV: every item
#                          quoted, the values for their decimal commas
#   expected.txt           per file, tab-separated: file, number of variables, first and last
#                          variable name, number of samples, first and last sample name ("" where
#                          the file has none; a line break in a name as a blank), the first and the
#                          last value (in the C locale); for the files after the first nine also
#                          the number of missing values
#   tables.txt             every cell of the files from r_tab_blank_rownames.txt on, as R or pandas
#                          reads them with their writer's settings (read.table, read.delim(skip),
#                          read_csv with sep, decimal, thousands, skiprows and header=[0, 1],
#                          loadtxt): "V" and the variable names, then per row "S", the sample name
#                          and the values ("NA" missing; a text as it stands: the currencies)
# Tools: R (Rscript), Debian python3-numpy and python3-pandas (/usr/bin/python3), Debian
# libreoffice-calc-nogui (soffice) and gnumeric (ssconvert).
# Run from the repository root: bash tests/reference/impexp_text_look.sh
. "$(dirname "$0")/text_fixtures.sh" textlook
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

# Shapes whose reading the text settles, or leaves to the user: blanks and currencies inside the
# items of tab files, grouped numbers beside decimal commas, headerless random tables, pandas'
# index names and column levels, title lines above a tab table, a one-column decimal-comma CSV.
: >tables.txt
Rscript - <<'R'
put <- function(file, m, rows = rownames(m), names = colnames(m)) {
  cat(file, ncol(m), names[1], names[ncol(m)], length(rows),
      if (length(rows)) rows[1] else "", if (length(rows)) rows[length(rows)] else "",
      format(m[1, 1], digits = 15), format(m[nrow(m), ncol(m)], digits = 15), sum(is.na(m)),
      sep = "\t", file = "expected.txt", append = TRUE)
  cat("\n", file = "expected.txt", append = TRUE)
  cat(paste(c(file, "V", names), collapse = "\t"), "\n", sep = "", file = "tables.txt", append = TRUE)
  for (i in seq_len(nrow(m)))
    cat(paste(c(file, "S", if (length(rows)) rows[i] else "",
                ifelse(is.na(m[i, ]), "NA", format(m[i, ], digits = 15, trim = TRUE))), collapse = "\t"),
        "\n", sep = "", file = "tables.txt", append = TRUE)
}
set.seed(41)
x <- matrix(round(rnorm(12 * 3, 5, 2), 2), 12, 3, dimnames = list(paste("Sample", 1:12), c("Ca", "Mg", "Na")))
write.table(x, "r_tab_blank_rownames.txt", sep = "\t", col.names = NA, quote = FALSE)
back <- as.matrix(read.table("r_tab_blank_rownames.txt", sep = "\t", header = TRUE, row.names = 1,
                             quote = "", check.names = FALSE))
put("r_tab_blank_rownames.txt", back)
write.table(x, "r_tab_blank_rownames_quoted.txt", sep = "\t", col.names = NA)
back <- as.matrix(read.table("r_tab_blank_rownames_quoted.txt", sep = "\t", header = TRUE, row.names = 1,
                             check.names = FALSE))
put("r_tab_blank_rownames_quoted.txt", back)

t2 <- data.frame(Sample = sprintf("S%02d", 1:15), A = round(runif(15, 0.1, 0.9), 3),
                 B = round(runif(15, 10, 40), 1), C = sample(100:999, 15))
writeLines(c("Absorbance of batch 7", "Measured 2024-03-12 by J. Smith"), "r_two_titles.txt")
suppressWarnings(write.table(t2, "r_two_titles.txt", sep = "\t", quote = FALSE, row.names = FALSE,
                             append = TRUE))
back <- read.delim("r_two_titles.txt", skip = 2, row.names = 1, check.names = FALSE)
put("r_two_titles.txt", as.matrix(back))
R

/usr/bin/python3 - "$tmp" <<'PY'
import sys
import numpy as np
import pandas as pd

tmp = sys.argv[1]
rng = np.random.default_rng(23)
frame = pd.DataFrame(np.round(rng.normal(5, 2, (12, 3)), 2), columns=["Ca", "Mg", "Na"],
                     index=[f"Sample {i}" for i in range(1, 13)])
frame.to_csv("pandas_tab_blank_index.txt", sep="\t")
named = frame.copy()
named.index = [f"S{i}" for i in range(1, 13)]
named.index.name = "sample"
with open("pandas_to_string_named.txt", "w") as f:
    f.write(named.to_string() + "\n")
units = pd.MultiIndex.from_tuples([("Ca", "mg/l"), ("Ca", "mmol/l"), ("Mg", "mg/l"), ("Mg", "mmol/l")])
multi = pd.DataFrame(np.round(rng.normal(5, 2, (8, 4)), 2), columns=units)
multi.to_csv("pandas_multiindex.csv")
multi.index = [f"W{i}" for i in range(1, 9)]
multi.index.name = "well"
multi.to_csv("pandas_multiindex_named.csv")
multi.index.name = None
multi.columns.names = ["element", "unit"]
multi.to_csv("pandas_multiindex_levels.csv")

# Random tables of mixed magnitudes in numpy's %g: of each width the first seed whose first row
# happens to run one way.
random_g = []
for ncol, delim in ((4, ","), (6, " "), (7, ",")):
    seed = 0
    while True:
        t = np.random.default_rng(seed).lognormal(0, 2.5, (10, ncol))
        d = np.diff(t[0])
        if (d > 0).all() or (d < 0).all():
            break
        seed += 1
    name = f"numpy_random_g{ncol}.txt"
    np.savetxt(name, t, fmt="%g", delimiter=delim)
    random_g.append((name, delim))

# Tables for LibreOffice as flat OpenDocument sheets with their number formats.
def fods(rows, styles=""):
    def cell(v):
        if v is None:
            return "<table:table-cell/>"
        if isinstance(v, tuple):
            value, style, kind = v
            cur = ' office:currency="%s"' % kind if kind else ""
            vt = "currency" if kind else "float"
            return (f'<table:table-cell table:style-name="{style}" office:value-type="{vt}"{cur} '
                    f'office:value="{value}"/>')
        if isinstance(v, (int, float)):
            return f'<table:table-cell office:value-type="float" office:value="{v}"/>'
        return f'<table:table-cell office:value-type="string"><text:p>{v}</text:p></table:table-cell>'
    body = "".join("<table:table-row>" + "".join(cell(v) for v in r) + "</table:table-row>\n" for r in rows)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"'
            ' xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"'
            ' xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"'
            ' xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"'
            ' xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0" office:version="1.2"'
            ' office:mimetype="application/vnd.oasis.opendocument.spreadsheet">\n'
            f"<office:automatic-styles>{styles}</office:automatic-styles>\n"
            '<office:body><office:spreadsheet><table:table table:name="T">\n'
            f"{body}</table:table></office:spreadsheet></office:body></office:document>\n")

prices = [1234.5, 17, -250.75, 89.9, 12045, 3.2, 560, 7.05]
counts = [3, 12, 1, 40, 2, 7, 15, 9]
for loc, cur, sym, lang, country in (("de", "EUR", "\u20ac", "de", "DE"), ("fr", "EUR", "\u20ac", "fr", "FR"),
                                     ("sv", "SEK", "kr", "sv", "SE")):
    style = (f'<number:currency-style style:name="C1" number:language="{lang}" number:country="{country}">'
             '<number:number number:decimal-places="2" number:min-integer-digits="1" number:grouping="true"/>'
             f'<number:text> </number:text><number:currency-symbol number:language="{lang}" '
             f'number:country="{country}">{sym}</number:currency-symbol></number:currency-style>'
             '<style:style style:name="ce1" style:family="table-cell" style:data-style-name="C1"/>')
    rows = [["Artikel", "Menge", "Preis"]] + [[f"A{i + 1}", c, (p, "ce1", cur)]
                                              for i, (c, p) in enumerate(zip(counts, prices))]
    open(f"{tmp}/currency_{loc}.fods", "w").write(fods(rows, style))
grouped = ('<number:number-style style:name="N1"><number:number number:decimal-places="0" '
           'number:min-integer-digits="1" number:grouping="true"/></number:number-style>'
           '<number:number-style style:name="N2"><number:number number:decimal-places="2" '
           'number:min-integer-digits="1"/></number:number-style>'
           '<style:style style:name="ce1" style:family="table-cell" style:data-style-name="N1"/>'
           '<style:style style:name="ce2" style:family="table-cell" style:data-style-name="N2"/>')
sg = [(7364, 5.28), (12045, 0.5), (980, 13.75), (1250330, 2.1), (46, 7.0), (3001, 0.05), (58210, 9.99),
      (5, 0.25)]
open(f"{tmp}/grouped.fods", "w").write(fods([[f"s{i + 1}", (c, "ce1", None), (v, "ce2", None)]
                                             for i, (c, v) in enumerate(sg)], grouped))
titles = [["Absorbance of batch 7"], ["Measured 2024-03-12 by J. Smith"], ["Sample", "A", "B", "C"]]
titles += [[f"S{i:02d}", round(0.05 + 0.1 * i, 3), round(1.5 * i + 0.2, 2), 100 + 7 * i] for i in range(1, 13)]
open(f"{tmp}/titles.fods", "w").write(fods(titles))
weights = [85.3, 61.5, 12.05, 70.5, 88.25, 64.1, 59.75, 90.2]
open(f"{tmp}/one_column.fods", "w").write(fods([["Gewicht"]] + [[w] for w in weights]))

def put(file, values, names, rows):
    v = np.asarray(values, dtype=object)
    def text(x):
        return "NA" if pd.isna(x) else (x if isinstance(x, str) else repr(float(x)))
    missing = int(sum(pd.isna(x) for x in v.ravel()))
    with open("expected.txt", "a") as f:
        f.write("\t".join([file, str(v.shape[1]), str(names[0]), str(names[-1]), str(len(rows)),
                           str(rows[0]) if len(rows) else "", str(rows[-1]) if len(rows) else "",
                           text(v[0, 0]), text(v[-1, -1]), str(missing)]) + "\n")
    with open("tables.txt", "a") as f:
        f.write("\t".join([file, "V"] + [str(n) for n in names]) + "\n")
        for i in range(v.shape[0]):
            f.write("\t".join([file, "S", str(rows[i]) if len(rows) else ""] + [text(x) for x in v[i]]) + "\n")

back = pd.read_csv("pandas_tab_blank_index.txt", sep="\t", index_col=0)
put("pandas_tab_blank_index.txt", back.to_numpy(), list(back.columns), list(back.index))
put("pandas_to_string_named.txt", named.to_numpy(), list(named.columns), list(named.index))
for file in ("pandas_multiindex.csv", "pandas_multiindex_named.csv", "pandas_multiindex_levels.csv"):
    back = pd.read_csv(file, header=[0, 1], index_col=0)
    put(file, back.to_numpy(), [c[1] for c in back.columns], [str(i) for i in back.index])
for name, delim in random_g:
    back = np.loadtxt(name, delimiter=None if delim == " " else delim)
    put(name, back, [""] * back.shape[1], [])
PY

for loc in de:de_DE fr:fr_FR sv:sv_SE; do
  l=${loc%%:*}; L=${loc#*:}
  LC_ALL=$L.UTF-8 LANG=$L.UTF-8 soffice -env:UserInstallation=file://"$tmp"/profile_$l --headless \
    --convert-to "txt:Text - txt - csv (StarCalc):9,,76,1" --outdir "$tmp/lo_$l" "$tmp/currency_$l.fods" \
    >/dev/null 2>&1
  mv "$tmp/lo_$l/currency_$l.txt" "lo_${l}_currency.txt"
done
LC_ALL=fr_FR.UTF-8 LANG=fr_FR.UTF-8 soffice -env:UserInstallation=file://"$tmp"/profile_fr --headless \
  --convert-to "csv:Text - txt - csv (StarCalc):59,34,76,1,,0,false" --outdir "$tmp/lo_grouped" \
  "$tmp/grouped.fods" >/dev/null 2>&1
mv "$tmp/lo_grouped/grouped.csv" lo_fr_semicolon_grouped.csv
LC_ALL=en_US.UTF-8 LANG=en_US.UTF-8 soffice -env:UserInstallation=file://"$tmp"/profile_en --headless \
  --convert-to "txt:Text - txt - csv (StarCalc):9,,76,1" --outdir "$tmp/lo_titles" "$tmp/titles.fods" \
  >/dev/null 2>&1
mv "$tmp/lo_titles/titles.txt" lo_two_titles.txt
LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 soffice -env:UserInstallation=file://"$tmp"/profile_de --headless \
  --convert-to "csv:Text - txt - csv (StarCalc):44,34,76,1" --outdir "$tmp/lo_one" "$tmp/one_column.fods" \
  >/dev/null 2>&1
mv "$tmp/lo_one/one_column.csv" lo_de_one_column.csv

# LibreOffice's files as pandas reads them with their writer's settings: the currencies are texts.
/usr/bin/python3 - <<'PY'
import numpy as np
import pandas as pd

def put(file, frame, rows=True):
    v = frame.to_numpy(dtype=object)
    def text(x):
        return "NA" if pd.isna(x) else (x if isinstance(x, str) else repr(float(x)))
    names = [str(c) for c in frame.columns]
    index = [str(i) for i in frame.index] if rows else []
    with open("expected.txt", "a") as f:
        f.write("\t".join([file, str(v.shape[1]), names[0], names[-1], str(len(index)),
                           index[0] if index else "", index[-1] if index else "",
                           text(v[0, 0]), text(v[-1, -1]), str(int(frame.isna().sum().sum()))]) + "\n")
    with open("tables.txt", "a") as f:
        f.write("\t".join([file, "V"] + names) + "\n")
        for i in range(v.shape[0]):
            f.write("\t".join([file, "S", index[i] if index else ""] + [text(x) for x in v[i]]) + "\n")

for loc, thousands in (("de", "."), ("fr", "\u00a0"), ("sv", "\u00a0")):
    file = f"lo_{loc}_currency.txt"
    put(file, pd.read_csv(file, sep="\t", index_col=0, decimal=",", thousands=thousands))
back = pd.read_csv("lo_fr_semicolon_grouped.csv", sep=";", header=None, index_col=0, decimal=",",
                   thousands="\u00a0", engine="python")
back.columns = ["", ""]
put("lo_fr_semicolon_grouped.csv", back)
put("lo_two_titles.txt", pd.read_csv("lo_two_titles.txt", sep="\t", skiprows=2, index_col=0))
put("lo_de_one_column.csv", pd.read_csv("lo_de_one_column.csv", decimal=","), rows=False)
PY
