# Reference values for calibrations with missing values (tests/engine/MissingValuesReferenceTest.cpp):
# NIPALS over the present values only and the residual, leverage and validation statistics and
# object warnings that follow, implemented here independently in double precision.
# Rerun from the repository root:  Rscript tests/reference/engine_missing_reference.R
# Writes tests/engine/MissingValuesReference.inc.
#
# Data: mtcars, X = cyl disp hp drat wt vs am gear carb (32 x 9) with 15 cells missing, Y = mpg qsec
# with 3 cells missing, in single precision; three variants of X: sample 6 with every value
# missing, variable 4 missing in every sample of cross-validation segment 2, variable 7 present in
# sample 10 alone, variable 1 present in segment 1 alone; and disp hp wt alone (32 x 3) for more
# components than variables.
# The algorithm, per pass (the samples carrying the left-out code take no part in the sums):
# - weights 1/sd over the present values (over the calibration samples of a test set, over all
#   samples otherwise), 1 with fewer than two values; centres over the present included values;
# - NIPALS: a start column of largest sum of squares (missing as 0); w = X'u over the present
#   elements, divided by u'u less the squares of u where X is missing; w to unit length; scores
#   t = Xw over each sample's present elements divided by w'w less the missing squares (0 when the
#   divisor is 0); PCA and PCR iterate on t until the included scores change by less than 1e-12
#   (at most 100 iterations), PLS2 on u = Yq; q and p projected like w; Y and X deflated;
# - leverage t^2 / t't summed over components, plus 1 / N, capped at 0.99 after the first;
# - calibration variances: squares over the present included residuals / their count;
#   leverage-corrected: per variable divided by (m (N - c) - a max(N - c, m)) / m and (1 - h)^2,
#   per sample by count (1 - h)^2; test set and cross validation: per X variable divided by
#   count (m - a) / m (missing from a = m on), per sample by count - a (X) or count (Y); segments
#   summed and divided by the number of segments that gave a value; RMSE in unweighted units.
# The script stops if an iteration ends at the 100-iteration limit (such scores depend on rounding).

source("tests/reference/single_precision.R")
out <- "tests/engine/MissingValuesReference.inc"
iterLimitHit <- FALSE


guard <- function(num, den) if (!is.finite(den) || den == 0 || !is.finite(num / den)) NA else num / den

nipload <- function(M, t, inc) {
  tt <- sum(t[inc]^2)
  v <- numeric(ncol(M))
  for (k in seq_len(ncol(M))) {
    x <- M[, k]
    pres <- inc & !is.na(x)
    # no present value among the included samples: the divisor is zero
    v[k] <- if (!any(pres)) NA else guard(sum(x[pres] * t[pres]), tt - sum(t[inc & is.na(x)]^2))
    if (is.na(v[k])) return(list(v = v, fail = k))
  }
  list(v = v, fail = 0)
}

nipscore <- function(M, p) {
  pp <- sum(p^2)
  apply(M, 1, function(x) {
    pres <- !is.na(x)
    r <- guard(sum(x[pres] * p[pres]), pp - sum(p[!pres]^2))
    if (is.na(r)) 0 else r
  })
}

nipstart <- function(M, inc) {
  ss <- apply(M, 2, function(x) sum(x[inc & !is.na(x)]^2))
  u <- M[, which.max(ss)]
  u[is.na(u)] <- 0
  u
}

weights_of <- function(M, sd1, use) {
  apply(M, 2, function(x) {
    if (!sd1) return(1)
    v <- x[use & !is.na(x)]
    if (length(v) < 2) return(1)
    s <- sd(v)
    if (s == 0) 1 else 1 / s
  })
}

