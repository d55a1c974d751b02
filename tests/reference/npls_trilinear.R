# Reference values for the tri-linear PLS of the N-way PLS library (tests/plugins/npls/core/reference),
# by an implementation of our own in base R, independently of our code.
# Rerun from the repository root:  Rscript tests/reference/npls_trilinear.R
# Writes tests/plugins/npls/core/reference/NplsTrilinearReference.inc.
#
# Data: a fixed synthetic 12 x (4 x 3) array of two tri-linear components with noise and an offset,
# two responses, and four new samples (one value missing in the new samples of two cases), in
# single precision. X is unfolded as n x (J K), column (k - 1) J + j for secondary j of primary k.
# Per component: the weights w^J, w^K are the first singular vectors of Z = X' u (sign: sum of
# w^K >= 0), u the residual y (one response) or, for several, u = Y q, q = Y't / |Y't| iterated
# until t is stable, starting from the response of the largest sum of squares; t = X (w^J (x) w^K);
# X deflated by t w'; Y regressed on all scores so far. Coefficients B = R (T'T)^-1 T'Y with
# r_a = prod_{b<a} (I - w_b w_b') w_a, offsets from the centres. Weights 1/sd pooled over the other
# mode (secondary first, then primary of the weighted X), centres of the weighted data; in cross
# validation the weights of all samples and the centres without the segment. Residual variances
# SS / N (calibration) and SS / (N_v (m - a) / m) (validation, averaged over the segments),
# explained variance, leverage, the nine prediction statistics, correlations, and the
# prediction of new samples (missing values take no part; deviation as the two-way engine's).
# Cases: PLS1 centred in 4 segments; PLS2 centred, both X modes weighted, 3 test samples; PLS1
# not centred, secondary mode weighted, no validation, 3 components; PLS2 not centred, primary
# mode and Y weighted, leave-one-out.

source("tests/reference/single_precision.R")
out <- "tests/plugins/npls/core/reference/NplsTrilinearReference.inc"

