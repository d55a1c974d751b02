#!/usr/bin/env bash
# Numbers in delimited text as real writers make them, for the import's reading of numbers:
# decimal signs and grouped integers of spreadsheets in three locales, the minus sign U+2212,
# infinities, Fortran's fixed-width fields and D exponents, and a blank field in a fixed-width table.
#
# Writes tests/impexp/data/textnumbers/:
#   lo_{de,fr,en}_{semicolon,comma}.csv, lo_{de,fr,en}_tab.txt
#                          LibreOffice Calc (soffice in the de_DE, fr_FR and en_US locales) saving
#                          one table as CSV with the field delimiter ';', ',' and tab, "save cell
#                          contents as shown": a count formatted with thousands separators (#,##0),
#                          a share with 2 decimals, an amount with 3 decimals and thousands
#                          separators. de_DE writes 1.234 and -1.234,500, fr_FR 1 234 and
#                          -1 234,500 (U+00A0 between the groups), en_US 1,234 and -1,234.500;
#                          under the comma delimiter, items holding a comma are quoted
#                          ("0,25", "1,234"). R's read.csv2 keeps the de_DE count and amount as
#                          texts ("1.234", "-1.234,500"); pandas' read_csv with decimal and
#                          thousands (engine "python" for U+00A0) reads them as 1234 and -1234.5,
#                          and so do we, deciding the decimal sign from the items that settle it.
#   gnumeric_minus.txt     gnumeric's ssconvert "Text (configurable)" export with format=preserve:
#                          negative numbers with U+2212 MINUS SIGN, also in exponents (−1E−07)
#   r_inf.csv              R write.csv of log(0), 1/0 and ordinary numbers: Inf and -Inf
#   pandas_inf.csv         pandas to_csv of inf and -inf with its default index
#   fortran_f83.txt        gfortran FORMAT(3F8.3): fields that touch (12.500-123.456, -45.1251234.567)
#   fortran_d.txt          gfortran FORMAT(3D14.5): D exponents (0.15000D+01)
#   r_fixed_blank.txt      R formatC of each column to a fixed width with names above, a missing
#                          value written as blanks (a blank field), as write.fwf writes it
#   expected.txt           per file, tab-separated: "V", then the variable names (none for a file
#                          without them); then per row "S", the sample name ("" where the file has
#                          none) and the values as the reference reads them (pandas read_csv,
#                          R read.fwf; "NA" for a missing value, infinities as "inf"); U+2212 is
#                          read by pandas after replacing it with '-', which pandas does not read
#                          as a minus itself
# Tools: Debian libreoffice-calc-nogui (soffice), gnumeric (ssconvert), R (Rscript), Debian
# python3-pandas (/usr/bin/python3), gfortran.
# Run from the repository root: bash tests/reference/impexp_text_numbers.sh
. "$(dirname "$0")/text_fixtures.sh" textnumbers
rm -f lo_*.csv lo_*.txt

# One table as a flat OpenDocument sheet with its number formats.
PYTHONPATH="$here" /usr/bin/python3 - "$tmp/table.fods" <<'PY'
import sys

from fods import cell, document, row, text

rows = [("A", 1234, 0.25, -1234.5), ("B", 56789, 12.5, 3.14159), ("C", 7, -0.5, 1234567.25),
        ("D", -4321, 1000.125, 0.001), ("E", 999, 3.75, 42.0), ("F", 1000000, -17.3, -0.125),
        ("G", 12, 0.05, 98765.4321), ("H", -987654, 250.5, 7.5)]
