# Multiplicative and extended multiplicative scatter correction by least squares of our own (base R
# lm and lm.wfit), independently of the program. Run from the repository root with Rscript; writes
# tests/engine/MscReference.inc (MSC) and tests/calc/EmscReference.inc (EMSC).
#
# Data: ten spectra of 50 channels, two Gaussian bands, a third band whose height varies between
# the spectra, an additive and a multiplicative effect on each of them and a little ripple,
# in single precision; four new spectra of the same kind; an interferent (a band at channel 42)
# added to the EMSC data in varying amounts, with a sloping and a curved baseline.
#
# MSC: the reference is the mean of the included spectra over the included channels; each
# spectrum is fitted over the included channels, x = a + b r (full), x = a + r (offset only) or
# x = b r (slope only), and every channel corrected to (x - a) / b. A stored reference is applied
# to the new spectra. A test spectrum with missing values is fitted over the channels it has.
#
# EMSC: x = a + d l + e l^2 + h m^2 + g bad + c good + b m by (weighted) least squares over the
# fitted channels (not omitted, weight above 0), l the channel position scaled to [-1, 1], m the
# reference (the mean of the spectra that are not test spectra, or given); corrected
# (x - a - [d l] - [e l^2] - [h m^2] - wBad g bad - wGood c good) / b, a bracketed term removed
# only when it is subtracted.
source("tests/reference/single_precision.R")

nv <- 50
j <- 1:nv
band <- function(c, w) exp(-((j - c) / w)^2)
base <- band(15, 4) + 0.6 * band(34, 6) + 0.1
chem <- band(25, 3)
spectra <- function(i, off, amp) {
  t(sapply(seq_along(i), function(k) {
    off[k] + amp[k] * (base + 0.15 * sin(1.3 * i[k]) * chem) + 0.002 * sin(3 * i[k] + 0.7 * j)
  }))
}
i10 <- 1:10
X <- single(spectra(i10, 0.05 * i10 - 0.2, 0.7 + 0.06 * i10))
Xnew <- single(spectra(11:14, c(0.3, -0.1, 0.02, 0.5), c(1.4, 0.6, 1.1, 0.9)))

# MSC of x over the included channels against r.
msc <- function(X, r, type, inVar) {
  res <- list(a = numeric(nrow(X)), b = numeric(nrow(X)), y = X)
  for (k in seq_len(nrow(X))) {
    x <- X[k, ]
    use <- inVar & !is.na(x)
    if (type == 1) {
      f <- coef(lm(x[use] ~ r[use]))
      a <- f[[1]]; b <- f[[2]]
    } else if (type == 2) {
      a <- mean(x[use] - r[use]); b <- 1
    } else {
      a <- 0; b <- sum(x[use] * r[use]) / sum(r[use]^2)
    }
    res$a[k] <- a; res$b[k] <- b; res$y[k, ] <- (x - a) / b
  }
  res
}
reference <- function(X, inSam, inVar) {
  r <- colMeans(X[inSam, , drop = FALSE])
  r[!inVar] <- NA
  r
}

cases <- list()
addMsc <- function(name, X, type, testSams = integer(0), omitVars = integer(0), given = NULL) {
  inSam <- !(seq_len(nrow(X)) %in% testSams)
  inVar <- !(j %in% omitVars)
  r <- if (is.null(given)) reference(X, inSam, inVar) else given$r
  rbar <- if (is.null(given)) mean(r[inVar]) else given$rbar
  f <- msc(X, r, type, inVar)
  cases[[length(cases) + 1]] <<- list(name = name, X = X, type = type, given = !is.null(given),
                                      sf = as.integer(!inSam), vf = as.integer(!inVar), r = r,
                                      rbar = if (type == 3) 0 else rbar, a = f$a, b = f$b, y = f$y)
  invisible(list(r = single(r), rbar = single(rbar)))
}
addMsc("full", X, 1)
model <- addMsc("full, test spectra 9-10, channels 1-5 and 46-50 omitted", X, 1, 9:10, c(1:5, 46:50))
addMsc("offset only, test spectra 9-10, channels 1-5 omitted", X, 2, 9:10, 1:5)
addMsc("slope only, channels 46-50 omitted", X, 3, integer(0), 46:50)
addMsc("stored reference on new spectra, full", Xnew, 1, integer(0), c(1:5, 46:50), model)
addMsc("stored reference on new spectra, slope only", Xnew, 3, integer(0), c(1:5, 46:50), model)
Xm <- X
Xm[10, c(7, 20, 33)] <- NA # a test spectrum with values missing in fitted channels
Xm[3, 2] <- NA             # a value missing in an omitted channel
addMsc("missing values in a test spectrum and in an omitted channel", Xm, 1, 9:10, 1:5)