prep <- function(X, Y, J, K, wrows, crows, centre, sp, ss, sy) {
  Xu <- X[wrows, , drop = FALSE]; Yu <- Y[wrows, , drop = FALSE]; N <- length(wrows)
  D <- sweep(Xu, 2, colMeans(Xu))
  wS <- rep(1, J); wP <- rep(1, K); yW <- rep(1, ncol(Y))
  arr <- array(D, c(N, J, K))
  if (ss && N >= 2) for (j in 1:J) { s <- sqrt(sum(arr[, j, ]^2) / (K * (N - 1))); if (s > 0) wS[j] <- 1 / s }
  if (sp && N >= 2) for (k in 1:K) { s <- sqrt(sum(sweep(arr[, , k, drop = FALSE], 2, wS, "*")^2) / (J * (N - 1))); if (s > 0) wP[k] <- 1 / s }
  if (sy && N >= 2) for (r in 1:ncol(Y)) { s <- sd(Yu[, r]); if (s > 0) yW[r] <- 1 / s }
  w <- as.vector(outer(wS, wP))
  xc <- if (centre) colMeans(X[crows, , drop = FALSE]) * w else rep(0, ncol(X))
  yc <- if (centre) colMeans(Y[crows, , drop = FALSE]) * yW else rep(0, ncol(Y))
  list(w = w, wS = wS, wP = wP, yW = yW, xc = xc, yc = yc)
}
applyX <- function(s, X) sweep(sweep(X, 2, s$w, "*"), 2, s$xc)
applyY <- function(s, Y) sweep(sweep(Y, 2, s$yW, "*"), 2, s$yc)
trifit <- function(Xp, Yp, J, K, A) {
  N <- nrow(Xp); M <- ncol(Yp)
  W <- matrix(0, J * K, A); WJ <- matrix(0, J, A); WK <- matrix(0, K, A); R <- W
  T <- matrix(0, N, A); U <- T; Q <- matrix(0, M, A); inner <- list(); tti <- list()
  Xr <- Xp; Yr <- Yp
  for (a in 1:A) {
    u <- Yr[, which.max(colSums(Yr^2))]; q <- rep(1, M); told <- NULL
    for (it in 1:1000) {
      s <- svd(matrix(crossprod(Xr, u), J, K)); wj <- s$u[, 1]; wk <- s$v[, 1]
      if (sum(wk) < 0) { wj <- -wj; wk <- -wk }
      w <- as.vector(outer(wj, wk)); t <- Xr %*% w
      if (M == 1) break
      q <- crossprod(Yr, t); q <- q / sqrt(sum(q^2)); u <- Yr %*% q
      if (!is.null(told) && sqrt(sum((t - told)^2)) <= 1e-12 * max(1, sqrt(sum(t^2)))) break
      told <- t
    }
    r <- w
    if (a > 1) for (b in (a - 1):1) r <- r - W[, b] * sum(W[, b] * r)
    W[, a] <- w; WJ[, a] <- wj; WK[, a] <- wk; R[, a] <- r; T[, a] <- t; U[, a] <- u; Q[, a] <- q
    Xr <- Xr - t %*% t(w)
    Ta <- T[, 1:a, drop = FALSE]
    tti[[a]] <- solve(crossprod(Ta)); inner[[a]] <- tti[[a]] %*% crossprod(Ta, Yp)
    Yr <- Yp - Ta %*% inner[[a]]
  }
  list(W = W, WJ = WJ, WK = WK, R = R, T = T, U = U, Q = Q, inner = inner, tti = tti)
}
# Scores and residuals of rows of pre-treated X: E[[a+1]] after a components.
project <- function(f, Xp, A) {
  E <- list(Xp); T <- matrix(0, nrow(Xp), A); Ea <- Xp
  for (a in 1:A) { t <- Ea %*% f$W[, a]; T[, a] <- t; Ea <- Ea - t %*% t(f$W[, a]); E[[a + 1]] <- Ea }
  list(T = T, E = E)
}
stats9 <- function(ref, val) {
  ok <- is.finite(ref) & is.finite(val); r <- ref[ok]; v <- val[ok]; n <- length(r)
  if (n < 2) return(rep(NA, 9))
  bias <- mean(v - r); rmsep <- sqrt(mean((v - r)^2)); sep <- sqrt(sum((v - r - bias)^2) / (n - 1))
  sl <- if (var(r) > 0) cov(v, r) / var(r) else NA; off <- mean(v) - sl * mean(r)
  co <- if (var(r) > 0 && var(v) > 0) cor(v, r) else NA
  isl <- if (var(v) > 0) cov(v, r) / var(v) else NA; ioff <- mean(r) - isl * mean(v)
  vc <- isl * v + ioff; bc <- mean(r - vc); sepc <- sqrt(sum((r - vc - bc)^2) / (n - 1))
  c(rmsep, sep, bias, sl, off, co, sepc, isl, ioff)
}
cor2 <- function(a, b) { ok <- is.finite(a) & is.finite(b); if (sum(ok) < 2 || var(a[ok]) == 0 || var(b[ok]) == 0) NA else cor(a[ok], b[ok]) }
# The whole calibration; codes: segment numbers (val 1) or -1 test (val 2).
calibrate <- function(X, Y, J, K, A, val, codes, centre, sp, ss, sy) {
  n <- nrow(X); M <- ncol(Y); m <- J * K
  cal <- if (val == 2) which(codes != -1) else 1:n; test <- setdiff(1:n, cal); N <- length(cal)
  res <- list()
  xValVar <- matrix(0, A + 1, m); yValVar <- matrix(0, A + 1, M); xBias <- xValVar; yBias <- yValVar
  xValSamp <- matrix(NA, A + 1, n); yValSamp <- xValSamp; yPredVal <- array(NA, c(n, M, A))
  cvsX <- NULL; cvsY <- NULL
  addval <- function(f, s, T, E, Yp, rows, share, seg) {
    Nv <- length(rows)
    for (a in 0:A) {
      Ea <- E[[a + 1]]; Yh <- if (a > 0) T[, 1:a, drop = FALSE] %*% f$inner[[a]] else matrix(0, Nv, M)
      F <- Yp - Yh
      xv <- colSums(Ea^2) / (Nv * (m - a) / m); yv <- colSums(F^2) / Nv
      xValVar[a + 1, ] <<- xValVar[a + 1, ] + share * xv; yValVar[a + 1, ] <<- yValVar[a + 1, ] + share * yv
      xBias[a + 1, ] <<- xBias[a + 1, ] + share * colSums(Ea) / Nv; yBias[a + 1, ] <<- yBias[a + 1, ] + share * colSums(F) / Nv
      if (seg > 0) { cvsX[a + 1, seg] <<- mean(xv); cvsY[a + 1, seg] <<- mean(yv) }
      xValSamp[a + 1, rows] <<- rowSums(Ea^2) / (m - a); yValSamp[a + 1, rows] <<- rowSums(F^2) / M
      if (a > 0) yPredVal[rows, , a] <<- sweep(sweep(Yh, 2, s$yc, "+"), 2, s$yW, "/")
    }
  }
  if (val == 1) {
    segs <- sort(unique(codes)); S <- length(segs)
    cvsX <- matrix(NA, A + 1, S); cvsY <- cvsX
    for (si in 1:S) {
      left <- which(codes == segs[si]); train <- setdiff(1:n, left)
      s <- prep(X, Y, J, K, cal, train, centre, sp, ss, sy)
      Xp <- applyX(s, X); Yp <- applyY(s, Y)
      f <- trifit(Xp[train, , drop = FALSE], Yp[train, , drop = FALSE], J, K, A)
      pr <- project(f, Xp[left, , drop = FALSE], A)
      addval(f, s, pr$T, pr$E, Yp[left, , drop = FALSE], left, 1 / S, si)
    }
  }
  s <- prep(X, Y, J, K, cal, cal, centre, sp, ss, sy)
  Xp <- applyX(s, X); Yp <- applyY(s, Y)
  f <- trifit(Xp[cal, , drop = FALSE], Yp[cal, , drop = FALSE], J, K, A)
  all <- project(f, Xp, A)
  xCalVar <- matrix(0, A + 1, m); yCalVar <- matrix(0, A + 1, M)
  xCalSamp <- matrix(NA, A + 1, n); yCalSamp <- xCalSamp
  yPredCal <- array(NA, c(n, M, A)); fiy <- array(0, c(n, M, A + 1))
  for (a in 0:A) {
    E <- all$E[[a + 1]]; Yh <- if (a > 0) all$T[, 1:a, drop = FALSE] %*% f$inner[[a]] else matrix(0, n, M)
    F <- Yp - Yh; fiy[, , a + 1] <- F
    xCalVar[a + 1, ] <- colSums(E[cal, , drop = FALSE]^2) / N; yCalVar[a + 1, ] <- colSums(F[cal, , drop = FALSE]^2) / N
    xCalSamp[a + 1, cal] <- rowSums(E[cal, , drop = FALSE]^2) / m; yCalSamp[a + 1, cal] <- rowSums(F[cal, , drop = FALSE]^2) / M
    if (a > 0) yPredCal[cal, , a] <- sweep(sweep(Yh, 2, s$yc, "+"), 2, s$yW, "/")[cal, , drop = FALSE]
  }
  if (val == 2) {
    addval(f, s, all$T[test, , drop = FALSE], lapply(all$E, function(e) e[test, , drop = FALSE]), Yp[test, , drop = FALSE], test, 1, 0)
  } else if (val != 1) {
    addval(f, s, all$T[cal, , drop = FALSE], lapply(all$E, function(e) e[cal, , drop = FALSE]), Yp[cal, , drop = FALSE], cal, 1, 0)
    xValVar <- xCalVar; yValVar <- yCalVar; xValSamp <- xCalSamp; yValSamp <- yCalSamp
    yPredVal <- yPredCal
  }
  tot <- function(v) rowMeans(v)
  xCalTot <- tot(xCalVar); xValTot <- tot(xValVar); yCalTot <- tot(yCalVar); yValTot <- tot(yValVar)
  sug <- 0; best <- Inf
  for (a in 0:A) { v <- yValTot[a + 1] + a * 0.01 * yValTot[1]; if (v < best) { best <- v; sug <- a } }
  res[["1"]] <- matrix(sug)
  uai <- matrix(NA, A, n); uai[, cal] <- t(f$U)
  res[["101"]] <- t(all$T); res[["102"]] <- uai; res[["103"]] <- t(f$Q); res[["104"]] <- t(f$WJ); res[["105"]] <- t(f$WK)
  hi <- matrix(0, A, n)
  for (a in 1:A) { Ta <- all$T[, 1:a, drop = FALSE]; hi[a, ] <- 1 / N + rowSums((Ta %*% f$tti[[a]]) * Ta) }
  res[["107"]] <- hi; res[["117"]] <- matrix(rowMeans(hi[, cal, drop = FALSE]))
  B <- list(); BW <- list(); b0 <- matrix(0, M, A); b0w <- b0
  for (a in 1:A) {
    Bp <- f$R[, 1:a, drop = FALSE] %*% f$inner[[a]]
    Bd <- sweep(Bp * s$w, 2, s$yW, "/")
    b0w[, a] <- s$yc - colSums(s$xc * Bp); b0[, a] <- b0w[, a] / s$yW
    B[[a]] <- t(Bd); BW[[a]] <- t(Bp)
  }
  res[["134"]] <- b0; res[["133"]] <- b0w
  res[["118"]] <- xCalVar; res[["119"]] <- xValVar; res[["120"]] <- yCalVar; res[["121"]] <- yValVar
  res[["108"]] <- matrix(xCalTot); res[["109"]] <- matrix(xValTot); res[["110"]] <- matrix(yCalTot); res[["111"]] <- matrix(yValTot)
  res[["122"]] <- xCalSamp; res[["123"]] <- xValSamp; res[["124"]] <- yCalSamp; res[["125"]] <- yValSamp
  res[["126"]] <- xBias; res[["127"]] <- yBias
  meanSec <- function(v) sapply(1:K, function(k) rowMeans(v[, (k - 1) * J + 1:J, drop = FALSE]))
  meanPri <- function(v) sapply(1:J, function(j) rowMeans(v[, (1:K - 1) * J + j, drop = FALSE]))
  res[["143"]] <- matrix(meanSec(xValVar), A + 1); res[["144"]] <- matrix(meanPri(xValVar), A + 1)
  res[["145"]] <- matrix(meanSec(xCalVar), A + 1); res[["146"]] <- matrix(meanPri(xCalVar), A + 1)
  if (val == 1) { res[["128"]] <- cvsX; res[["129"]] <- cvsY }
  ex <- function(r, t0) (1 - pmax(0, r / t0)) * 100
  res[["112"]] <- matrix(ex(xCalTot[-1], xCalTot[1]), 1); res[["113"]] <- matrix(ex(xValTot[-1], xValTot[1]), 1)
  rmsec <- matrix(0, A, M); rmsev <- rmsec
  for (a in 1:A) for (y in 1:M) {
    rmsec[a, y] <- sqrt(yCalVar[a + 1, y]) / s$yW[y]
    rmsev[a, y] <- if (val == 1) sqrt(mean((Y[, y] - yPredVal[, y, a])^2, na.rm = TRUE)) else sqrt(yValVar[a + 1, y]) / s$yW[y]
  }
  res[["137"]] <- rmsec; res[["141"]] <- rmsev
  res[["313"]] <- yPredCal; res[["314"]] <- yPredVal; res[["312"]] <- fiy
  stud <- array(NA, c(n, M, A)); dev <- stud
  for (a in 1:A) for (y in 1:M) {
    dev[, y, a] <- rmsec[a, y] * sqrt(1 + hi[a, ])
    ok <- (1:n) %in% cal & hi[a, ] < 1
    stud[ok, y, a] <- fiy[ok, y, a + 1] / (sqrt(yCalVar[a + 1, y]) * sqrt(1 - hi[a, ok]))
  }
  res[["304"]] <- stud; res[["316"]] <- dev
  extra <- array(NA, c(A, 9, M)); cc <- matrix(NA, A, M); cv <- cc
  for (a in 1:A) for (y in 1:M) {
    extra[a, , y] <- stats9(Y[, y], yPredVal[, y, a]); cc[a, y] <- cor2(yPredCal[, y, a], Y[, y]); cv[a, y] <- cor2(yPredVal[, y, a], Y[, y])
  }
  res[["315"]] <- extra; res[["135"]] <- cc; res[["136"]] <- cv
  xAvg <- meanPri(Xp[cal, , drop = FALSE])
  res[["139"]] <- t(sapply(1:A, function(a) sapply(1:J, function(j) cor2(f$T[, a], xAvg[, j]))))
  if (A == 1) res[["139"]] <- matrix(res[["139"]], 1)
  res[["201"]] <- X[, 1:J, drop = FALSE]; res[["202"]] <- sweep(X, 2, s$w, "*")
  res[["130"]] <- Y; res[["131"]] <- sweep(Y, 2, s$yW, "*")
  res[["147"]] <- matrix(s$xc, J, K); res[["148"]] <- matrix(s$yc); res[["149"]] <- matrix(s$wP); res[["150"]] <- matrix(s$wS); res[["151"]] <- matrix(s$yW)
  lists <- list("132" = B, "106" = BW, "311" = all$E)
  list(values = res, lists = lists, model = list(f = f, s = s, cal = cal, yValVar = yValVar, xValTot = xValTot, Y = Y))
}
predict3 <- function(mod, Xn, Yn, J, K, A) {
  f <- mod$f; s <- mod$s; m <- J * K; n <- nrow(Xn); M <- ncol(Yn); N <- length(mod$cal)
  Xp <- applyX(s, Xn); miss <- !is.finite(Xp); Xp[miss] <- 0
  # The model as stored: scores, Y of the calibration samples; the inner relation again.
  Tc <- f$T; Yc <- applyY(s, mod$Y[mod$cal, , drop = FALSE])
  pr <- project(f, Xp, A)
  out <- list()
  sv <- matrix(0, A + 1, n)
  for (a in 0:A) { E <- pr$E[[a + 1]]; E[miss] <- 0; d <- m - rowSums(miss) - a; sv[a + 1, ] <- ifelse(d >= 1, rowSums(E^2) / d, NA) }
  tot <- colMeans(t(sv), na.rm = TRUE)
  out[["20"]] <- sv; out[["12"]] <- matrix(tot); out[["142"]] <- matrix((1 - pmax(0, tot / mod$xValTot[1])) * 100)
  hi <- matrix(0, A, n); yp <- array(0, c(n, M, A)); yd <- array(0, c(n, M, A + 1))
  for (a in 1:A) {
    Ta <- Tc[, 1:a, drop = FALSE]; tti <- solve(crossprod(Ta)); inner <- tti %*% crossprod(Ta, Yc)
    Tn <- pr$T[, 1:a, drop = FALSE]; hi[a, ] <- 1 / N + rowSums((Tn %*% tti) * Tn)
    yp[, , a] <- sweep(sweep(Tn %*% inner, 2, s$yc, "+"), 2, s$yW, "/")
    for (y in 1:M) {
      r <- ifelse(is.finite(sv[a + 1, ]), sv[a + 1, ] / mod$xValTot[a + 1], 0)
      d <- sqrt(max(0, mod$yValVar[a + 1, y])) * sqrt(pmax(0, 0.5 * (r + hi[a, ] + 1 / N))) / s$yW[y]
      if (a + 1 < N) d <- d * sqrt(2 * (1 - (a + 1) / N))
      yd[, y, a] <- d
    }
  }
  yd[, , A + 1] <- yd[, , A]
  out[["33"]] <- hi; out[["86"]] <- yp; out[["87"]] <- yd; out[["30"]] <- t(pr$T)
  ev <- array(NA, c(A, 9, M)); for (a in 1:A) for (y in 1:M) ev[a, , y] <- stats9(Yn[, y], yp[, y, a])
  out[["90"]] <- ev
  E <- lapply(pr$E, function(e) { e[miss] <- NA; e })
  list(values = out, eix = E)
}

