# Reference values of the response-surface model analysis: quadratic fits by lm of a rotatable
# three-variable central composite design with six centre runs (two responses, one with a maximum,
# one with a saddle, and the second also in units of 1e-4), a three-variable Box-Behnken design
# with three centre runs (a minimum), a face-centred two-variable central composite design run
# twice (pure error from every replicated design point) with the full model and with the cross
# term alone, the central composite design with its square terms alone, and a plain table of four
# variables with three of the six cross terms and every square term. Per response: the
# stationary point in the original units -1/2 B^-1 b, the prediction there, the eigenvalues of B
# (ascending) with their eigenvectors (largest component made positive), the kind of point, the
# model-check rows (TSS - RSS(linear), the cross terms, the squares after the cross terms, the
# squares alone, the error) and the lack-of-fit rows (lack of fit, pure error, total error) with
# the F test 1 - pf(F, d, f). Inputs are rounded to single precision before the fits.
# Run from the repository root: Rscript tests/reference/calc_rs_analysis.R
source("tests/reference/single_precision.R")
out <- "tests/calc/RsAnalysisReference.inc"
set.seed(20261231)

fmt <- function(v) {
  v <- as.numeric(v)
  paste(ifelse(is.na(v), "M", formatC(v, digits = 12, format = "g")), collapse = ", ")
}

# cross: two-column matrix of 1-based variable pairs; squares: 1-based variables.
analyse <- function(name, X, Y, type, point, cross, squares, designed, replicates) {
  X <- single_matrix(X)
  Y <- single_matrix(Y)
  n <- nrow(X); K <- ncol(X); J <- ncol(Y)
  colnames(X) <- paste0("x", 1:K)
  terms <- function(cr, sq) {
    cols <- list()
    if (nrow(cr) > 0) for (r in 1:nrow(cr)) cols[[length(cols) + 1]] <- X[, cr[r, 1]] * X[, cr[r, 2]]
    for (a in sq) cols[[length(cols) + 1]] <- X[, a]^2
    if (length(cols) == 0) NULL else do.call(cbind, cols)
  }
  rss <- function(M) colSums(matrix(residuals(lm(Y ~ M)), ncol = J)^2)
  noCross <- matrix(0L, 0, 2)
  full <- cbind(X, terms(cross, squares))
  fit <- lm(Y ~ full)
  B <- matrix(coef(fit), ncol = J)
  KE <- ncol(full)
  dfErr <- n - KE - 1
  rssFull <- colSums(matrix(residuals(fit), ncol = J)^2)
  tss <- colSums(sweep(Y, 2, colMeans(Y))^2)
  rssLin <- rss(X)
  nI <- nrow(cross); nS <- length(squares)
  rssInt <- if (nI > 0 && nS > 0) rss(cbind(X, terms(cross, integer(0)))) else rssFull
  rssSqu <- if (nI > 0 && nS > 0) rss(cbind(X, terms(noCross, squares))) else rssFull
  ftest <- function(ss, d, e, f) {
    ms <- ss / d; me <- e / f
    Fv <- ms / me
    c(ss, d, ms, Fv, pf(Fv, d, f, lower.tail = FALSE))
  }
  lines <- c()
  coord <- ypred <- code <- ev <- dirs <- mod <- lof <- c()
  for (j in 1:J) {
    b <- B[, j]
    b0 <- b[1]; bl <- b[2:(K + 1)]; bt <- b[-(1:(K + 1))]
    Th <- matrix(0, K, K)
    k <- 1
    if (nI > 0) for (r in 1:nI) {
      a <- cross[r, 1]; c2 <- cross[r, 2]
      Th[a, c2] <- Th[c2, a] <- bt[k] / 2
      k <- k + 1
    }
    for (a in squares) { Th[a, a] <- bt[k]; k <- k + 1 }
    xs <- -0.5 * solve(Th, bl)
    ys <- b0 + sum(bl * xs) + drop(t(xs) %*% Th %*% xs)
    e <- eigen(Th, symmetric = TRUE)
    o <- order(e$values)
    vals <- e$values[o]; vecs <- e$vectors[, o, drop = FALSE]
    for (c2 in 1:K) if (vecs[which.max(abs(vecs[, c2])), c2] < 0) vecs[, c2] <- -vecs[, c2]
    coord <- c(coord, xs); ypred <- c(ypred, ys); ev <- c(ev, vals); dirs <- c(dirs, as.vector(vecs))
    code <- c(code, if (all(vals > 0)) 1 else if (all(vals < 0)) 2 else 3)
    m <- matrix(0, 5, 5)
    m[5, ] <- c(rssFull[j], dfErr, rssFull[j] / dfErr, NA, NA)
    m[1, ] <- c(tss[j] - rssLin[j], K, (tss[j] - rssLin[j]) / K, NA, NA)
    if (nI > 0) m[2, ] <- ftest(rssLin[j] - rssInt[j], nI, rssFull[j], dfErr)
    if (nI > 0 && nS > 0) m[3, ] <- ftest(rssInt[j] - rssFull[j], nS, rssFull[j], dfErr)
    if (nS > 0) m[4, ] <- ftest(rssLin[j] - rssSqu[j], nS, rssFull[j], dfErr)
    mod <- c(mod, as.vector(t(m)))
    if (designed) {
      g <- paste(type, point)
      pe <- sum(tapply(Y[, j], g, function(v) sum((v - mean(v))^2)))
      dfpe <- sum(tapply(Y[, j], g, length) - 1)
      l <- matrix(NA, 3, 5)
      l[2, ] <- c(pe, dfpe, pe / dfpe, NA, NA)
      l[3, ] <- c(rssFull[j], dfErr, rssFull[j] / dfErr, NA, NA)
      l[1, ] <- ftest(rssFull[j] - pe, dfErr - dfpe, pe, dfpe)
      lof <- c(lof, as.vector(t(l)))
    }
  }
  c(sprintf("{\"%s\", %s, %d, %d, %d, %d,", name, if (designed) "true" else "false", replicates, n, K, J),
    sprintf(" {%s},", fmt(X)), sprintf(" {%s},", fmt(Y)),
    sprintf(" {%s},", paste(type, collapse = ", ")), sprintf(" {%s},", paste(point, collapse = ", ")),
    sprintf(" {%s},", fmt(as.vector(t(cross)))), sprintf(" {%s},", fmt(squares)),
    sprintf(" {%s},", fmt(coord)), sprintf(" {%s},", fmt(ypred)), sprintf(" {%s},", fmt(code)),
    sprintf(" {%s},", fmt(ev)), sprintf(" {%s},", fmt(dirs)), sprintf(" {%s},", fmt(mod)),
    sprintf(" {%s}},", fmt(lof)))
}

