# Reference values for the jack-knife uncertainty test of the calibration and its Procrustes rotation,
# from models fitted here with R's pls package (PLS) and base R's svd (PCA, PCR).
# Rerun from the repository root:  Rscript tests/reference/engine_uncertainty_reference.R
# Writes tests/engine/reference/UncertaintyReference.inc.
#
# The uncertainty test, reproduced independently:
# - the data in single precision; X (and Y) multiplied by their weights, 1/sd of all samples when
#   weighted (cross validation forms the weights of every pass from all samples), then centred on
#   the mean of each model's own calibration samples;
# - the full model on all samples, one sub-model per segment s on the samples whose code is not s
#   (frozen samples, code -4, are in every sub-model); PLS by plsr(method = "oscorespls"), PCA and
#   PCR by svd; W, P, Q, T component-major (A x items), T for all samples (a left-out sample
#   projected on the sub-model);
# - B of k components in weighted units, W (P'W)^-1 Q', of the full model and of each sub-model;
# - each sub-model rotated onto the full model: the first k rows of W by the orthogonal Procrustes
#   rotation that maps them onto the full W, T (all samples) by the one that maps the sub-model's
#   scores of its calibration samples onto the full model's scores of the same samples, P and Q
#   by the transposed inverse of T's rotation;
# - variances f * sum over segments of (full - rotated sub)^2 with f = (n - 1) / n, n the number
#   of samples; B's from the unrotated sub-model coefficients;
# - significances 2 P(T > |x| / sd) of Student's t with q + m - a degrees of freedom for W, P and
#   Q of component a (q = 0 for PCA), n for B; missing (kNA) where there are no degrees of freedom
#   (a PCA rotating as many components as it has variables).
# The engine's full model may have the opposite sign of a component: the test aligns the rows of
# W, P, Q, T and of the rotated sub-models by the sign of the dot product of the two full W rows.

suppressPackageStartupMessages(library(pls))
out <- "tests/engine/reference/UncertaintyReference.inc"
source("tests/reference/single_precision.R")

# one model on the calibration rows `cal` of the weighted X (n x m) and Y (n x q or NULL)
fit_model <- function(Xw, Yw, type, A, cal) {
  Xc <- sweep(Xw, 2, colMeans(Xw[cal, , drop = FALSE]))
  if (!is.null(Yw)) Yc <- sweep(Yw, 2, colMeans(Yw[cal, , drop = FALSE]))
  if (type %in% c("pca", "pcr")) {
    P <- svd(Xc[cal, , drop = FALSE])$v[, 1:A, drop = FALSE]
    W <- P
    T <- Xc %*% P
    Q <- NULL
    if (type == "pcr") {
      Tc <- T[cal, , drop = FALSE]
      Q <- t(Yc[cal, , drop = FALSE]) %*% Tc %*% diag(1 / colSums(Tc^2), A)
    }
  } else {
    Xcal <- Xc[cal, , drop = FALSE]
    Ycal <- Yc[cal, , drop = FALSE]
    f <- plsr(Ycal ~ Xcal, ncomp = A, center = FALSE, scale = FALSE, method = "oscorespls",
            maxit = 10000)
    W <- unclass(loading.weights(f))[, 1:A, drop = FALSE]
    P <- unclass(loadings(f))[, 1:A, drop = FALSE]
    Q <- matrix(unclass(Yloadings(f))[, 1:A], ncol(Yw), A)
    T <- Xc %*% f$projection[, 1:A, drop = FALSE]
  }
  list(W = t(W), P = t(P), Q = if (is.null(Q)) NULL else t(Q), T = t(T))
}

# B = W (P'W)^-1 Q' of k components, q x m
bcoef <- function(M, k) {
  W <- t(M$W[1:k, , drop = FALSE]); P <- t(M$P[1:k, , drop = FALSE]); Q <- t(M$Q[1:k, , drop = FALSE])
  t(W %*% solve(t(P) %*% W) %*% t(Q))
}

# the orthogonal R (k x k) for which R %*% CVS is closest to Main (both k x items)
procrustes <- function(Main, CVS) {
  s <- svd(CVS %*% t(Main))
  s$v %*% t(s$u)
}

