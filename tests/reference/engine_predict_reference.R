# Reference values for the prediction with a stored model (tests/engine/reference), from models
# fitted here with R's pls package and the prediction worked out here in double precision.
# Rerun from the repository root:  Rscript tests/reference/engine_predict_reference.R
# Writes tests/engine/reference/PredictReference.inc.
#
# Each case is a model (its matrices in the weighted, centred space the engine stores) and seven
# new samples: four ordinary ones, one with two values missing, one far outside the model and one
# with every value missing; two responses with references, one reference missing.
# The engine's prediction, reproduced independently:
# - E0 = x * xWeight - xCent over present values; t(a) = sum E(a-1) Wax(a); E(a) = E(a-1) - t(a) Pax(a);
#   s(a) = sum E(a)^2 / (m - miss - a); h(a) = 1 / I0 + sum t(c)^2 / SquSum(1, c) (I0 = N less the test
#   samples of a test-set model);
# - yhat = (yCent + sum t Qay) / yWeight;
# - deviation = sqrt(ResYValVar(a) (s / ResXValTot(a) + h + 1 / I0) (1 - (a + 1) / I0)) / yWeight while
#   a + 1 < I0, else sqrt(ResYValVar(a) 0.5 (s / ResXValTot(a) + h + 1 / I0)) / yWeight, the ratio 0 when
#   s is missing;
# - the statistics against the references: RMSEP, SEP, bias, slope, offset, correlation of the
#   predictions regressed on the references, and the standard error after the linear correction of
#   the predictions onto the references with that correction's slope and offset;
# - the object warnings 100, 122, 131 and 153 at the default limits 3, 2.6, 2.6 and 20.
# Rows 2 to 6 of the sums of squares hold 1000, which the prediction must not read.

suppressPackageStartupMessages(library(pls))
out <- "tests/engine/reference/PredictReference.inc"

source("tests/reference/single_precision.R")

set.seed(20261231)
N <- 20; m <- 8; q <- 2
Tl <- matrix(rnorm(N * 3), N, 3) %*% diag(c(3, 2, 1))
Pl <- matrix(rnorm(m * 3), m, 3)
offs <- seq(5, 40, length.out = m)
Xcal <- single(sweep(Tl %*% t(Pl) + matrix(rnorm(N * m, sd = 0.3), N, m), 2, offs, "+"))
Ycal <- single(cbind(Tl %*% c(1.5, -0.8, 0.4) + 10, Tl %*% c(-0.3, 1.1, 0.7) + rnorm(N, sd = 0.2)))
Tn <- matrix(rnorm(7 * 3), 7, 3) %*% diag(c(3, 2, 1))
Xnew <- sweep(Tn %*% t(Pl) + matrix(rnorm(7 * m, sd = 0.3), 7, m), 2, offs, "+")
Xnew[6, ] <- Xnew[6, ] * 3 + c(40, -30, 25, 0, 10, -20, 15, 5) # far outside
Xnew[5, c(2, 7)] <- NA
Xnew[7, ] <- NA
Xnew <- single(Xnew)
Yref <- single(cbind(Tn %*% c(1.5, -0.8, 0.4) + 10, Tn %*% c(-0.3, 1.1, 0.7)) + rnorm(14, sd = 0.2))
Yref[3, 2] <- NA

blocks <- list()
cases <- list()
add <- function(kase, id, plane, x) {
  x <- as.matrix(x)
  blocks[[length(blocks) + 1]] <<- list(kase = kase, id = id, plane = plane, x = x)
}

