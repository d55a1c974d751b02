# Seconds of pls::plsr (kernelpls) with 10 components and cross validation in the 20 segments of
# the benchmark's codes, on the data bench/peers/peers.py wrote. Usage: Rscript peers.R DATA
suppressPackageStartupMessages(library(pls))
folder <- commandArgs(trailingOnly = TRUE)[1]
x <- matrix(scan(file.path(folder, "pls_x.csv"), sep = ",", quiet = TRUE), nrow = 5000, byrow = TRUE)
y <- scan(file.path(folder, "pls_y.csv"), quiet = TRUE)
codes <- scan(file.path(folder, "pls_codes.csv"), quiet = TRUE)
segments <- lapply(1:20, function(s) which(codes == s))
d <- data.frame(y = y)
d$x <- x
start <- proc.time()[["elapsed"]]
invisible(plsr(y ~ x, ncomp = 10, data = d, method = "kernelpls", validation = "CV", segments = segments))
cat(sprintf("%.4f\n", proc.time()[["elapsed"]] - start))