# ---- data -----------------------------------------------------------------------------------------
set.seed(7)
I <- 12; J <- 4; K <- 3; F <- 2; nNew <- 4
S <- matrix(rnorm((I + nNew) * F), I + nNew, F)
Bj <- matrix(runif(J * F, 0.5, 1.5), J, F); Ck <- matrix(runif(K * F, 0.5, 1.5), K, F)
X0 <- matrix(0, I + nNew, J * K)
for (f in 1:F) X0 <- X0 + S[, f] %o% as.vector(Bj[, f] %o% Ck[, f])
Xall <- single_matrix(X0 + 0.05 * matrix(rnorm(length(X0)), nrow(X0)) + 3)
Yall <- single_matrix(cbind(10 + 2 * S[, 1] - S[, 2] + 0.05 * rnorm(I + nNew),
                            1 - S[, 1] + 3 * S[, 2] + 0.05 * rnorm(I + nNew)))

# ---- cases ----------------------------------------------------------------------------------------
cases <- list(
  list(name = "PLS1 centred, 4 segments", M = 1, A = 2, val = 1, codes = rep(1:4, 3), centre = 1, sp = 0, ss = 0, sy = 0, miss = FALSE),
  list(name = "PLS2 centred, X weighted, test set", M = 2, A = 2, val = 2, codes = c(1, 1, -1, 1, 1, 1, -1, 1, 1, 1, -1, 1), centre = 1, sp = 1, ss = 1, sy = 0, miss = TRUE),
  list(name = "PLS1 not centred, secondary weighted, 3 components", M = 1, A = 3, val = 0, codes = rep(1, 12), centre = 0, sp = 0, ss = 1, sy = 0, miss = FALSE),
  list(name = "PLS2 not centred, primary and Y weighted, leave-one-out", M = 2, A = 2, val = 1, codes = 1:12, centre = 0, sp = 1, ss = 0, sy = 1, miss = TRUE))
