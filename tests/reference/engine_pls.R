# Reference values for the engine's calibration (tests/engine/reference), from R's pls package.
# Rerun from the repository root:  Rscript tests/reference/engine_pls.R
# It exports the published oliveoil and yarn data sets and writes the reference matrices as plain
# CSV (no header, full precision) into tests/engine/reference/data/.
#
# The engine's conventions are reproduced here, not taken from the engine:
# - X weighted by 1/sd is pls's numeric scale = sd (pls divides X by `scale`); Y weighted by 1/sd
#   is passed to pls already multiplied by its weights (pls never scales Y);
# - centring on, NIPALS with orthogonal scores (method = "oscorespls");
# - cross validation with one sample a segment, the segment's model centred without it;
# - results brought back to the engine's units: coefficients, offsets, fitted and predicted Y in
#   the units of Y before weighting; scores and loadings in the weighted, centred space. (pls's own
#   coefficients apply to X divided by `scale`.)

suppressPackageStartupMessages(library(pls))
out <- "tests/engine/reference/data"
dir.create(out, showWarnings = FALSE, recursive = TRUE)
put <- function(x, name) {
  x <- as.matrix(x)
  write.table(matrix(formatC(x, digits = 17, format = "g"), nrow(x)), file.path(out, name),
              sep = ",", row.names = FALSE, col.names = FALSE, quote = FALSE)
}
# the data as the engine sees them: single precision
source("tests/reference/single_precision.R")

# ---- oliveoil: PLS2, X and Y weighted 1/sd, leave-one-out, 3 components -------------------------
data(oliveoil)
X <- single_matrix(unclass(oliveoil$chemical))
Y <- single_matrix(unclass(oliveoil$sensory))
put(X, "oliveoil_x.csv")
put(Y, "oliveoil_y.csv")
n <- nrow(X); m <- ncol(X); q <- ncol(Y); A <- 3
sdX <- apply(X, 2, sd)
wY <- 1 / single_matrix(t(apply(Y, 2, sd)))[1, ]
Yw <- sweep(Y, 2, wY, "*")
fit <- plsr(Yw ~ X, ncomp = A, scale = sdX, center = TRUE, method = "oscorespls",
            validation = "CV", segments = as.list(1:n))
put(scores(fit)[, 1:A], "oliveoil_T.csv")                  # n x A
put(loading.weights(fit)[, 1:A], "oliveoil_W.csv")         # m x A
put(loadings(fit)[, 1:A], "oliveoil_P.csv")                # m x A
put(Yloadings(fit)[, 1:A], "oliveoil_Q.csv")               # q x A
B <- matrix(0, q * A, m)   # rows: response k of component a at (a - 1) q + k
B0 <- matrix(0, q, A)
for (a in 1:A) {
  Ba <- coef(fit, ncomp = a)[, , 1] / sdX                  # pls's are for X / scale: per raw X
  b0 <- colMeans(Yw) - colMeans(X) %*% Ba
  B[((a - 1) * q + 1):(a * q), ] <- t(sweep(Ba, 2, wY, "/"))
  B0[, a] <- b0 / wY
}
put(B, "oliveoil_B.csv")
put(B0, "oliveoil_B0.csv")
fitted <- matrix(0, n, q * A); cvpred <- matrix(0, n, q * A)
for (a in 1:A) {
  fitted[, ((a - 1) * q + 1):(a * q)] <- sweep(fitted(fit)[, , a], 2, wY, "/")
  cvpred[, ((a - 1) * q + 1):(a * q)] <- sweep(fit$validation$pred[, , a], 2, wY, "/")
}
put(fitted, "oliveoil_fitted.csv")                         # n x (q A): plane a after plane a - 1
put(cvpred, "oliveoil_cvpred.csv")
rmsec <- matrix(0, A, q); rmsecv <- matrix(0, A, q)
for (a in 1:A) {
  rmsec[a, ] <- sqrt(colMeans((Y - fitted[, ((a - 1) * q + 1):(a * q)])^2))
  rmsecv[a, ] <- sqrt(colMeans((Y - cvpred[, ((a - 1) * q + 1):(a * q)])^2))
}
put(rmsec, "oliveoil_rmsec.csv")
put(rmsecv, "oliveoil_rmsecv.csv")
# mean validation residual variances of X (weighted) and Y (weighted) per component count 0..A,
# from each left-out sample projected on the model made without it
xval <- matrix(0, A + 1, m); yval <- matrix(0, A + 1, q)
for (i in 1:n) {
  f <- plsr(Yw[-i, ] ~ X[-i, ], ncomp = A, scale = sdX, center = TRUE, method = "oscorespls")
  xs <- (X[i, ] - colMeans(X[-i, ])) / sdX
  t <- xs %*% f$projection
  P <- loadings(f)[, 1:A]
  for (a in 0:A) {
    e <- if (a == 0) xs else xs - t[1, 1:a, drop = FALSE] %*% t(P[, 1:a, drop = FALSE])
    xval[a + 1, ] <- xval[a + 1, ] + e^2 * m / (m - a) / n
    yhat <- colMeans(Yw[-i, ])
    if (a > 0) {
      Ba <- coef(f, ncomp = a)[, , 1] / sdX
      yhat <- yhat + (X[i, ] - colMeans(X[-i, ])) %*% Ba
    }
    yval[a + 1, ] <- yval[a + 1, ] + (Yw[i, ] - yhat)^2 / n
  }
}
put(rowMeans(xval), "oliveoil_xvaltot.csv")
put(rowMeans(yval), "oliveoil_yvaltot.csv")

# ---- yarn: PLS1 with a test set of 7 samples, no weighting, 6 components -------------------------
data(yarn)
X <- single_matrix(unclass(yarn$NIR))
y <- single_matrix(yarn$density)
codes <- ifelse(yarn$train, 1L, -1L)
put(X, "yarn_x.csv")
put(y, "yarn_y.csv")
put(codes, "yarn_codes.csv")
A <- 6
tr <- yarn$train
fit <- plsr(y[tr] ~ X[tr, ], ncomp = A, center = TRUE, scale = FALSE, method = "oscorespls")
Tall <- matrix(0, nrow(X), A)
Tall[tr, ] <- scores(fit)[, 1:A]
Tall[!tr, ] <- sweep(X[!tr, ], 2, colMeans(X[tr, ])) %*% fit$projection
put(Tall, "yarn_T.csv")                                     # all 28 samples
put(loading.weights(fit)[, 1:A], "yarn_W.csv")
put(loadings(fit)[, 1:A], "yarn_P.csv")
put(t(Yloadings(fit)[, 1:A, drop = FALSE]), "yarn_Q.csv")   # A x 1
Bc <- matrix(0, A, ncol(X)); b0 <- numeric(A)
pred <- matrix(0, nrow(X), A)
for (a in 1:A) {
  Bc[a, ] <- coef(fit, ncomp = a)[, 1, 1]
  b0[a] <- mean(y[tr]) - sum(colMeans(X[tr, ]) * Bc[a, ])
  pred[, a] <- X %*% Bc[a, ] + b0[a]
}
put(Bc, "yarn_B.csv")
put(b0, "yarn_B0.csv")
put(pred, "yarn_pred.csv")                                  # every sample, A columns
put(sqrt(colMeans((y[!tr] - pred[!tr, ])^2)), "yarn_rmsep.csv")