styles = {"count": (0, True), "share": (2, False), "amount": (3, True)}
body = row(text(t) for t in ("Name", "Count", "Share", "Amount"))
body += "".join(row([text(n), cell(a, "count"), cell(b, "share"), cell(c, "amount")]) for n, a, b, c in rows)
open(sys.argv[1], "w").write(document("Numbers", styles, body))
PY
for loc in de fr en; do
  case $loc in de) L=de_DE ;; fr) L=fr_FR ;; en) L=en_US ;; esac
  for d in semicolon:59:csv comma:44:csv tab:9:txt; do
    name=${d%%:*}; rest=${d#*:}; code=${rest%%:*}; ext=${rest#*:}
    LC_ALL=$L.UTF-8 LANG=$L.UTF-8 soffice -env:UserInstallation=file://"$tmp"/profile_$L --headless \
      --convert-to "csv:Text - txt - csv (StarCalc):$code,34,76,1" --outdir "$tmp/lo_${loc}_$name" \
      "$tmp/table.fods" >/dev/null 2>&1
    mv "$tmp/lo_${loc}_$name/table.csv" "lo_${loc}_$name.$ext"
  done
done

# gnumeric's text export with the numbers' format kept writes U+2212.
printf 'Sample,x,y,z\nS1,-1.5,2,-0.001\nS2,-1234.5,-0.25,1e-07\nS3,0.001,-1e-07,-42\n' >"$tmp/minus.csv"
ssconvert "$tmp/minus.csv" "$tmp/minus.gnumeric" 2>/dev/null
ssconvert -T Gnumeric_stf:stf_assistant -O 'format=preserve separator=,' "$tmp/minus.gnumeric" \
  gnumeric_minus.txt 2>/dev/null

Rscript - <<'R'
x <- data.frame(dose = c(0, 1, 10, 100), response = c(2.5, 3.1, 4.8, 6.2))
x$logdose <- log(x$dose)
x$ratio <- x$response / c(0, 1, 2, 0)
write.csv(x, "r_inf.csv", row.names = FALSE)

# A fixed-width table: each column formatted to its width, a missing value as blanks.
d <- data.frame(Sample = c("A1", "A2", "B1", "B2", "C1", "C2"),
                Height = c(1.62, 1.80, 1.75, 1.58, 1.91, 1.70),
                Weight = c(58.5, 81.0, NA, 49.2, 90.3, 66.0),
                Age = c(34, 41, 29, NA, 52, 38))
fmt <- function(x, w, digits) ifelse(is.na(x), strrep(" ", w), formatC(x, width = w, format = "f", digits = digits))
lines <- paste0(formatC(d$Sample, width = -6), fmt(d$Height, 8, 2), fmt(d$Weight, 8, 1), fmt(d$Age, 5, 0))
header <- paste0(strrep(" ", 6), formatC("Height", width = 8), formatC("Weight", width = 8), formatC("Age", width = 5))
writeLines(c(header, lines), "r_fixed_blank.txt")
R

fortran fw <<'F90'
program fw
  implicit none
  real :: a(3, 6)
  double precision :: d(3, 3)
  integer :: i
  a = reshape([1.5, 23.456, -0.5, 12.5, -123.456, 3.0, -45.125, 1234.567, 7.25, &
               0.0, -99.999, 100.5, 2.25, 4.5, -999.5, 8.0, 9.5, -10.75], [3, 6])
  open (10, file='fortran_f83.txt', status='replace')
  do i = 1, 6
    write (10, '(3F8.3)') a(:, i)
  end do
  close (10)
  d = reshape([1.5d0, -2.5d-3, 1234.5d10, -0.125d0, 6.02214076d23, 1d-30, 42d0, -7.5d0, 0d0], [3, 3])
  open (11, file='fortran_d.txt', status='replace')
  do i = 1, 3
    write (11, '(3D14.5)') d(:, i)
  end do
  close (11)
end program
F90

/usr/bin/python3 - <<'PY'
import io
import numpy as np
import pandas as pd

df = pd.DataFrame({"a": [1.5, np.inf, -2.0], "b": [-np.inf, 0.25, 3.0], "c": [7, 8, 9]})
df.to_csv("pandas_inf.csv")

out = []
def put(name, frame, samples=None, names=True):
    out.append("\t".join([name, "V"] + ([str(c) for c in frame.columns] if names else [])))
    for i, row in enumerate(frame.itertuples(index=False)):
        vals = ["NA" if pd.isna(v) else repr(float(v)) for v in row]
        out.append("\t".join([name, "S", samples[i] if samples is not None else ""] + vals))

for loc, thousands, decimal in [("de", ".", ","), ("fr", "\u00a0", ","), ("en", ",", ".")]:
    for kind, sep, ext in [("semicolon", ";", "csv"), ("comma", ",", "csv"), ("tab", "\t", "txt")]:
        f = f"lo_{loc}_{kind}.{ext}"
        t = pd.read_csv(f, sep=sep, decimal=decimal, thousands=thousands, engine="python")
        put(f, t[["Count", "Share", "Amount"]], list(t["Name"]))
text = open("gnumeric_minus.txt", encoding="utf-8").read().replace("\u2212", "-")
t = pd.read_csv(io.StringIO(text))
put("gnumeric_minus.txt", t[["x", "y", "z"]], list(t["Sample"]))
t = pd.read_csv("r_inf.csv")
put("r_inf.csv", t)
t = pd.read_csv("pandas_inf.csv", index_col=0)
put("pandas_inf.csv", t, [str(i) for i in t.index])
t = pd.read_fwf("fortran_f83.txt", widths=[8, 8, 8], header=None)
put("fortran_f83.txt", t, names=False)
t = pd.read_csv("fortran_d.txt", sep=r"\s+", header=None).apply(lambda c: c.str.replace("D", "E").astype(float))
put("fortran_d.txt", t, names=False)
open("expected.txt", "w").write("\n".join(out) + "\n")
PY
# R's read.fwf reads the fixed-width table with its blank fields as missing values.
Rscript - <<'R'
t <- read.fwf("r_fixed_blank.txt", widths = c(6, 8, 8, 5), skip = 1, strip.white = TRUE,
              col.names = c("Sample", "Height", "Weight", "Age"))
cat(paste(c("r_fixed_blank.txt", "V", names(t)[-1]), collapse = "\t"), "\n", sep = "", file = "expected.txt", append = TRUE)
for (i in seq_len(nrow(t))) {
  v <- sapply(t[i, -1], function(x) if (is.na(x)) "NA" else sprintf("%.17g", x))
  cat(paste(c("r_fixed_blank.txt", "S", t$Sample[i], v), collapse = "\t"), "\n", sep = "", file = "expected.txt", append = TRUE)
}
R