# One pass: calibration on the samples whose code differs from `lo`.
pass <- function(X0, Y0, type, centre, xsd, ysd, codes, lo, A, leaveOutW, st, calPass, validation, cnt) {
  n <- nrow(X0); m <- ncol(X0); yp <- type != "pca"
  inc <- codes != lo
  wuse <- if (leaveOutW) inc else rep(TRUE, n)
  xw <- weights_of(X0, xsd, wuse)
  X <- sweep(X0, 2, xw, "*")
  if (yp) { yw <- weights_of(Y0, ysd, wuse); Y <- sweep(Y0, 2, yw, "*"); q <- ncol(Y) }
  xc <- rep(0, m); yc <- if (yp) rep(0, q) else NULL
  if (centre) {
    xc <- apply(X, 2, function(x) { v <- x[inc & !is.na(x)]; if (length(v)) mean(v) else 0 })
    X <- sweep(X, 2, xc, "-")
    if (yp) {
      yc <- apply(Y, 2, function(x) { v <- x[inc & !is.na(x)]; if (length(v)) mean(v) else 0 })
      Y <- sweep(Y, 2, yc, "-")
    }
  }
  xCal <- colSums(!is.na(X) & inc); xVal <- colSums(!is.na(X) & !inc)
  if (yp) { yCal <- colSums(!is.na(Y) & inc); yVal <- colSums(!is.na(Y) & !inc) }
  nCal <- sum(inc)
  Tm <- matrix(0, A, n); W <- matrix(0, A, m); P <- matrix(0, A, m); L <- matrix(0, A, n)
  Q <- if (yp) matrix(0, A, q) else NULL
  test <- validation == "test"
  stats <- function(a, E, isX) {
    r <- a + 1
    cntS <- if (isX) cnt$x else cnt$y
    cntC <- if (isX) xCal else yCal
    cntV <- if (isX) xVal else yVal
    nv <- ncol(E)
    pre <- if (isX) "x" else "y"
    sq <- E^2; sq[is.na(sq)] <- 0
    wlev <- if (a == 0) rep(1, n) else (1 - L[a, ])^2
    # bias of the validated samples
    if (validation != "leverage" && !(calPass && validation == "cross")) {
      for (k in seq_len(nv)) {
        if (cntV[k] > 0) {
          e <- E[!inc, k]; st[[paste0(pre, "Bias")]][r, k] <<- st[[paste0(pre, "Bias")]][r, k] + sum(e[!is.na(e)]) / cntV[k]
        } else if (a == 0) st[[paste0(pre, "NoCount")]][k] <<- st[[paste0(pre, "NoCount")]][k] + 1
      }
    }
    # per sample
    rs <- rowSums(sq)
    if (calPass) {
      v <- ifelse(cntS < 1 | (test & codes == -1), NA, rs / cntS)
      st[[paste0(pre, "CalSamp")]][r, ] <<- v
    }
    if (validation == "leverage") {
      v <- ifelse(cntS == 0, NA, rowSums(sq / (wlev * cntS)))
      if (a > 0) v[L[a, ] >= 1 & cntS != 0] <- 0
      st[[paste0(pre, "ValSamp")]][r, ] <<- v
    } else if (!(validation == "cross" && calPass)) {
      vd <- if (isX) cntS - a else cntS
      for (i in seq_len(n)) {
        valid <- if (test) codes[i] == -1 else codes[i] == lo
        if (valid) st[[paste0(pre, "ValSamp")]][r, i] <<- if (vd[i] < 1) NA else rs[i] / vd[i]
        else if (test) st[[paste0(pre, "ValSamp")]][r, i] <<- NA
      }
    }
    # per variable
    if (calPass) {
      cv <- ifelse(cntC < 1, NA, colSums(sq * inc) / cntC)
      st[[paste0(pre, "CalVar")]][r, ] <<- cv
      st[[paste0(pre, "Tot")]][r, 1] <<- mean(cv[!is.na(cv)])
    }
    if (!(calPass && validation == "cross")) {
      if (validation == "leverage") {
        for (k in seq_len(nv)) {
          if (isX) {
            N <- cntC[k]; cc <- if (centre) 1 else 0
            d <- m * (N - cc) - a * max(N - cc, m)
            st$xValVar[r, k] <<- if (d <= 0) NA else sum(sq[!is.na(E[, k]), k] / (wlev[!is.na(E[, k])] * d / m))
          } else {
            val <- if (cntC[k] < 1) NA else sum(sq[!is.na(E[, k]), k] / (wlev[!is.na(E[, k])] * cntC[k]))
            st$yValVar[r, k] <<- val
            if (a > 0) st$rmseVal[a, k] <<- sqrt(val) / yw[k]
          }
        }
      } else {
        tot <- 0; counted <- 0
        for (k in seq_len(nv)) {
          bad <- if (isX) (cntV[k] == 0 || a >= m) else cntV[k] < 1
          val <- NA
          if (bad) {
            st[[paste0(pre, "SegCounter")]][r, k] <<- st[[paste0(pre, "SegCounter")]][r, k] + 1
          } else {
            counted <- counted + 1
            div <- if (isX) cntV[k] * (m - a) / m else cntV[k]
            val <- sum(sq[!inc, k]) / div
            tot <- tot + val
          }
          nm <- paste0(pre, "ValVar")
          if (lo <= 0) st[[nm]][r, k] <<- val
          else if (!is.na(val)) st[[nm]][r, k] <<- st[[nm]][r, k] + val
          if (!isX && a > 0 && !is.na(val)) {
            o <- sqrt(val) / yw[k]
            if (validation == "cross") st$rmseVal[a, k] <<- st$rmseVal[a, k] + val * cntV[k] / yw[k]^2
            else st$rmseVal[a, k] <<- o
          }
        }
        if (!calPass) st[[paste0(pre, "SegTot")]][r, lo] <<- tot / counted
      }
    }
    if (calPass) {
      vv <- st[[paste0(pre, "ValVar")]][r, ]
      st[[paste0(pre, "Tot")]][r, 2] <<- if (all(is.na(vv))) NA else mean(vv[!is.na(vv)])
    }
  }
  for (a in 0:A) {
    if (calPass) { st$xRes[[a + 1]] <- X; if (yp) st$yRes[[a + 1]] <- Y }
    stats(a, X, TRUE)
    if (yp) stats(a, Y, FALSE)
    if (calPass && yp && a > 0) {
      st$rmseCal[a, ] <- sqrt(st$yCalVar[a + 1, ]) / yw
    }
    if (a == A) break
    a1 <- a + 1
    u <- if (type %in% c("pls1", "pls2")) nipstart(Y, inc) else nipstart(X, inc)
    prev <- NULL
    iter <- 0
    repeat {
      iter <- iter + 1
      wl <- nipload(X, u, inc)
      if (wl$fail) return(list(fail = c(a1, 1, wl$fail), st = st))
      w <- wl$v
      ww <- sum(w^2)
      w <- w / sqrt(ww)
      t <- nipscore(X, w)
      conv <- function() {
        if (iter <= 1) { prev <<- t; return(TRUE) }
        s <- sum((t[inc] - prev[inc])^2); prev <<- t
        if (sqrt(s) < 1e-12) return(FALSE)
        if (iter >= 100) iterLimitHit <<- TRUE
        iter < 100
      }
      if (type %in% c("pca", "pcr")) { if (conv()) { u <- t; next } }
      if (yp) { ql <- nipload(Y, t, inc); if (ql$fail) return(list(fail = c(a1, 4, ql$fail), st = st)); qv <- ql$v }
      if (type == "pls2") { u <- nipscore(Y, qv); if (conv()) next }
      break
    }
    if (yp) { Y <- Y - outer(t, qv); Q[a1, ] <- qv }
    pl <- nipload(X, t, inc)
    if (pl$fail) return(list(fail = c(a1, 5, pl$fail), st = st))
    X <- X - outer(t, pl$v)
    Tm[a1, ] <- t; W[a1, ] <- w; P[a1, ] <- pl$v
    tt <- sum(t[inc]^2)
    if (a1 == 1) L[1, ] <- t^2 / tt + 1 / nCal
    else { L[a1, ] <- L[a1 - 1, ] + t^2 / tt; L[a1, inc] <- pmin(L[a1, inc], 0.99) }
    if (calPass) st$meanL[a1] <- mean(L[a1, inc])
    if (calPass) st$squ[, a1] <- c(tt, ww, sum(pl$v^2), if (yp) sum(qv^2) else NA, min(t), max(t))
  }
  if (calPass) {
    st$T <- Tm; st$W <- W; st$P <- P; st$L <- L; st$Q <- Q; st$E <- X; st$F <- if (yp) Y else NULL
    st$Hx <- apply(W^2, 2, cumsum); if (A == 1) st$Hx <- matrix(st$Hx, 1)
  }
  list(fail = NULL, st = st)
}

