# Reference values for the classification against stored class models (tests/engine/reference):
# three principal component class models fitted here with svd(), the classification worked out
# here in double precision with qf() for the significance limits.
# Rerun from the repository root:  Rscript tests/reference/engine_classify_reference.R
# Writes tests/engine/reference/ClassifyReference.inc.
#
# Models (six variables each, components stored beyond those used):
# 1. 12 samples, sample 4 with run code 0 (not used), X weighted 1/sd, centred, 2 of 3 components,
#    leverage correction; its sample 7 lacks variable 3 in the stored X;
# 2. 10 samples in 5 cross-validation segments, unweighted, centred, 1 of 2 components;
# 3. 12 samples, 3 of them test samples, test-set validation, not centred, 2 of 3 components.
# Nine new samples: two drawn from each class, one far outside every class, one of class 2 with two
# values missing, one with every value missing.
# The classification, reproduced independently:
# - a sample's residual variance on model k: E = x * xWeight - xCent, A_k components removed with the
#   loadings, s = sum E^2 / (m - miss - A_k); Si = sqrt(s), and for a model's own calibration
#   samples Si = sqrt(U (V - A) / (V U - z V - max(U - z, V) A) s) (U used samples, V present values,
#   z 1 when centred);
# - S0 = sqrt(total residual X validation variance at A_k); leverage 1 / N_k + sum t^2 / SquSum;
# - membership at 0.1, 0.5, 1, 5, 10, 25 %: Si <= S0 sqrt(qf(1 - level, 1, df)) (df N - A - 1 with
#   leverage correction and centring, the test samples with a test set, N with cross validation)
#   and leverage <= 3 (A + 1) / (N - test samples);
# - variable residuals of class c's samples on model k: sum E^2 / (f (m - A_k) / m), f the used
#   samples with the value present (on its own model the stored calibration variance); model
#   distance, discrimination power and modelling power from them.
# Rows 2 to 6 of the sums of squares hold 1000, which the classification must not read.

out <- "tests/engine/reference/ClassifyReference.inc"

source("tests/reference/single_precision.R")

set.seed(31122026)
m <- 6
mu <- list(c(10, 12, 8, 15, 9, 11), c(14, 9, 12, 10, 13, 8), c(6, 7, 5, 6, 8, 7))
dir <- lapply(1:3, function(k) qr.Q(qr(matrix(rnorm(m * 2), m, 2))))
draw <- function(k, n) {
  t <- cbind(rnorm(n, sd = 2), rnorm(n, sd = 0.8))
  sweep(t %*% t(dir[[k]]) + matrix(rnorm(n * m, sd = 0.25), n, m), 2, mu[[k]], "+")
}
Ns <- c(12, 10, 12)
Xc <- lapply(1:3, function(k) single(draw(k, Ns[k])))
codes <- list(c(1, 1, 1, 0, rep(1, 8)), rep(1:5, 2), c(1, 1, -1, 1, 1, -1, 1, 1, 1, -1, 1, 1))
valid <- c(1, 3, 2)
centred <- c(TRUE, TRUE, FALSE)
Acomp <- c(3, 2, 3)
A <- c(2, 1, 2)
wx <- list(single(1 / apply(Xc[[1]], 2, sd)), rep(1, m), rep(1, m))
ntest <- sapply(codes, function(cd) sum(cd == -1))
flags <- lapply(1:3, function(k) as.integer(!(codes[[k]] == 0 | (codes[[k]] == -1 & valid[k] == 2))))

Xnew <- rbind(draw(1, 2), draw(2, 2), draw(3, 2), mu[[1]] + c(8, -6, 9, -7, 6, 10), draw(2, 1),
              rep(NA, m))
Xnew[8, c(1, 5)] <- NA
Xnew <- single(Xnew)

blocks <- list()
add <- function(model, id, plane, x) {
  blocks[[length(blocks) + 1]] <<- list(model = model, id = id, plane = plane, x = as.matrix(x))
}

