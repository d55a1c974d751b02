# The PLS1 text model of the yarn data (NIR spectra and density, 28 samples, 268 variables),
# 3 components, centred, unscaled, orthogonal-scores PLS: what the B, B0 and Tai blocks must hold.
# Row k of B is the coefficient vector of k components, B0[k] = mean(y) - mean(X) b, Tai the scores
# (up to the sign of each component).
# Run from the repository root: Rscript tests/reference/impexp_pls1_textmodel.R
library(pls)
data(yarn)
x <- unclass(yarn$NIR)
y <- yarn$density
fit <- plsr(y ~ x, ncomp = 3, method = "oscorespls", scale = FALSE)
b <- t(sapply(1:3, function(k) coef(fit, ncomp = k)[, 1, 1]))
b0 <- sapply(1:3, function(k) mean(y) - sum(colMeans(x) * b[k, ]))
out <- function(m, f) write.table(format(m, digits = 10), file.path("tests/impexp/data", f), sep = ",",
                                  row.names = FALSE, col.names = FALSE, quote = FALSE)
out(x, "yarn_x.csv")
out(matrix(y, ncol = 1), "yarn_y.csv")
out(b, "yarn_b.csv")
out(matrix(b0, ncol = 1), "yarn_b0.csv")
out(unclass(scores(fit))[, 1:3], "yarn_t.csv")