cal <- function(X0, Y0, type = "pca", centre = TRUE, xsd = FALSE, ysd = FALSE,
                validation = "leverage", codes = rep(1, nrow(X0)), A = 2, S = max(codes)) {
  n <- nrow(X0); m <- ncol(X0); yp <- type != "pca"; q <- if (yp) ncol(Y0) else 1
  z <- function(r, c) matrix(0, r, c)
  st <- list(xCalSamp = z(A + 1, n), xValSamp = z(A + 1, n), xCalVar = z(A + 1, m), xValVar = z(A + 1, m),
             xTot = z(A + 1, 2), xBias = z(A + 1, m), xNoCount = rep(0, m), xSegCounter = z(A + 1, m),
             xSegTot = z(A + 1, max(S, 1)),
             yCalSamp = z(A + 1, n), yValSamp = z(A + 1, n), yCalVar = z(A + 1, q), yValVar = z(A + 1, q),
             yTot = z(A + 1, 2), yBias = z(A + 1, q), yNoCount = rep(0, q), ySegCounter = z(A + 1, q),
             ySegTot = z(A + 1, max(S, 1)), xRes = list(), yRes = list(), rmseVal = z(A, q), rmseCal = z(A, q),
             meanL = rep(0, A), squ = matrix(NA, 6, A))
  cnt <- list(x = rowSums(!is.na(X0)), y = if (yp) rowSums(!is.na(Y0)) else NULL)
  if (validation == "cross") {
    for (s in 1:S) {
      r <- pass(X0, Y0, type, centre, xsd, ysd, codes, s, A, FALSE, st, FALSE, validation, cnt)
      if (!is.null(r$fail)) return(list(fail = c(segment = s, r$fail)))
      st <- r$st
    }
    nFrozen <- sum(codes == -4)
    for (l in 1:(A + 1)) {
      st$xBias[l, ] <- st$xBias[l, ] / (S - st$xNoCount)
      st$xValVar[l, ] <- st$xValVar[l, ] / (S - st$xSegCounter[l, ])
      st$xValVar[l, S - st$xSegCounter[l, ] == 0] <- NA
      if (yp) {
        st$yBias[l, ] <- st$yBias[l, ] / (S - st$yNoCount)
        st$yValVar[l, ] <- st$yValVar[l, ] / (S - st$ySegCounter[l, ])
        if (l > 1) for (j in 1:q) {
          N <- n - nFrozen - sum(codes != -4 & is.na(Y0[, j]))
          st$rmseVal[l - 1, j] <- sqrt(st$rmseVal[l - 1, j] / N)
        }
      }
    }
  }
  r <- pass(X0, Y0, type, centre, xsd, ysd, codes, -1, A, validation == "test", st, TRUE, validation, cnt)
  if (!is.null(r$fail)) return(list(fail = c(segment = 0, r$fail)))
  r$st
}