# A case: method 3 PLS1 / 4 PLS2 / 2 PCR; wx, wy weights; centre TRUE/FALSE; test samples of a
# test-set model; Acomp components stored, A used; nhdr the samples the model's header counts.
make_case <- function(kase, method, wx, wy, centre, ntest, Acomp, A, ycols, nhdr = N) {
  qq <- length(ycols)
  valid <- if (ntest > 0) 2 else 1
  cal <- seq_len(N - ntest) # the fit uses the calibration samples
  Xw <- single(sweep(Xcal, 2, wx, "*"))
  Yw <- single(sweep(Ycal[, ycols, drop = FALSE], 2, wy, "*"))
  xc <- if (centre) colMeans(Xw[cal, ]) else rep(0, m)
  yc <- if (centre) colMeans(Yw[cal, , drop = FALSE]) else rep(0, qq)
  E <- sweep(Xw[cal, ], 2, xc)
  F <- sweep(Yw[cal, , drop = FALSE], 2, yc)
  if (method == 2) {
    V <- svd(E)$v[, 1:Acomp, drop = FALSE]
    Tc <- E %*% V
    W <- V; P <- V
    Q <- t(solve(crossprod(Tc), crossprod(Tc, F)))
  } else {
    d <- data.frame(y = I(F)); d$X <- I(E)
    fit <- plsr(y ~ X, ncomp = Acomp, data = d, center = FALSE, scale = FALSE, method = "oscorespls")
    W <- unclass(fit$loading.weights); P <- unclass(fit$loadings)
    Q <- matrix(unclass(fit$Yloadings), qq, Acomp)
    Tc <- unclass(fit$scores)
  }
  W <- single(W); P <- single(P); Q <- single(Q)
  I0 <- nhdr - ntest
  squ <- matrix(1000, 6, Acomp); squ[1, ] <- colSums(Tc^2); squ <- single(squ)
  # plausible validation variances (inputs of the prediction)
  Ea <- E; Fa <- F
  xtot <- numeric(Acomp + 1); xvar <- matrix(0, Acomp + 1, m); yvar <- matrix(0, Acomp + 1, qq)
  for (a in 0:Acomp) {
    if (a > 0) {
      Ea <- Ea - Tc[, a] %o% P[, a]
      Fa <- Fa - Tc[, a] %o% Q[, a]
    }
    xtot[a + 1] <- 1.2 * sum(Ea^2) / (length(cal) * (m - a))
    xvar[a + 1, ] <- 1.2 * colMeans(Ea^2)
    yvar[a + 1, ] <- 1.3 * colMeans(Fa^2)
  }
  xtot <- single(xtot); xvar <- single(xvar); yvar <- single(yvar)
  himean <- single(1 / I0 + (1:Acomp) / length(cal))
  add(kase, 5, 1, t(single(wx))); add(kase, 6, 1, t(single(wy)))
  add(kase, 9, 1, t(single(xc))); add(kase, 10, 1, t(single(yc)))
  add(kase, 28, 1, t(W)); add(kase, 27, 1, t(P)); add(kase, 29, 1, t(Q))
  add(kase, 32, 1, squ); add(kase, 16, 1, xvar); add(kase, 18, 1, yvar)
  add(kase, 12, 1, matrix(xtot, ncol = 1)); add(kase, 26, 1, matrix(himean, ncol = 1))
  wx <- single(wx); wy <- single(wy); xc <- single(xc); yc <- single(yc)

  # the prediction
  n <- nrow(Xnew)
  S <- matrix(NA, A + 1, n); Tt <- matrix(0, A, n); H <- matrix(0, A, n)
  yhat <- array(NA, c(n, qq, A)); dev <- array(NA, c(n, qq, A))
  Eres <- NULL
  warn <- NULL
  for (i in 1:n) {
    e <- Xnew[i, ] * wx - xc
    miss <- sum(is.na(e))
    pres <- !is.na(e)
    s <- function(e, a) if (m - miss - a < 1) NA else sum(e[pres]^2) / (m - miss - a)
    S[1, i] <- s(e, 0)
    h <- 1 / I0
    for (a in 1:A) {
      t <- sum(e[pres] * W[pres, a])
      e <- e - t * P[, a]
      Tt[a, i] <- t
      S[a + 1, i] <- s(e, a)
      h <- h + t^2 / squ[1, a]
      H[a, i] <- h
    }
  }
  for (a in 1:A) {
    part <- t(Tt[1:a, , drop = FALSE]) %*% t(Q[, 1:a, drop = FALSE])
    yhat[, , a] <- sweep(sweep(part, 2, yc, "+"), 2, wy, "/")
    for (i in 1:n) {
      r <- if (is.na(S[a + 1, i])) 0 else S[a + 1, i] / xtot[a + 1]
      f <- r + H[a, i] + 1 / I0
      for (j in 1:qq) {
        dev[i, j, a] <- if (a + 1 < I0) sqrt(yvar[a + 1, j] * f * (1 - (a + 1) / I0)) / wy[j]
                        else sqrt(yvar[a + 1, j] * 0.5 * f) / wy[j]
      }
    }
  }
  meanS <- apply(S, 1, function(v) if (all(is.na(v))) NA else mean(v, na.rm = TRUE))
  # statistics against the references
  stat <- function(ref, val) {
    ok <- !is.na(ref) & !is.na(val)
    ref <- ref[ok]; val <- val[ok]; n2 <- length(ref)
    if (n2 < 2) return(rep(NA, 9))
    icm <- coef(lm(ref ~ val))
    corr <- icm[1] + icm[2] * val
    b2 <- mean(ref - corr)
    sepc <- sqrt(sum((ref - corr - b2)^2) / (n2 - 1))
    bias <- mean(val - ref)
    fit <- coef(lm(val ~ ref))
    c(sqrt(mean((val - ref)^2)), sqrt(sum((val - ref - bias)^2) / (n2 - 1)), bias, fit[2], fit[1],
      cor(ref, val), sepc, icm[2], icm[1])
  }
  for (a in 1:A) {
    add(kase, -86, a, yhat[, , a])
    add(kase, -87, a, dev[, , a])
  }
  for (j in 1:qq) add(kase, -90, j, t(sapply(1:A, function(a) stat(Yref[, ycols[j]], yhat[, j, a]))))
  add(kase, -20, 1, S); add(kase, -30, 1, Tt); add(kase, -33, 1, H)
  add(kase, -12, 1, matrix(meanS, ncol = 1))
  # warnings at the default limits
  lim <- c(h = 3, s = 2.6, e = 2.6)
  near <- function(v, l) !is.na(v) && abs(v / l - 1) < 1e-3
  for (a in 0:A) {
    Ea <- matrix(NA, n, m)
    for (i in 1:n) {
      e <- Xnew[i, ] * wx - xc
      pres <- !is.na(e)
      if (a > 0) for (c in 1:a) e <- e - Tt[c, i] * P[, c]
      Ea[i, ] <- e
      if (a >= 1) {
        v <- H[a, i] / himean[a]
        stopifnot(!near(v, lim["h"]))
        if (v > lim["h"]) warn <- rbind(warn, c(100, i, -1, a, v))
      }
      if (!is.na(S[a + 1, i])) {
        v <- sqrt(S[a + 1, i] / xtot[a + 1])
        stopifnot(!near(v, lim["s"]))
        if (v > lim["s"]) warn <- rbind(warn, c(122, i, -1, a, v))
      }
      for (k in which(pres)) {
        v <- abs(e[k]) / sqrt(xvar[a + 1, k])
        stopifnot(!near(v, lim["e"]))
        if (v > lim["e"]) warn <- rbind(warn, c(131, i, k, a, v))
      }
    }
    add(kase, -37, a, Ea)
  }
  if (A >= 3) {
    e3 <- 100 * (1 - xtot[4] / xtot[1])
    if (e3 < 20) warn <- rbind(warn, c(153, -1, -1, 3, e3))
  }
  add(kase, -1000, 1, warn)
  cases[[length(cases) + 1]] <<- c(kase, method, nhdr, ntest, valid, if (centre) 1 else 2, Acomp, A, m, qq,
                                   ycols[1])
}