blocks <- list()
cases <- list()
datas <- list()
add <- function(kase, id, plane, x) {
  blocks[[length(blocks) + 1]] <<- list(kase = kase, id = id, plane = plane, x = as.matrix(x))
}

# kase: number; X, Y raw; codes 1..S or -4; type; A computed, k rotated; xsd, ysd weights 1/sd;
# planes: also the per-segment matrices 107 to 111
make_case <- function(kase, X, Y, codes, S, type, A, k, xsd, ysd, planes) {
  X <- single_matrix(X)
  if (!is.null(Y)) Y <- single_matrix(Y)
  n <- nrow(X); m <- ncol(X); q <- if (is.null(Y)) 0 else ncol(Y)
  wX <- if (xsd) 1 / single(apply(X, 2, sd)) else rep(1, m)
  Xw <- sweep(X, 2, wX, "*")
  Yw <- NULL
  if (q > 0) {
    wY <- if (ysd) 1 / single(apply(Y, 2, sd)) else rep(1, q)
    Yw <- sweep(Y, 2, wY, "*")
  }
  full <- fit_model(Xw, Yw, type, A, rep(TRUE, n))
  rows <- 1:k
  add(kase, 28, 1, full$W[rows, , drop = FALSE])
  if (q > 0) B <- bcoef(full, k)
  vW <- vP <- 0 * full$W[rows, , drop = FALSE]
  vT <- 0 * full$T[rows, , drop = FALSE]
  if (q > 0) { vQ <- 0 * full$Q[rows, , drop = FALSE]; vB <- 0 * B }
  for (s in 1:S) {
    cal <- codes != s
    M <- fit_model(Xw, Yw, type, A, cal)
    Rw <- procrustes(full$W[rows, , drop = FALSE], M$W[rows, , drop = FALSE])
    Rt <- procrustes(full$T[rows, cal, drop = FALSE], M$T[rows, cal, drop = FALSE])
    iRt <- t(solve(Rt))
    W <- Rw %*% M$W[rows, , drop = FALSE]
    T <- Rt %*% M$T[rows, , drop = FALSE]
    P <- iRt %*% M$P[rows, , drop = FALSE]
    vW <- vW + (full$W[rows, , drop = FALSE] - W)^2
    vP <- vP + (full$P[rows, , drop = FALSE] - P)^2
    vT <- vT + (full$T[rows, , drop = FALSE] - T)^2
    if (q > 0) {
      Q <- iRt %*% M$Q[rows, , drop = FALSE]
      Bs <- bcoef(M, k)
      vQ <- vQ + (full$Q[rows, , drop = FALSE] - Q)^2
      vB <- vB + (B - Bs)^2
    }
    if (planes) {
      if (q > 0) add(kase, 111, s, Bs)
      add(kase, 107, s, W)
      add(kase, 108, s, P)
      if (q > 0) add(kase, 109, s, Q)
      add(kase, 110, s, T)
    }
  }
  f <- (n - 1) / n
  df <- q + m - rows
  signif <- function(x, v, df) {
    p <- 2 * pt(-abs(x) / sqrt(v), pmax(df, 1))
    p[rep(df < 1, length.out = length(p))] <- NA
    p
  }
  add(kase, 112, 1, f * vW)
  add(kase, 113, 1, f * vP)
  add(kase, 115, 1, f * vT)
  add(kase, 117, 1, signif(full$W[rows, , drop = FALSE], f * vW, df))
  add(kase, 118, 1, signif(full$P[rows, , drop = FALSE], f * vP, df))
  if (q > 0) {
    add(kase, 114, 1, f * vQ)
    add(kase, 116, 1, f * vB)
    add(kase, 119, 1, signif(full$Q[rows, , drop = FALSE], f * vQ, df))
    add(kase, 120, 1, signif(B, f * vB, n))
  }
  datas[[length(datas) + 1]] <<- list(kase = kase, X = X, Y = Y, codes = codes)
  types <- c(pca = 1, pcr = 2, pls1 = 3, pls2 = 4)
  cases[[length(cases) + 1]] <<- c(kase, types[[type]], n, m, q, A, k, S, as.integer(xsd), as.integer(ysd))
}