# Object warnings of one block after a components (the checks as the calibration makes them).
calwarn <- function(st, isX, a, codes, yp, type, lim) {
  pre <- if (isX) "x" else "y"
  out <- list()
  add <- function(num, val, limv = -1, s = -1, xv = -1, yv = -1) out[[length(out) + 1]] <<- c(num, val, limv, s, xv, yv, a)
  L <- st$L; mL <- st$meanL
  cs <- st[[paste0(pre, "CalSamp")]]; vs <- st[[paste0(pre, "ValSamp")]]
  tc <- st[[paste0(pre, "Tot")]][, 1]; tv <- st[[paste0(pre, "Tot")]][, 2]
  cv <- st[[paste0(pre, "CalVar")]]; vv <- st[[paste0(pre, "ValVar")]]
  E <- st[[paste0(pre, "Res")]][[a + 1]]
  r <- a + 1; n <- length(codes); nv <- ncol(cv)
  ok <- function(x) length(x) == 1 && !is.na(x) && is.finite(x)
  for (i in 1:n) {
    lev <- FALSE; res <- FALSE; h <- NA; s <- NA
    if (a > 0) { h <- L[a, i] / mL[a]; lev <- ok(h) && h > lim[1] }
    if (codes[i] == -1) next
    s <- sqrt(cs[r, i] / tc[r]); res <- ok(s) && s > lim[8]
    if (isX) { if (lev && !yp) add(100, h, s = i); if (res) add(121, s, s = i) }
    else if (lev && res) add(102, h, s, s = i)
    else { if (lev) add(100, h, s = i); if (res) add(123, s, s = i) }
  }
  for (i in 1:n) {
    test <- codes[i] == -1
    if (test) { s <- sqrt(vs[r, i] / tv[r]); if (ok(s) && s > lim[9]) add(if (isX) 122 else 124, s, s = i) }
    if (nv <= 1) next
    for (j in 1:nv) {
      v <- if (test) vv[r, j] else cv[r, j]
      e <- E[i, j]
      if (is.na(e) || is.na(v)) next
      rr <- abs(e) / sqrt(v)
      if (ok(rr) && rr > (if (test) lim[14] else lim[13]))
        add(if (test) (if (isX) 131 else 141) else (if (isX) 130 else 140), rr, s = i,
            xv = if (isX) j else -1, yv = if (isX) -1 else j)
    }
  }
  for (j in 1:nv) {
    s <- sqrt(cv[r, j] / tc[r]); if (ok(s) && s > lim[10]) add(if (isX) 150 else 160, s, xv = if (isX) j else -1, yv = if (isX) -1 else j)
    s <- sqrt(vv[r, j] / tv[r]); if (ok(s) && s > lim[11]) add(if (isX) 151 else 161, s, xv = if (isX) j else -1, yv = if (isX) -1 else j)
  }
  if (a > 0) {
    chk <- if (!isX && type == "pcr") 6 else 3
    if (a == chk) {
      ec <- (1 - tc[r] / tc[1]) * 100; ev <- (1 - tv[r] / tv[1]) * 100
      if (ok(ec) && ec < lim[6]) add(if (isX) 152 else 162, ec)
      if (ok(ev) && ev < lim[6]) add(if (isX) 153 else 163, ev)
    }
    x <- tc[r] / tv[r]; if (ok(x) && x < lim[5]) add(if (isX) 170 else 171, x)
    x <- tv[r] / tc[r]; if (ok(x) && x < lim[12]) add(if (isX) 172 else 173, x)
    if (a <= 3 && !is.na(tv[r]) && !is.na(tv[r - 1])) {
      x <- tv[r] / tv[r - 1]
      if (!ok(x)) add(if (isX) 180 else 181, 100)
      else if ((x - 1) * 100 > lim[2]) add(if (isX) 180 else 181, (x - 1) * 100)
    }
  }
  out
}