# EMSC.
l <- -1 + 2 * (j - 1) / (nv - 1)
bad <- single(band(42, 2.5))
good <- single(chem)
Xe <- single(X + outer(0.3 * cos(i10), bad) + outer(0.04 * sin(i10), l) + outer(0.03 * cos(2 * i10), l^2))
emsc <- function(X, m, terms, sub, w, fit, wBad = 1, wGood = 0) {
  Z <- cbind(a = 1, d = l, e = l^2, h = m^2, g = bad, c = good, b = m)[, terms, drop = FALSE]
  coefs <- matrix(0, nrow(X), length(terms), dimnames = list(NULL, terms))
  Y <- X
  for (k in seq_len(nrow(X))) {
    f <- lm.wfit(Z[fit, , drop = FALSE], X[k, fit], w[fit])$coefficients
    coefs[k, ] <- f
    keep <- X[k, ]
    for (t in setdiff(terms, "b")) {
      s <- if (t %in% c("a", names(sub)[sub])) 1 else if (t == "g") wBad else if (t == "c") wGood else 0
      keep <- keep - s * f[[t]] * Z[, t]
    }
    Y[k, ] <- keep / f[["b"]]
  }
  list(coefs = coefs, y = Y)
}
ecases <- list()
addEmsc <- function(name, terms, sub, testSams, omitVars, weights, givenRef, wBad = 1, wGood = 0) {
  inSam <- !(i10 %in% testSams)
  m <- if (givenRef) single(base) else colMeans(Xe[inSam, ])
  fit <- !(j %in% omitVars) & weights > 0
  f <- emsc(Xe, m, terms, sub, weights, fit, wBad, wGood)
  ecases[[length(ecases) + 1]] <<- list(name = name, terms = terms, sub = sub, test = testSams,
                                        omit = omitVars, w = weights, ref = m, given = givenRef,
                                        wBad = wBad, wGood = wGood, coefs = f$coefs, y = f$y)
}
ones <- rep(1, nv)
addEmsc("offset, channel and squared channel subtracted, test spectra 9-10, channels 1-3 omitted",
        c("a", "d", "e", "g", "b"), c(d = TRUE, e = TRUE), 9:10, 1:3, ones, FALSE)
addEmsc("squared channel modelled only, squared spectrum subtracted, given reference",
        c("a", "d", "e", "h", "g", "b"), c(d = TRUE, e = FALSE, h = TRUE), integer(0), integer(0), ones, TRUE)
w <- ones
w[c(10:14)] <- 0.5
w[c(30, 31)] <- 2
w[48:50] <- 0
addEmsc("channel weights, a constituent kept at weight 0.5, the interferent removed",
        c("a", "d", "g", "c", "b"), c(d = TRUE), 10, integer(0), w, FALSE, 1, 0.5)

# The include file.
num <- function(v) {
  v <- as.numeric(v)
  paste(ifelse(is.na(v), "kNA", formatC(v, digits = 17, format = "g")), collapse = ", ")
}
ints <- function(v) if (length(v)) paste(v, collapse = ", ") else "0"
lines <- c("// Generated by tests/reference/engine_msc_reference.R; do not edit.",
           "// Blocks column-major; kNA a missing value (also a channel without a reference value).")
