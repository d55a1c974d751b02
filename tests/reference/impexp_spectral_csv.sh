#!/usr/bin/env bash
# Spectra exported as delimited text the usual way: a corner label, the wavelengths as the names
# row, one sample per line. R (Rscript) writes spectral_r.csv with write.csv (every text and the
# header quoted) and spectral_expected.txt (the wavelengths, then each sample's name and values);
# LibreOffice (Debian libreoffice-calc-nogui, soffice) reads it and saves spectral_libreoffice.csv
# with semicolons, the numbers of the header unquoted and one value in exponent form.
# Run from the repository root: bash tests/reference/impexp_spectral_csv.sh
set -eu
cd "$(dirname "$0")/../impexp/data"
Rscript -e '
wl <- seq(1100, 1196, by = 4)
x <- t(sapply(1:6, function(i) round(0.01 * sin(wl / (30 + 7 * i)) * i - 0.0075 + 0.0004 * i, 5)))
colnames(x) <- wl
d <- data.frame(Sample = paste0("Sp", 1:6), x, check.names = FALSE)
write.csv(d, "spectral_r.csv", row.names = FALSE)
f <- file("spectral_expected.txt", "w")
writeLines(paste(wl, collapse = "\t"), f)
for (i in 1:6) writeLines(paste(c(d$Sample[i], format(x[i, ], digits = 15, trim = TRUE)), collapse = "\t"), f)
close(f)
'
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
soffice -env:UserInstallation=file://"$tmp"/profile --headless --infilter="CSV:44,34,76,1" \
    --convert-to "csv:Text - txt - csv (StarCalc):59,34,76,1" --outdir "$tmp" spectral_r.csv >/dev/null
mv "$tmp"/spectral_r.csv spectral_libreoffice.csv