# suggested number of components: the validation total plus a 1 % penalty per component
suggest <- function(tot) {
  best <- NA; s <- 0
  for (a in seq_along(tot) - 1) {
    v0 <- tot[a + 1]
    if (is.na(v0)) next
    v <- v0 + a * 0.01 * tot[1]
    if (a == 0 || v < best) { s <- a; best <- v }
  }
  s
}

X <- as.matrix(mtcars[, c("cyl", "disp", "hp", "drat", "wt", "vs", "am", "gear", "carb")])
Y <- as.matrix(mtcars[, c("mpg", "qsec")])
dimnames(X) <- dimnames(Y) <- NULL
X <- single(X); Y <- single(Y)
holes <- rbind(c(2, 3), c(5, 1), c(7, 5), c(9, 2), c(11, 9), c(13, 4), c(14, 2), c(17, 7), c(20, 3),
               c(22, 8), c(25, 5), c(27, 1), c(29, 6), c(31, 4), c(32, 9))
X[holes] <- NA
Y[rbind(c(4, 1), c(19, 2), c(26, 1))] <- NA
seg4 <- rep(1:4, length.out = 32)
xs <- list(X, X, X, X)
xs[[2]][6, ] <- NA
xs[[3]][seg4 == 2, 4] <- NA
xs[[4]][-10, 7] <- NA
xs[[5]] <- X[, c(2, 3, 5)]
xs[[6]] <- X
xs[[6]][seg4 != 1, 1] <- NA
test <- rep(1, 32); test[c(3, 8, 12, 19, 24, 30)] <- -1
frozen <- seg4; frozen[c(2, 15)] <- -4
codes <- list(ones = rep(1, 32), test = test, seg4 = seg4, frozen = frozen)