# PLS2, X and Y weighted 1/sd, centred, 3 of 5 components, leverage correction
make_case(0, 4, 1 / apply(Xcal, 2, sd), 1 / apply(Ycal, 2, sd), TRUE, 0, 5, 3, 1:2)
# PLS1 of response 2, not centred, Y weight 0.5, test-set model (5 test samples), 2 of 4 components
make_case(1, 3, rep(1, m), 0.5, FALSE, 5, 4, 2, 2)
# PCR of both responses, centred, X weighted 1/sd, 4 of 4 components, leverage correction
make_case(2, 2, 1 / apply(Xcal, 2, sd), c(1, 1), TRUE, 0, 4, 4, 1:2)
# PLS1 of response 1 whose header counts 4 samples: with 3 components a + 1 reaches I0
make_case(3, 3, rep(1, m), 1, TRUE, 0, 4, 3, 1, nhdr = 4)

fmt <- function(v) ifelse(is.na(v), "kNA", trimws(formatC(v, digits = 17, format = "g")))
lines <- c("// Generated by tests/reference/engine_predict_reference.R; do not edit.",
           "// The new samples (7 x 8) and their references (7 x 2), column-major; kNA a missing value.",
           paste0("static const double kPredX[] = {", paste(fmt(as.vector(Xnew)), collapse = ", "), "};"),
           paste0("static const double kPredYRef[] = {", paste(fmt(as.vector(Yref)), collapse = ", "), "};"))
for (b in seq_along(blocks)) {
  lines <- c(lines, paste0("static const double kPredV", b, "[] = {",
                           paste(fmt(as.vector(blocks[[b]]$x)), collapse = ", "), "};"))
}
lines <- c(lines, "// {case, id (negative: expected result; -1000 the warnings: number, sample, variable, a, value),",
           "//  plane, rows, cols, values}",
           "static const SRefBlock kPredBlocks[] = {")
for (b in seq_along(blocks)) {
  x <- blocks[[b]]
  lines <- c(lines, sprintf("    {%d, %d, %d, %d, %d, kPredV%d},", x$kase, x$id, x$plane, nrow(x$x), ncol(x$x), b))
}
lines <- c(lines, "};",
           "// {case, method, N, test samples, validation, centring, components stored, used, m, q, first Y column}",
           "static const SPredCase kPredCases[] = {")
for (cs in cases) lines <- c(lines, paste0("    {", paste(cs, collapse = ", "), "},"))
lines <- c(lines, "};")
writeLines(lines, out)
