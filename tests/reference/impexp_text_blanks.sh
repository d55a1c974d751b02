#!/usr/bin/env bash
# Blank-separated and fixed-width tables as real writers make them, for the import's reading of
# blanks: where splitting at runs of blanks would move values into other columns.
#
# Writes tests/impexp/data/textnumbers/:
#   r_sep_blank.txt        R write.table(x, sep = " ", na = ""): quoted names, a missing value as an
#                          empty field between two single blanks (and at a line's start or end)
#   r_format_{a,b,c}.txt   R write.table(format(df, justify = "left"), quote = FALSE): the names line
#                          single-spaced above rows aligned in columns, an empty code (a character
#                          column, padded to its width) as a blank field, missing numbers as "NA"
#   r_format_unpadded.txt  R write.table(format(df, na.encode = FALSE), quote = FALSE, na = ""): a
#                          missing code written as nothing, so that the rows no longer line up
#                          (the import asks, naming the lines)
#   r_wide_corner.txt      R formatC of each column to a fixed width below a names line whose corner
#                          name is wider than the sample names, missing values as blanks
#   r_fixed_s120.txt       R formatC: sample names S1 to S120 left-aligned in their column (S100 and
#                          on wider than the names of the first lines), missing values as blanks
#   fortran_touch.txt      gfortran FORMAT(3F10.3) without a header: the first row's fields touch
#                          (-15.000-12456.450), a later value too wide for its field is written as
#                          asterisks (**********)
#   expected_blanks.txt    per file, tab-separated as expected.txt: "V" and the variable names (none
#                          for a file without them); per row "S", the sample name ("" where the file
#                          has none) and the values as R's read.table (sep = " ", na.strings = ""),
#                          R's read.fwf or pandas' read_fwf read them given the true widths ("NA"
#                          for a missing value or the asterisks of an overflow)
# Tools: R (Rscript), gfortran, Debian python3-pandas (/usr/bin/python3).
# Run from the repository root: bash tests/reference/impexp_text_blanks.sh
. "$(dirname "$0")/text_fixtures.sh" textnumbers

Rscript - <<'R'
put <- function(file, t, samples = NULL, names = TRUE) {
  cat(paste(c(file, "V", if (names) colnames(t)), collapse = "\t"), "\n", sep = "",
      file = "expected_blanks.txt", append = TRUE)
  for (i in seq_len(nrow(t))) {
    v <- sapply(t[i, ], function(x) if (is.na(x)) "NA" else sprintf("%.17g", as.numeric(x)))
    s <- if (is.null(samples)) "" else samples[i]
    cat(paste(c(file, "S", s, v), collapse = "\t"), "\n", sep = "", file = "expected_blanks.txt", append = TRUE)
  }
}
unlink("expected_blanks.txt")

x <- data.frame(dose = c(0.5, NA, 2, 4, 8, 16), response = c(2.5, 3.1, NA, 6.25, 7, NA),
                weight = c(NA, 70.5, 81, 64.25, 90, 55.5))
rownames(x) <- c("A1", "A2", "B1", "B2", "C1", "C2")
write.table(x, "r_sep_blank.txt", sep = " ", na = "")
t <- read.table("r_sep_blank.txt", sep = " ", na.strings = "", header = TRUE)
put("r_sep_blank.txt", t, rownames(t))

frames <- list(
  a = data.frame(dose = c(0.5, 1, NA, 2, 4, 8), code = c("1", "", "3", "2", "", "1"),
                 resp = c(12.25, NA, 3.5, 100.75, 7, NA), n = c(10L, NA, 200L, 35L, 4L, NA),
                 stringsAsFactors = FALSE),
  b = data.frame(site = c("2", "", "1", "3", "", "2", "1"), temp = c(21.5, 19.25, NA, 22, 18.5, 20, 23.75),
                 ph = c(7.1, 6.85, 7.4, NA, 7, 6.9, 7.25), stringsAsFactors = FALSE),
  c = data.frame(t = c(0, 15, 30, 45, 60, 75, 90, 105, 120),
                 a = c(0.12, 0.25, NA, 0.61, 0.8, 0.97, 1.1, NA, 1.42),
                 flag = c("0", "1", "1", "", "0", "", "1", "0", ""),
                 b = c(1.5, NA, 2.25, 3, 3.75, 4.5, NA, 6, 6.75), stringsAsFactors = FALSE))