data(yarn); data(oliveoil); data(gasoline)
Xyarn <- unclass(yarn$NIR)[, seq(5, 268, by = 20)]     # 28 x 14
yyarn <- matrix(yarn$density)
Xolive <- unclass(oliveoil$chemical)                    # 16 x 5
Yolive <- unclass(oliveoil$sensory)                     # 16 x 6
Xgas <- unclass(gasoline$NIR)[1:30, seq(10, 401, by = 40)] # 30 x 10
ygas <- matrix(gasoline$octane[1:30])
gasCodes <- rep(1:5, 6); gasCodes[c(1, 2)] <- -4

# PLS1, leave-one-out, 3 of 3 components, not weighted
make_case(0, Xyarn, yyarn, 1:28, 28, "pls1", 3, 3, FALSE, FALSE, FALSE)
# PLS1, 4 consecutive segments, X weighted 1/sd, 2 of 4 components rotated
make_case(1, Xyarn, yyarn, rep(1:4, each = 7), 4, "pls1", 4, 2, TRUE, FALSE, TRUE)
# PLS2, 4 interleaved segments, X and Y weighted 1/sd, 2 of 3 components (the third component of
# one sub-model needs more than the engine's 100 iterations; the first two do not depend on it)
make_case(2, Xolive, Yolive, rep(1:4, 4), 4, "pls2", 3, 2, TRUE, TRUE, TRUE)
# PCR, 5 segments and two frozen samples, X weighted 1/sd, 2 of 4 components
make_case(3, Xgas, ygas, gasCodes, 5, "pcr", 4, 2, TRUE, FALSE, TRUE)
# PCA, leave-one-out, X weighted 1/sd, 3 of 3 components
make_case(4, Xolive, NULL, 1:16, 16, "pca", 3, 3, TRUE, FALSE, FALSE)
# PCA of 2 variables rotating both components: component 2 has no degrees of freedom
make_case(5, Xyarn[, c(3, 9)], NULL, 1:28, 28, "pca", 2, 2, FALSE, FALSE, FALSE)

fmt <- function(v) ifelse(is.na(v), "kNA", trimws(formatC(v, digits = 17, format = "g")))
arr <- function(name, v) paste0("static const double ", name, "[] = {", paste(fmt(as.vector(v)), collapse = ", "), "};")
lines <- c("// Generated by tests/reference/engine_uncertainty_reference.R; do not edit.",
           "// The data of each case, column-major (kUncX<case>, kUncY<case>, kUncCodes<case>).")
for (d in datas) {
  lines <- c(lines, arr(paste0("kUncX", d$kase), d$X))
  if (!is.null(d$Y)) lines <- c(lines, arr(paste0("kUncY", d$kase), d$Y))
  lines <- c(lines, paste0("static const int32_t kUncCodes", d$kase, "[] = {", paste(d$codes, collapse = ", "), "};"))
}
for (b in seq_along(blocks)) lines <- c(lines, arr(paste0("kUncV", b), blocks[[b]]$x))
lines <- c(lines, "// {case, id, plane, rows, cols, values}", "static const SUncBlock kUncBlocks[] = {")
for (b in seq_along(blocks)) {
  x <- blocks[[b]]
  lines <- c(lines, sprintf("    {%d, %d, %d, %d, %d, kUncV%d},", x$kase, x$id, x$plane, nrow(x$x), ncol(x$x), b))
}
lines <- c(lines, "};",
           "// {case, type, n, m, q, A computed, k rotated, segments, X 1/sd, Y 1/sd, X, Y, codes}",
           "static const SUncCase kUncCases[] = {")
for (i in seq_along(cases)) {
  cs <- cases[[i]]; d <- datas[[i]]
  lines <- c(lines, sprintf("    {%s, kUncX%d, %s, kUncCodes%d},", paste(cs, collapse = ", "), d$kase,
                            if (is.null(d$Y)) "nullptr" else paste0("kUncY", d$kase), d$kase))
}
lines <- c(lines, "};")
writeLines(lines, out)
