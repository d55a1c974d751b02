# Seconds of R's peers on the data bench/peers/peers.py wrote. Usage: Rscript peers.R [pls|pca] DATA [OUT]
#   with OUT (pls): the cross-validated root mean square error of 1 to 10 components written there
#   pls (the default): pls::plsr (kernelpls) with 10 components and cross validation in the 20
#       segments of the benchmark's codes
#   pca: prcomp (centred, LAPACK's singular value decomposition) with 10 components and the scores
args <- commandArgs(trailingOnly = TRUE)
what <- if (length(args) >= 2) args[1] else "pls"
folder <- if (length(args) >= 2) args[2] else args[1]
out <- if (length(args) >= 3) args[3] else ""
elapsed <- function(expr) {
  start <- proc.time()[["elapsed"]]
  force(expr)
  proc.time()[["elapsed"]] - start
}
if (what == "pca") {
  x <- matrix(scan(file.path(folder, "pca_x.csv"), sep = ",", quiet = TRUE), nrow = 10000, byrow = TRUE)
  seconds <- elapsed(invisible(prcomp(x, center = TRUE, scale. = FALSE, rank. = 10, retx = TRUE)))
} else {
  suppressPackageStartupMessages(library(pls))
  x <- matrix(scan(file.path(folder, "pls_x.csv"), sep = ",", quiet = TRUE), nrow = 5000, byrow = TRUE)
  y <- scan(file.path(folder, "pls_y.csv"), quiet = TRUE)
  codes <- scan(file.path(folder, "pls_codes.csv"), quiet = TRUE)
  segments <- lapply(1:20, function(s) which(codes == s))
  d <- data.frame(y = y)
  d$x <- x
  model <- NULL
  seconds <- elapsed(model <- plsr(y ~ x, ncomp = 10, data = d, method = "kernelpls", validation = "CV",
                                   segments = segments))
  if (nchar(out) > 0)
    writeLines(sprintf("%.9g", RMSEP(model, estimate = "CV", intercept = FALSE)$val[1, 1, ]), out)
}
cat(sprintf("%.4f\n", seconds))
