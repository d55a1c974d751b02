# Sample selection on score matrices (components in rows), by the two rules written out here in
# base R with single-precision arithmetic: rule 1, the samples holding the smallest and the
# largest score of each of K equal-width classes of a component's range (class
# trunc((x - L) / w) + 1 with w = (H - L) / K, the largest value in class K, ties to the later
# sample); rule 2, K times the samples holding the largest and the smallest remaining score
# (ties to the later sample), both then replaced by the component's sum over NS less the samples
# whose first score is missing. Score sets: seeded normal scores of 3 components and 25 samples,
# a set with missing scores in both rows, integer scores with ties, scores on class boundaries
# (steps of 0.1 in ten classes) and more pairs than half the samples.
# Run from the repository root: Rscript tests/reference/engine_sampsel_rules.R
source("tests/reference/single_precision.R")
out <- "tests/engine/SampSelectReference.inc"
set.seed(5153)

rule1 <- function(S, counts) {
  marks <- integer(ncol(S))
  for (i in seq_len(nrow(S))) {
    K <- counts[i]
    if (K <= 0) next
    x <- S[i, ]
    ok <- which(!is.na(x))
    if (length(ok) == 0) next
    H <- max(x[ok]); L <- min(x[ok])
    w <- single(single(H - L) / K)
    hiV <- rep(-1e25, K); loV <- rep(1e25, K); hiS <- loS <- integer(K)
    for (j in ok) {
      k <- if (H == L) 1 else min(trunc(single(single(x[j] - L) / w)) + 1, K)
      if (x[j] >= hiV[k]) { hiV[k] <- x[j]; hiS[k] <- j }
      if (x[j] <= loV[k]) { loV[k] <- x[j]; loS[k] <- j }
    }
    marks[c(hiS[hiS > 0], loS[loS > 0])] <- 1L
  }
  marks
}

rule2 <- function(S, counts) {
  marks <- integer(ncol(S))
  nMiss <- sum(is.na(S[1, ]))
  if (nMiss >= ncol(S)) return(marks)
  for (i in seq_len(nrow(S))) {
    K <- counts[i]
    if (K <= 0) next
    x <- S[i, ]
    ok <- which(!is.na(x))
    if (length(ok) == 0) next
    s <- 0
    for (j in ok) s <- single(s + x[j])
    m <- single(s / (ncol(S) - nMiss))
    for (r in seq_len(K)) {
      jHi <- jLo <- 0; hi <- -1e25; lo <- 1e25
      for (j in ok) {
        if (x[j] >= hi) { hi <- x[j]; jHi <- j }
        if (x[j] <= lo) { lo <- x[j]; jLo <- j }
      }
      x[c(jHi, jLo)] <- m
      marks[c(jHi, jLo)] <- 1L
    }
  }
  marks
}

fmt <- function(v) paste(ifelse(is.na(v), "M", formatC(as.numeric(v), digits = 9, format = "g")), collapse = ", ")
lines <- c("// Written by tests/reference/engine_sampsel_rules.R; do not edit.")
add <- function(name, S, counts, rule) {
  S <- matrix(single(S), nrow(S))
  marks <- if (rule == 1) rule1(S, counts) else rule2(S, counts)
  status <- if (sum(marks) == 0) 2 else if (all(marks == 1)) 3 else 0
  lines <<- c(lines, sprintf("{\"%s\", %d, %d, {%s}, {%s}, {%s}, %d},", name, nrow(S), rule, fmt(as.vector(S)),
                             paste(counts, collapse = ", "), paste(marks, collapse = ", "), status))
}

N <- matrix(rnorm(75) * c(3, 1.5, 0.7), 3)
add("normal, classes 4, 2, 0", N, c(4, 2, 0), 1)
add("normal, classes 7, 3, 5", N, c(7, 3, 5), 1)
add("normal, pairs 2, 1, 0", N, c(2, 1, 0), 2)
add("normal, pairs 3, 3, 3", N, c(3, 3, 3), 2)
Mi <- matrix(rnorm(24), 2)
Mi[1, c(3, 8)] <- NA
Mi[2, 5] <- NA
add("missing, classes 3, 3", Mi, c(3, 3), 1)
add("missing, pairs 2, 2", Mi, c(2, 2), 2)
Ti <- matrix(c(2, 1, 3, 1, 2, 5, 3, 5, 1, 1, 4, 2, 2, 5, 3, 4, 1, 2, 5, 3), 2)
add("ties, classes 3, 2", Ti, c(3, 2), 1)
add("ties, pairs 2, 1", Ti, c(2, 1), 2)
add("class boundaries in steps of 0.1", matrix(seq(0, 1, by = 0.1), 1), 10, 1)
add("more pairs than half the samples", matrix(c(4, -2, 7, 1, 0.5, -3), 1), 4, 2)
writeLines(lines, out)
