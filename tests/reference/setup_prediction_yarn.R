# Reference values for the prediction set-up and the explained-variance dialog
# (tests/setup/reference/data), from R's pls package.
# Rerun from the repository root:  Rscript tests/reference/setup_prediction_yarn.R
#
# The yarn data as the engine's references hold them (tests/engine/reference/data, single
# precision): a PLS1 model of density on the first 18 samples, centred, unweighted, NIPALS with
# orthogonal scores, 10 components. Written:
# - yarn_explvar.csv: 100 * R2(fit, estimate = "train") for 0..10 components (calibration Y
#   explained variance in percent);
# - yarn_heldout_pred.csv: the predicted density of samples 19..28 with 3 components.

suppressPackageStartupMessages(library(pls))
src <- "tests/engine/reference/data"
out <- "tests/setup/reference/data"
dir.create(out, showWarnings = FALSE, recursive = TRUE)
X <- as.matrix(read.csv(file.path(src, "yarn_x.csv"), header = FALSE))
y <- as.matrix(read.csv(file.path(src, "yarn_y.csv"), header = FALSE))[, 1]
cal <- 1:18
new <- 19:28
d <- data.frame(y = y[cal])
d$X <- I(X[cal, ])
fit <- plsr(y ~ X, ncomp = 10, data = d, center = TRUE, scale = FALSE, method = "oscorespls")
put <- function(x, name) {
  write.table(matrix(formatC(x, digits = 17, format = "g"), ncol = 1), file.path(out, name),
              row.names = FALSE, col.names = FALSE, quote = FALSE)
}
put(100 * drop(R2(fit, estimate = "train")$val), "yarn_explvar.csv")
nd <- data.frame(y = y[new])
nd$X <- I(X[new, ])
put(drop(predict(fit, newdata = nd, ncomp = 3)), "yarn_heldout_pred.csv")
