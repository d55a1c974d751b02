# Reference values for the N-way PLS library (tests/results/reference), independently of our code.
# Rerun from the repository root:  Rscript tests/reference/results_npls.R
# Writes plain CSV (no header, full precision) into tests/results/reference/data/.
#
# (1) yarn, one primary variable: the 21 training spectra as a 21 x 268 x 1 array, density as Y,
#     centred, X weighted by 1/sd, leave-one-out, 4 components, by R's pls package (NIPALS with
#     orthogonal scores). With one primary variable the tri-linear PLS has the same weights (up
#     to sign), the same score space and the same coefficients and predictions.
# (2) a fixed synthetic 20 x 8 x 6 array of two tri-linear components with 1 % noise (and the
#     same without noise), by a short R implementation of the tri-linear PLS: per component the
#     weights are the first singular vectors of Z = sum_i y_i X_i (sign: sum of w^K >= 0), the
#     score t = X (w^J (x) w^K), X deflated by t (w^J (x) w^K)', y regressed on all scores so far;
#     coefficients B = R (T'T)^-1 T'y with r_a = prod_{b<a} (I - w_b w_b') w_a.
#     Centred, not weighted; leave-one-out predictions by models made without the sample.

suppressPackageStartupMessages(library(pls))
out <- "tests/results/reference/data"
dir.create(out, showWarnings = FALSE, recursive = TRUE)
put <- function(x, name) {
  x <- as.matrix(x)
  write.table(matrix(formatC(x, digits = 17, format = "g"), nrow(x)), file.path(out, name),
              sep = ",", row.names = FALSE, col.names = FALSE, quote = FALSE)
}
source("tests/reference/single_precision.R")

# ---- (1) yarn -------------------------------------------------------------------------------------
src <- "tests/engine/reference/data"
X <- as.matrix(read.csv(file.path(src, "yarn_x.csv"), header = FALSE))
y <- as.matrix(read.csv(file.path(src, "yarn_y.csv"), header = FALSE))[, 1]
codes <- as.matrix(read.csv(file.path(src, "yarn_codes.csv"), header = FALSE))[, 1]
tr <- codes == 1
Xt <- X[tr, ]; yt <- y[tr]
A <- 4
sdX <- apply(Xt, 2, sd)
fit <- plsr(yt ~ Xt, ncomp = A, scale = sdX, center = TRUE, method = "oscorespls", validation = "LOO")
B <- matrix(0, A, ncol(X)); B0 <- numeric(A)
fitted <- matrix(0, nrow(Xt), A); cvpred <- matrix(0, nrow(Xt), A); testpred <- matrix(0, sum(!tr), A)
for (a in 1:A) {
  B[a, ] <- coef(fit, ncomp = a)[, 1, 1] / sdX
  B0[a] <- mean(yt) - sum(colMeans(Xt) * B[a, ])
  fitted[, a] <- fitted(fit)[, 1, a]
  cvpred[, a] <- fit$validation$pred[, 1, a]
  testpred[, a] <- X[!tr, ] %*% B[a, ] + B0[a]
}
put(B, "npls_yarn_B.csv")                                   # A x 268, data units
put(B0, "npls_yarn_B0.csv")
put(fitted, "npls_yarn_fitted.csv")                         # 21 x A
put(cvpred, "npls_yarn_cvpred.csv")                         # 21 x A
put(sqrt(colMeans((yt - fitted)^2)), "npls_yarn_rmsec.csv")
put(sqrt(colMeans((yt - cvpred)^2)), "npls_yarn_rmsecv.csv")
put(loading.weights(fit)[, 1:A], "npls_yarn_W.csv")          # 268 x A
put(scores(fit)[, 1:A], "npls_yarn_T.csv")                   # 21 x A
put(testpred, "npls_yarn_testpred.csv")                     # 7 x A

# ---- (2) synthetic three-way array --------------------------------------------------------------
set.seed(19)
I <- 20; J <- 8; K <- 6; F <- 2
S <- matrix(rnorm(I * F), I, F)
Bj <- matrix(runif(J * F, 0.5, 1.5), J, F)
Ck <- matrix(runif(K * F, 0.5, 1.5), K, F)
X0 <- matrix(0, I, J * K)                                    # column (k - 1) J + j
for (f in 1:F) X0 <- X0 + S[, f] %o% as.vector(Bj[, f] %o% Ck[, f])
yS <- as.vector(10 + 2 * S[, 1] - S[, 2])
noise <- matrix(rnorm(I * J * K), I, J * K)
Xn <- single_matrix(X0 + 0.01 * sd(as.vector(X0)) * noise)
X0 <- single_matrix(X0)
yS <- single_matrix(matrix(yS))[, 1]

npls <- function(X, y, J, K, A) {
  xc <- colMeans(X); yc <- mean(y)
  Xr <- sweep(X, 2, xc); yr <- y - yc; y0 <- yr
  W <- matrix(0, J * K, A); WJ <- matrix(0, J, A); WK <- matrix(0, K, A)
  R <- matrix(0, J * K, A); T <- matrix(0, nrow(X), A)
  B <- matrix(0, A, J * K); B0 <- numeric(A)
  for (a in 1:A) {
    Z <- matrix(crossprod(Xr, yr), J, K)
    s <- svd(Z)
    wj <- s$u[, 1]; wk <- s$v[, 1]
    if (sum(wk) < 0) { wj <- -wj; wk <- -wk }
    w <- as.vector(wj %o% wk)
    t <- Xr %*% w
    r <- w
    if (a > 1) for (b in (a - 1):1) r <- r - W[, b] * sum(W[, b] * r)
    W[, a] <- w; WJ[, a] <- wj; WK[, a] <- wk; R[, a] <- r; T[, a] <- t
    Xr <- Xr - t %*% t(w)
    Ta <- T[, 1:a, drop = FALSE]
    inner <- solve(crossprod(Ta), crossprod(Ta, y0))
    yr <- y0 - Ta %*% inner
    B[a, ] <- R[, 1:a, drop = FALSE] %*% inner
    B0[a] <- yc - sum(xc * B[a, ])
  }
  list(B = B, B0 = B0, WJ = WJ, WK = WK, T = T)
}
A <- 3
m <- npls(Xn, yS, J, K, A)
loo <- matrix(0, I, A)
for (i in 1:I) {
  mi <- npls(Xn[-i, ], yS[-i], J, K, A)
  for (a in 1:A) loo[i, a] <- sum(Xn[i, ] * mi$B[a, ]) + mi$B0[a]
}
put(Xn, "npls_syn_x.csv")                                   # 20 x 48
put(X0, "npls_syn_x0.csv")                                  # without noise
put(yS, "npls_syn_y.csv")
put(m$B, "npls_syn_B.csv")                                  # A x 48
put(m$B0, "npls_syn_B0.csv")
put(m$WJ, "npls_syn_WJ.csv")                                # 8 x A
put(m$WK, "npls_syn_WK.csv")                                # 6 x A
put(loo, "npls_syn_loo.csv")                                # 20 x A
m0 <- npls(X0, yS, J, K, 2)
put(sqrt(mean((X0 %*% m0$B[2, ] + m0$B0[2] - yS)^2)), "npls_syn_exact_rmse.csv")
