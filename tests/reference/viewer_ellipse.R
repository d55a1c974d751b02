# Half-axes of the Hotelling T2 ellipse of the scores of components 1 and 2 of the autoscaled
# oliveoil PCA: sqrt(S / (f - 1) * k) with S the sum of squared scores, f the 16 samples and
# k = 2 (f^2 - 1) / ((f - 1) f) * qf(0.95, 2, f - 2), the denominator the viewer uses; the textbook
# k = 2 (f^2 - 1) / (f (f - 2)) * qf(...) for comparison; and qf(0.95, 2, 10) for 12 calibration
# samples of a test-set validation.
# Run from the repository root: Rscript tests/reference/viewer_ellipse.R
x <- as.matrix(read.csv("tests/engine/reference/data/oliveoil_x.csv", header = FALSE))
t <- prcomp(scale(x))$x[, 1:2]
f <- nrow(t)
S <- colSums(t^2)
k <- 2 * (f^2 - 1) / ((f - 1) * f) * qf(0.95, 2, f - 2)
k_textbook <- 2 * (f^2 - 1) / (f * (f - 2)) * qf(0.95, 2, f - 2)
fmt <- function(v) trimws(formatC(v, digits = 10, format = "g"))
writeLines(c(paste(fmt(sqrt(S / (f - 1) * k)), collapse = ","),
             paste(fmt(sqrt(S / (f - 1) * k_textbook)), collapse = ","),
             paste(fmt(qf(0.95, 2, 10)), fmt(0), sep = ",")),
           "tests/viewer/data/oliveoil_ellipse.csv")