models <- list()
for (k in 1:3) {
  cal <- flags[[k]] == 1
  Xw <- sweep(Xc[[k]], 2, wx[[k]], "*")
  xc <- if (centred[k]) colMeans(Xw[cal, ]) else rep(0, m)
  E <- sweep(Xw[cal, ], 2, xc)
  V <- single(svd(E)$v[, 1:Acomp[k]])
  Tc <- E %*% V
  squ <- matrix(1000, 6, Acomp[k]); squ[1, ] <- colSums(Tc^2); squ <- single(squ)
  z <- if (centred[k]) 1 else 0
  nc <- sum(cal)
  xtot <- numeric(Acomp[k] + 1); cvar <- matrix(0, Acomp[k] + 1, m); csam <- matrix(0, Acomp[k] + 1, Ns[k])
  Ea <- E
  for (a in 0:Acomp[k]) {
    if (a > 0) Ea <- Ea - Tc[, a] %o% V[, a]
    xtot[a + 1] <- 1.15 * sum(Ea^2) / (nc * (m - a))
    cvar[a + 1, ] <- colSums(Ea^2) / (nc - a - z)
    csam[a + 1, which(cal)] <- rowSums(Ea^2) / (m - a)
  }
  raw <- Xc[[k]]
  if (k == 1) raw[7, 3] <- NA
  md <- list(N = Ns[k], A = A[k], wx = single(wx[[k]]), xc = single(xc), P = V, squ = squ,
             xtot = single(xtot), cvar = single(cvar), raw = raw, flags = flags[[k]], z = z)
  models[[k]] <- md
  add(k, 5, 1, t(md$wx)); add(k, 9, 1, t(md$xc)); add(k, 27, 1, t(V)); add(k, 28, 1, t(V))
  add(k, 32, 1, squ); add(k, 12, 1, matrix(md$xtot, ncol = 1)); add(k, 15, 1, md$cvar)
  add(k, 19, 1, single(csam)); add(k, 1, 1, raw); add(k, -1, 1, matrix(codes[[k]], nrow = 1))
}

# set X (rows), flags on model k: residual variances at A_k, scores, leverages, residuals
project <- function(X, fl, k) {
  md <- models[[k]]
  Ak <- md$A
  I0 <- md$N - sum(fl == 0)
  R <- nrow(X)
  res <- list(s = rep(NA, R), t = matrix(NA, Ak, R), h = matrix(NA, Ak, R), E = matrix(NA, R, m),
              miss = rep(0, R), fl = fl)
  for (i in 1:R) {
    if (fl[i] == 0) next
    miss <- sum(is.na(X[i, ]))
    if (miss == m) { res$fl[i] <- 0; next }
    res$miss[i] <- miss
    e <- X[i, ] * md$wx - md$xc
    pres <- !is.na(e)
    h <- 1 / I0
    for (a in seq_len(Ak)) {
      t <- sum(e[pres] * md$P[pres, a])
      e <- e - t * md$P[, a]
      h <- h + t^2 / md$squ[1, a]
      res$t[a, i] <- t
      res$h[a, i] <- h
    }
    res$s[i] <- if (m - miss - Ak < 1) NA else sum(e[pres]^2) / (m - miss - Ak)
    res$E[i, ] <- e
  }
  res$skipped <- sum(res$fl == 0)
  res
}

