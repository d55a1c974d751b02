# References for the set-up sheets' end-to-end runs: a 30 x 9 table (8 X variables of three
# latent factors plus noise, and one response), written in single precision.
# - PCA by prcomp of X, centred, unscaled, with samples 3 and 7 and X variable 2 kept out:
#   cumulative explained variance (percent, 0 to 4 components) and the scores of the 28 samples.
# - PLS1 by pls::plsr (method "oscorespls"), centred, unscaled, the same samples and X variables,
#   full cross validation (one sample a segment): cross-validated predictions and RMSECV of 1 to
#   4 components, and the calibration's explained Y variance.
# Run from the repository root: Rscript tests/reference/setup_pca_pls1.R
suppressPackageStartupMessages(library(pls))
out <- "tests/setup/reference/data"
dir.create(out, showWarnings = FALSE, recursive = TRUE)
put <- function(x, name) {
  x <- as.matrix(x)
  write.table(matrix(formatC(x, digits = 17, format = "g"), nrow(x)), file.path(out, name),
              sep = ",", row.names = FALSE, col.names = FALSE, quote = FALSE)
}
source("tests/reference/single_precision.R")

RNGkind("Mersenne-Twister", "Inversion", "Rejection")
set.seed(2024)
n <- 30
f <- matrix(rnorm(n * 3), n, 3) %*% diag(c(4, 2, 1))
L <- matrix(runif(3 * 8, -1, 1), 3, 8)
X <- f %*% L + matrix(rnorm(n * 8, sd = 0.3), n, 8) + matrix(rep(10 * (1:8), each = n), n, 8)
y <- f %*% c(1.5, -0.8, 0.4) + rnorm(n, sd = 0.2) + 5
D <- single_matrix(round(cbind(X, y), 3))
put(D, "table_30x9.csv")

used <- setdiff(1:n, c(3, 7))
xv <- setdiff(1:8, 2)
Xu <- D[used, xv]
yu <- D[used, 9]

p <- prcomp(Xu, center = TRUE, scale. = FALSE)
ev <- 100 * cumsum(p$sdev^2) / sum(p$sdev^2)
put(matrix(c(0, ev[1:4]), ncol = 1), "pca_explained.csv")
put(p$x[, 1:4], "pca_scores.csv")                              # 28 x 4, used samples in order

dat <- data.frame(y = yu)
dat$X <- Xu
fit <- plsr(y ~ X, ncomp = 4, data = dat, center = TRUE, scale = FALSE, method = "oscorespls",
            validation = "CV", segments = as.list(seq_along(used)))
put(fit$validation$pred[, 1, 1:4], "pls1_cvpred.csv")          # 28 x 4
put(matrix(RMSEP(fit, estimate = "CV", intercept = FALSE)$val[1, 1, ], ncol = 1), "pls1_rmsecv.csv")
put(matrix(100 * cumsum(explvar(fit))[1:4] / 100, ncol = 1), "pls1_xexplained.csv")
put(scores(fit)[, 1:4], "pls1_scores.csv")