# Calibration results compared (library ids), then the prediction's outputs.
ids <- c(1, 101, 102, 103, 104, 105, 107, 108, 109, 110, 111, 112, 113, 117, 121, 123, 125, 126, 127,
         128, 129, 133, 134, 135, 136, 137, 139, 141, 143, 144, 145, 146, 147, 148, 149, 150, 151, 304,
         313, 314, 315, 316)
predIds <- c(86, 87, 33, 20, 12, 142, 30, 90)

fmt <- function(v) ifelse(is.na(v), "kNA", sprintf("%.9g", v))
vec <- function(v) paste0("{", paste(fmt(as.vector(v)), collapse = ", "), "}")
lines <- c("// Written by tests/reference/npls_trilinear.R; do not edit.",
           sprintf("constexpr int32_t kRefN = %d, kRefJ = %d, kRefK = %d, kRefNew = %d;", I, J, K, nNew),
           "// X (16 x 12) and Y (16 x 2), column-major: 12 calibration samples, then the new ones.",
           paste0("const std::vector<double> kRefX = ", vec(Xall), ";"),
           paste0("const std::vector<double> kRefY = ", vec(Yall), ";"),
           "const std::vector<RefCase> kRefCases = {")
for (cs in cases) {
  X <- Xall[1:I, ]; Y <- Yall[1:I, 1:cs$M, drop = FALSE]
  Xn <- Xall[I + 1:nNew, ]; Yn <- Yall[I + 1:nNew, 1:cs$M, drop = FALSE]
  if (cs$miss) Xn[2, 5] <- NA
  r <- calibrate(X, Y, J, K, cs$A, cs$val, cs$codes, cs$centre, cs$sp, cs$ss, cs$sy)
  p <- predict3(r$model, Xn, Yn, J, K, cs$A)
  blocks <- character(0)
  for (id in ids) if (!is.null(r$values[[as.character(id)]]))
    blocks <- c(blocks, sprintf("      {'V', %d, 0, %s},", id, vec(r$values[[as.character(id)]])))
  for (a in 1:cs$A) blocks <- c(blocks, sprintf("      {'B', 132, %d, %s},", a - 1, vec(r$lists[["132"]][[a]])))
  blocks <- c(blocks, sprintf("      {'E', 311, %d, %s},", cs$A, vec(r$lists[["311"]][[cs$A + 1]])))
  for (id in predIds) blocks <- c(blocks, sprintf("      {'P', %d, 0, %s},", id, vec(p$values[[as.character(id)]])))
  blocks <- c(blocks, sprintf("      {'Q', 37, %d, %s},", cs$A, vec(p$eix[[cs$A + 1]])))
  lines <- c(lines, sprintf("  {\"%s\", %d, %d, %d, %d, %d, %d, %d, %s, {%s},", cs$name, cs$M, cs$A, cs$val,
                            cs$centre, cs$sp, cs$ss, cs$sy, if (cs$miss) "true" else "false",
                            paste(cs$codes, collapse = ", ")),
             "   {", blocks, "   }},")
}
lines <- c(lines, "};")
dir.create(dirname(out), showWarnings = FALSE, recursive = TRUE)
writeLines(lines, out)