for (k in seq_along(cases)) {
  c <- cases[[k]]
  p <- sprintf("kMsc%d", k)
  lines <- c(lines, sprintf("// %s", c$name),
             sprintf("static const double %sX[] = {%s};", p, num(c$X)),
             sprintf("static const int32_t %sSf[] = {%s};", p, ints(c$sf)),
             sprintf("static const int32_t %sVf[] = {%s};", p, ints(c$vf)),
             sprintf("static const double %sR[] = {%s};", p, num(c$r)),
             sprintf("static const double %sA[] = {%s};", p, num(c$a)),
             sprintf("static const double %sB[] = {%s};", p, num(c$b)),
             sprintf("static const double %sY[] = {%s};", p, num(c$y)))
}
lines <- c(lines, "static const SMscRefCase kMscCases[] = {")
for (k in seq_along(cases)) {
  c <- cases[[k]]
  p <- sprintf("kMsc%d", k)
  lines <- c(lines, sprintf("    {\"%s\", %d, %d, %s, %sX, %sSf, %sVf, %sR, %s, %sA, %sB, %sY},", c$name,
                            nrow(c$X), c$type, tolower(as.character(c$given)), p, p, p, p,
                            trimws(formatC(c$rbar, digits = 17, format = "g")), p, p, p))
}
lines <- c(lines, "};")
writeLines(lines, "tests/engine/MscReference.inc")
lines <- c("// Generated by tests/reference/engine_msc_reference.R; do not edit.",
           "// Blocks column-major; coefficients in the order offset, channel, squared channel, squared",
           "// spectrum, interferent, constituent, slope (0 for a term not used).")
lines <- c(lines, sprintf("static const double kEmscX[] = {%s};", num(Xe)),
           sprintf("static const double kEmscBad[] = {%s};", num(bad)),
           sprintf("static const double kEmscGood[] = {%s};", num(good)))
codes <- function(c, t) if (!(t %in% c$terms)) 0L else if (isTRUE(c$sub[t])) 1L else -1L
for (k in seq_along(ecases)) {
  c <- ecases[[k]]
  p <- sprintf("kEmsc%d", k)
  co <- matrix(0, 10, 7)
  for (t in c$terms) co[, match(t, c("a", "d", "e", "h", "g", "c", "b"))] <- c$coefs[, t]
  lines <- c(lines, sprintf("// %s", c$name),
             sprintf("static const double %sW[] = {%s};", p, num(c$w)),
             sprintf("static const double %sRef[] = {%s};", p, num(c$ref)),
             sprintf("static const double %sCoef[] = {%s};", p, num(co)),
             sprintf("static const double %sY[] = {%s};", p, num(c$y)),
             sprintf("static const char %sTest[] = \"%s\";", p, paste(c$test, collapse = ",")),
             sprintf("static const char %sOmit[] = \"%s\";", p, paste(c$omit, collapse = ",")))
}
lines <- c(lines, "static const SEmscRefCase kEmscCases[] = {")
for (k in seq_along(ecases)) {
  c <- ecases[[k]]
  p <- sprintf("kEmsc%d", k)
  lines <- c(lines, sprintf("    {\"%s\", %d, %d, %d, %d, %d, %d, %d, %s, %s, %s, %sW, %sRef, %sTest, %sOmit, %sCoef, %sY},",
                            c$name, as.integer("a" %in% c$terms), codes(c, "d"), codes(c, "e"), codes(c, "h"),
                            as.integer("g" %in% c$terms), as.integer("c" %in% c$terms), as.integer("b" %in% c$terms),
                            tolower(as.character(c$given)), formatC(c$wBad, format = "g"),
                            formatC(c$wGood, format = "g"), p, p, p, p, p, p))
}
lines <- c(lines, "};")
writeLines(lines, "tests/calc/EmscReference.inc")