M <- 3; n <- nrow(Xnew)
siNew <- matrix(NA, M, n); levNew <- matrix(NA, n, M)
siCal <- lapply(1:M, function(c) matrix(NA, M, Ns[c]))
Pv <- lapply(1:M, function(c) matrix(NA, M, m))
for (k in 1:M) {
  p <- project(Xnew, rep(1, n), k)
  siNew[k, ] <- sqrt(p$s)
  levNew[, k] <- p$h[A[k], ]
  add(0, -(1099 + k), 1, p$t); add(0, -(1199 + k), 1, p$h)
}
for (c in 1:M) for (k in 1:M) {
  p <- project(models[[c]]$raw, models[[c]]$flags, k)
  if (c != k) {
    siCal[[c]][k, ] <- sqrt(p$s)
    for (j in 1:m) {
      f <- Ns[c] - p$skipped - sum(is.na(models[[c]]$raw[p$fl == 1, j]))
      Pv[[c]][k, j] <- if (f <= 0 || m - A[k] <= 0) NA else
        sum(p$E[p$fl == 1, j]^2, na.rm = TRUE) / (f * (m - A[k]) / m)
    }
  } else {
    U <- Ns[c] - p$skipped
    for (i in 1:Ns[c]) {
      if (is.na(p$s[i])) next
      V <- m - p$miss[i]; Rr <- V - A[k]; z <- models[[k]]$z
      D <- V * U - z * V - max(U - z, V) * A[k]
      if (D > 0 && Rr > 0) siCal[[c]][k, i] <- sqrt(U * Rr / D * p$s[i])
    }
    Pv[[c]][k, ] <- models[[k]]$cvar[A[k] + 1, ]
  }
}
S0 <- sapply(1:M, function(k) sqrt(models[[k]]$xtot[A[k] + 1]))
MD <- matrix(NA, M, M)
for (i in 1:M) for (l in i:M) {
  MD[i, l] <- MD[l, i] <- (mean(Pv[[i]][l, ]) + mean(Pv[[l]][i, ])) / (mean(Pv[[i]][i, ]) + mean(Pv[[l]][l, ]))
}
for (i in 1:M) {
  DP <- matrix(NA, M, m)
  for (l in 1:M) DP[l, ] <- sqrt((Pv[[l]][i, ] + Pv[[i]][l, ]) / (Pv[[l]][l, ] + Pv[[i]][i, ]))
  add(0, -96, i, DP)
}
MP <- t(sapply(1:M, function(k) {
  cv <- models[[k]]$cvar
  pmax(0, 1 - sqrt(cv[A[k] + 1, ] / cv[1, ]))
}))
levels <- c(0.1, 0.5, 1, 5, 10, 25)
LSall <- matrix(NA, 6, M); LHall <- matrix(NA, 6, M)
for (g in 1:6) {
  mem <- matrix(NA, n, M)
  for (k in 1:M) {
    df <- switch(valid[k], Ns[k] - A[k] - models[[k]]$z, ntest[k], Ns[k])
    LS <- S0[k] * sqrt(qf(1 - levels[g] / 100, 1, df))
    LH <- 3 * (A[k] + 1) / (Ns[k] - ntest[k])
    LSall[g, k] <- LS; LHall[g, k] <- LH
    for (i in 1:n) {
      if (is.na(siNew[k, i])) next
      stopifnot(abs(siNew[k, i] / LS - 1) > 2e-3, abs(levNew[i, k] / LH - 1) > 2e-3)
      mem[i, k] <- if (siNew[k, i] > LS || levNew[i, k] > LH) 0 else 1
    }
  }
  add(0, -104, g, mem)
}
add(0, -2000, 1, LSall); add(0, -2001, 1, LHall)
add(0, -92, 1, matrix(S0, ncol = 1)); add(0, -93, 1, siNew); add(0, -94, 1, sweep(siNew, 1, S0, "/"))
add(0, -95, 1, MP); add(0, -97, 1, MD)
for (c in 1:M) add(0, -(999 + c), 1, siCal[[c]])

fmt <- function(v) ifelse(is.na(v), "kNA", trimws(formatC(v, digits = 17, format = "g")))
lines <- c("// Generated by tests/reference/engine_classify_reference.R; do not edit.",
           sprintf("// The new samples (%d x %d), column-major; kNA a missing value.", n, m),
           paste0("static const double kClassX[] = {", paste(fmt(as.vector(Xnew)), collapse = ", "), "};"))
for (b in seq_along(blocks))
  lines <- c(lines, paste0("static const double kClassV", b, "[] = {",
                           paste(fmt(as.vector(blocks[[b]]$x)), collapse = ", "), "};"))
lines <- c(lines, "// {model (0: expected result), id (negative: expected result; -1 the run codes; -2000 and -2001",
           "//  the distance and leverage limits, a row per level and a column per model), plane, rows, cols,",
           "//  values}", "static const SClassBlock kClassBlocks[] = {")
for (b in seq_along(blocks)) {
  x <- blocks[[b]]
  lines <- c(lines, sprintf("    {%d, %d, %d, %d, %d, kClassV%d},", x$model, x$id, x$plane, nrow(x$x), ncol(x$x), b))
}
lines <- c(lines, "};", "// {samples, test samples, validation, centring, components stored, used}",
           "static const SClassModelInfo kClassModels[] = {")
for (k in 1:M)
  lines <- c(lines, sprintf("    {%d, %d, %d, %d, %d, %d},", Ns[k], ntest[k], valid[k], if (centred[k]) 1 else 2,
                            Acomp[k], A[k]))
lines <- c(lines, "};")
writeLines(lines, out)
