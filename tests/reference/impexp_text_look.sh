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
#   expected.txt           per file, tab-separated: file, number of variables, first and last
#                          variable name, number of samples, first and last sample name ("" where
#                          the file has none; a line break in a name as a blank), the first and the
#                          last value (in the C locale)
# Tools: R (Rscript), Debian python3-numpy (/usr/bin/python3), Debian libreoffice-calc-nogui
# (soffice) and gnumeric (ssconvert).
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