# name, X variant (0-5), responses, type, centred, X 1/sd, Y 1/sd, validation, codes, components
cases <- list(
  list("pca_leverage_sd", 0, 0, "pca", TRUE, TRUE, FALSE, "leverage", "ones", 3),
  list("pca_test_uncentred", 0, 0, "pca", FALSE, FALSE, FALSE, "test", "test", 3),
  list("pca_test_beyond_rank", 4, 0, "pca", TRUE, TRUE, FALSE, "test", "test", 5),
  list("pca_leverage_single_value", 3, 0, "pca", TRUE, TRUE, FALSE, "leverage", "ones", 3),
  list("pcr_cross_sd", 0, 1, "pcr", TRUE, TRUE, TRUE, "cross", "seg4", 3),
  list("pls1_leverage_empty_sample", 1, 1, "pls1", TRUE, TRUE, TRUE, "leverage", "ones", 3),
  list("pls1_cross_frozen", 0, 1, "pls1", TRUE, TRUE, TRUE, "cross", "frozen", 4),
  list("pls1_cross_single_value", 3, 1, "pls1", TRUE, TRUE, TRUE, "cross", "seg4", 3),
  list("pls1_cross_segment_only", 5, 1, "pls1", TRUE, TRUE, TRUE, "cross", "seg4", 3),
  list("pca_cross_segment_only", 5, 0, "pca", TRUE, TRUE, FALSE, "cross", "seg4", 3),
  list("pls2_cross_segment_gap", 2, 2, "pls2", TRUE, TRUE, TRUE, "cross", "seg4", 3),
  list("pls2_test_uncentred_empty_sample", 1, 2, "pls2", FALSE, TRUE, TRUE, "test", "test", 3))

lim <- c(3, 6, 2, 50, 0.5, 20, 1.3, 3, 2.6, 3, 3, 0.75, 3, 2.6)
num <- function(v) paste(ifelse(is.na(v), "kNA", sprintf("%.9g", v)), collapse = ", ")
arr <- function(name, v) sprintf("static const double %s[] = {%s};", name, num(v))
lines <- c("// Generated by tests/reference/engine_missing_reference.R; do not edit.",
           "// X variants (32 rows) and Y (32 x 2), column-major; kNA a missing value.")
for (k in seq_along(xs)) lines <- c(lines, arr(sprintf("kMissX%d", k - 1), xs[[k]]))
lines <- c(lines, sprintf("static const SMissingX kMissX[] = {%s};",
                          paste(sprintf("{kMissX%d, %d}", seq_along(xs) - 1, sapply(xs, ncol)), collapse = ", ")))
lines <- c(lines, arr("kMissY", Y))
for (nm in names(codes)) lines <- c(lines, sprintf("static const int32_t kMissCodes_%s[] = {%s};", nm,
                                                 paste(codes[[nm]], collapse = ", ")))