allCross <- function(K) t(combn(K, 2))
noise <- function(n, s) rnorm(n, 0, s)

# Rotatable central composite design in three variables: 8 cube, 6 star, 6 centre runs.
a <- 8^(1 / 4)
cube <- as.matrix(expand.grid(c(-1, 1), c(-1, 1), c(-1, 1)))
star <- rbind(c(-a, 0, 0), c(a, 0, 0), c(0, -a, 0), c(0, a, 0), c(0, 0, -a), c(0, 0, a))
ccd <- rbind(cube, star, matrix(0, 6, 3))
x1 <- ccd[, 1]; x2 <- ccd[, 2]; x3 <- ccd[, 3]
yMax <- 80 + 2 * x1 - 1.5 * x2 + x3 - 3 * x1^2 - 2 * x2^2 - 1.5 * x3^2 + 0.8 * x1 * x2 - 0.5 * x2 * x3 +
  noise(20, 0.3)
ySad <- 10 + x1 + 0.5 * x2 - x3 + 2 * x1^2 - 1.5 * x2^2 + 0.7 * x3^2 + 0.6 * x1 * x3 + noise(20, 0.2)
ccdType <- c(rep(1, 8), rep(3, 6), rep(4, 6)); ccdPoint <- c(1:8, 1:6, rep(1, 6))
cases <- analyse("ccd3", ccd, cbind(yMax, ySad, ySad * 1e-4), ccdType, ccdPoint, allCross(3), 1:3,
                 TRUE, 1)
cases <- c(cases, analyse("ccd3_squares", ccd, cbind(yMax), ccdType, ccdPoint, matrix(0L, 0, 2), 1:3,
                          TRUE, 1))

# Box-Behnken design in three variables: the 12 edge midpoints and 3 centre runs.
bb <- rbind(as.matrix(expand.grid(c(-1, 1), c(-1, 1), 0))[, c(1, 2, 3)],
            as.matrix(expand.grid(c(-1, 1), 0, c(-1, 1)))[, c(1, 2, 3)],
            as.matrix(expand.grid(0, c(-1, 1), c(-1, 1)))[, c(1, 2, 3)], matrix(0, 3, 3))
x1 <- bb[, 1]; x2 <- bb[, 2]; x3 <- bb[, 3]
yMin <- 50 - x1 + 2 * x2 + 0.5 * x3 + 1.8 * x1^2 + 2.2 * x2^2 + 1.3 * x3^2 + 0.4 * x1 * x2 + noise(15, 0.25)
cases <- c(cases, analyse("bb3", bb, cbind(yMin), c(rep(1, 12), rep(4, 3)), c(1:12, rep(1, 3)),
                          allCross(3), 1:3, TRUE, 1))

# Face-centred central composite design in two variables, run twice: every point replicated.
fc <- rbind(as.matrix(expand.grid(c(-1, 1), c(-1, 1))), rbind(c(-1, 0), c(1, 0), c(0, -1), c(0, 1)), c(0, 0))
fc2 <- rbind(fc, fc)
x1 <- fc2[, 1]; x2 <- fc2[, 2]
yRep <- 20 + 1.2 * x1 - 0.8 * x2 + 1.5 * x1^2 + 0.9 * x2^2 - 1.1 * x1 * x2 + 0.3 * x1^2 * x2 + noise(18, 0.2)
fcType <- rep(c(1, 1, 1, 1, 3, 3, 3, 3, 4), 2); fcPoint <- rep(c(1:4, 1:4, 1), 2)
cases <- c(cases, analyse("fc2_twice", fc2, cbind(yRep), fcType, fcPoint, allCross(2), 1:2, TRUE, 2))
cases <- c(cases, analyse("fc2_cross", fc2, cbind(yRep), fcType, fcPoint, allCross(2), integer(0),
                          TRUE, 2))

# A plain table of four variables around (10, 0, 5, -3): cross terms 1*2, 1*3, 3*4 and all squares.
X4 <- sweep(matrix(runif(120, -2, 2), 30), 2, c(10, 0, 5, -3), "+")
u <- sweep(X4, 2, c(10.3, -0.4, 5.5, -3.2))
y4 <- 5 + 2 * u[, 1]^2 + 1.5 * u[, 2]^2 + u[, 3]^2 + 2.5 * u[, 4]^2 + 0.8 * u[, 1] * u[, 2] -
  0.6 * u[, 1] * u[, 3] + 0.9 * u[, 3] * u[, 4] + noise(30, 0.1)
cases <- c(cases, analyse("plain4", X4, cbind(y4), rep(0, 30), rep(0, 30),
                          rbind(c(1, 2), c(1, 3), c(3, 4)), 1:4, FALSE, 1))

writeLines(c("// Written by tests/reference/calc_rs_analysis.R; do not edit.", cases), out)