for (k in names(frames)) {
  d <- frames[[k]]
  f <- paste0("r_format_", k, ".txt")
  fd <- format(d, justify = "left")
  write.table(fd, f, quote = FALSE)
  # The true widths: the row names, then each formatted column after its blank.
  w <- c(max(nchar(rownames(d))), sapply(fd, function(col) 1 + max(nchar(col))))
  t <- read.fwf(f, widths = w, skip = 1, strip.white = TRUE, na.strings = c("NA", ""),
                col.names = c("row", names(d)), colClasses = "character")
  put(f, t[, -1], t$row)
}

write.table(format(frames$a, na.encode = FALSE), "r_format_unpadded.txt", quote = FALSE, na = "")

fmt <- function(x, w, digits) ifelse(is.na(x), strrep(" ", w), formatC(x, width = w, format = "f", digits = digits))
d <- data.frame(Sample = c("A1", "A2", "B1", "B2", "C1", "C2", "D1"),
                Height = c(1.62, 1.80, 1.75, NA, 1.91, 1.70, 1.66),
                Weight = c(58.5, 81.0, NA, 49.2, 90.3, 66.0, 71.4),
                Age = c(34, NA, 29, 45, 52, 38, NA))
header <- paste0(formatC("SampleCode", width = -10), formatC("Height", width = 9), formatC("Weight", width = 9),
                 formatC("Age", width = 6))
lines <- paste0(formatC(d$Sample, width = -10), fmt(d$Height, 9, 2), fmt(d$Weight, 9, 1), fmt(d$Age, 6, 0))
writeLines(c(header, lines), "r_wide_corner.txt")
t <- read.fwf("r_wide_corner.txt", widths = c(10, 9, 9, 6), skip = 1, strip.white = TRUE,
              col.names = c("SampleCode", "Height", "Weight", "Age"))
put("r_wide_corner.txt", t[, -1], t$SampleCode)

n <- 120
s <- data.frame(Sample = paste0("S", seq_len(n)), x = round(sin(seq_len(n)) * 100, 2),
                y = round(cos(seq_len(n)) * 10, 3))
s$x[c(7, 64, 101)] <- NA
s$y[c(12, 100, 118)] <- NA
header <- paste0(strrep(" ", 5), formatC("x", width = 9), formatC("y", width = 9))
lines <- paste0(formatC(s$Sample, width = -5), fmt(s$x, 9, 2), fmt(s$y, 9, 3))
writeLines(c(header, lines), "r_fixed_s120.txt")
t <- read.fwf("r_fixed_s120.txt", widths = c(5, 9, 9), skip = 1, strip.white = TRUE,
              col.names = c("Sample", "x", "y"))
put("r_fixed_s120.txt", t[, -1], t$Sample)
R

fortran touch <<'F90'
program touch
  implicit none
  real :: a(3, 6)
  integer :: i
  a = reshape([-15.0, -12456.45, 3.0, 1.5, 23.456, 0.5, 12.5, -23.456, 3.0, &
               -7.25, 1.0e8, 100.5, 2.25, 4.5, -999.5, 8.0, 9.5, -10.75], [3, 6])
  open (10, file='fortran_touch.txt', status='replace')
  do i = 1, 6
    write (10, '(3F10.3)') a(:, i)
  end do
  close (10)
end program
F90

/usr/bin/python3 - <<'PY'
import pandas as pd
t = pd.read_fwf("fortran_touch.txt", widths=[10, 10, 10], header=None).apply(pd.to_numeric, errors="coerce")
with open("expected_blanks.txt", "a") as f:
    f.write("fortran_touch.txt\tV\n")
    for row in t.itertuples(index=False):
        f.write("\t".join(["fortran_touch.txt", "S", ""] + ["NA" if pd.isna(v) else repr(float(v)) for v in row]) + "\n")
PY