lines <- c(lines, "// name, X variant, responses, type, centring, X and Y weighting, validation, codes,",
           "// components, status, suggested; matrices: id, rows, columns, values; warnings: number, value,",
           "// limit field, sample, X variable, Y variable, component.",
           "static const SMissingCase kMissingCases[] = {")
ty <- c(pca = "CAL_PCA", pcr = "CAL_PCR", pls1 = "CAL_PLS1", pls2 = "CAL_PLS2")
va <- c(leverage = "VAL_LEVERAGE", test = "VAL_TESTSET", cross = "VAL_CROSS")
for (cs in cases) {
  names(cs) <- c("name", "xv", "q", "type", "centre", "xsd", "ysd", "val", "codes", "A")
  Xc <- xs[[cs$xv + 1]]
  Yc <- if (cs$q > 0) Y[, seq_len(cs$q), drop = FALSE] else NULL
  cd <- codes[[cs$codes]]
  iterLimitHit <- FALSE
  st <- cal(Xc, Yc, cs$type, cs$centre, cs$xsd, cs$ysd, cs$val, cd, cs$A)
  if (iterLimitHit) stop("the iteration limit was reached in ", cs$name)
  yp <- cs$type != "pca"
  failed <- !is.null(st$fail)
  mats <- list()
  addm <- function(id, M) mats[[length(mats) + 1]] <<- list(id = id, M = as.matrix(M))
  wr <- list()
  if (!failed) {
    addm(11, st$xTot[, 1]); addm(12, st$xTot[, 2]); addm(15, st$xCalVar); addm(16, st$xValVar)
    addm(19, st$xCalSamp); addm(20, st$xValSamp); addm(26, st$meanL); addm(27, st$P); addm(28, st$W)
    addm(30, st$T); addm(32, st$squ); addm(33, st$L); addm(34, st$Hx)
    if (cs$val != "leverage") addm(35, st$xBias)
    if (cs$val == "cross") addm(23, st$xSegTot)
    if (yp) {
      addm(13, st$yTot[, 1]); addm(14, st$yTot[, 2]); addm(17, st$yCalVar); addm(18, st$yValVar)
      addm(21, st$yCalSamp); addm(22, st$yValSamp); addm(29, st$Q); addm(47, st$rmseCal); addm(48, st$rmseVal)
      if (cs$val != "leverage") addm(36, st$yBias)
      if (cs$val == "cross") addm(24, st$ySegTot)
    }
    for (a in 0:cs$A) {
      wr <- c(wr, calwarn(st, TRUE, a, cd, yp, cs$type, lim))
      if (yp) wr <- c(wr, calwarn(st, FALSE, a, cd, yp, cs$type, lim))
    }
  }
  sug <- if (failed) 0 else suggest(if (yp) st$yTot[, 2] else st$xTot[, 2])
  ms <- vapply(mats, function(b) sprintf("{%d, %d, %d, {%s}}", b$id, nrow(b$M), ncol(b$M), num(b$M)), "")
  ws <- vapply(wr, function(w) sprintf("{%s}", num(w)), "")
  lines <- c(lines, sprintf("    {\"%s\", %d, %d, %s, %s, %s, %s, %s, kMissCodes_%s, %d, %d, %d,", cs$name, cs$xv,
                            cs$q, ty[[cs$type]], if (cs$centre) "MC_MEAN" else "MC_ORIGO",
                            if (cs$xsd) "WC_SDEV" else "WC_CONSTANT", if (cs$ysd) "WC_SDEV" else "WC_CONSTANT",
                            va[[cs$val]], cs$codes, cs$A, if (failed) 1 else 0, sug),
             sprintf("     {%s},", paste(ms, collapse = ",\n      ")),
             sprintf("     {%s}},", paste(ws, collapse = ",\n      ")))
}
lines <- c(lines, "};")
writeLines(lines, out)
