# Class limits of one classification model: 3 components, 30 samples, leverage correction, mean
# centring, S0 = 0.5, at 5 %: the residual-distance limit S0 * sqrt(qf(0.95, 1, 30 - 3 - 1)), the
# limit relative to S0 and the leverage limit 3 (3 + 1) / 30.
# Run from the repository root: Rscript tests/reference/viewer_class_limits.R
s0 <- 0.5
limit <- s0 * sqrt(qf(0.95, 1, 30 - 3 - 1))
fmt <- function(v) trimws(formatC(v, digits = 10, format = "g"))
writeLines(paste(fmt(c(limit, limit / s0, 3 * (3 + 1) / 30)), collapse = ","),
           "tests/viewer/data/class_limits.csv")
