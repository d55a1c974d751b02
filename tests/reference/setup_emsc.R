# Extended multiplicative scatter correction by ordinary least squares for each spectrum (lm), the
# reference of Modify > Transform > MSC/EMSC with "Enable EMSC". Run from the repository root with
# Rscript; writes tests/setup/reference/data/emsc_input.csv (10 spectra of 20 channels, one per
# line; spectra 9 and 10 are test samples), emsc_corrected.csv (channel and squared channel terms
# modelled and subtracted) and emsc_corrected_modelonly.csv (the squared channel term modelled
# only).
#
# Spectrum i: x = a + b m + d l + e l^2 + residual, m the mean of spectra 1-8, l the channel
# position scaled to [-1, 1]; corrected (x - a - d l - e l^2) / b, or (x - a - d l) / b.
n <- 20
j <- 1:n
shape <- exp(-((j - 8) / 3)^2) + 0.5 * exp(-((j - 14) / 2)^2) + 0.1
bump <- exp(-((j - 17) / 1.5)^2)
l <- -1 + 2 * (j - 1) / (n - 1)
X <- t(sapply(1:10, function(i) {
  (0.1 * i - 0.3) + (0.8 + 0.07 * i) * shape + 0.05 * cos(i) * l + 0.02 * sin(i) * l^2 +
    0.2 * (i %% 3) * bump + 0.001 * sin(7 * i + 3 * j)
}))
# The table holds single-precision values.
X <- matrix(as.numeric(sprintf("%.9g", X)), nrow(X))
m <- colMeans(X[1:8, ])
correct <- function(x, subtractSquare) {
  f <- coef(lm(x ~ m + l + I(l^2)))
  (x - f[1] - f[3] * l - (if (subtractSquare) f[4] * l^2 else 0)) / f[2]
}
full <- t(apply(X, 1, correct, subtractSquare = TRUE))
modelOnly <- t(apply(X, 1, correct, subtractSquare = FALSE))
out <- "tests/setup/reference/data"
put <- function(x, name) {
  write.table(matrix(trimws(formatC(x, digits = 17, format = "g")), nrow(x)), file.path(out, name),
              sep = ",", row.names = FALSE, col.names = FALSE, quote = FALSE)
}
put(X, "emsc_input.csv")
put(full, "emsc_corrected.csv")
put(modelOnly, "emsc_corrected_modelonly.csv")
