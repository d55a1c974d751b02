# Reference values for the calculator reference tests (tests/calc/reference), from base R and the
# pls package. Rerun from the repository root:  Rscript tests/reference/calc_references.R
# The data are the published oliveoil and yarn sets exported by engine_pls.R
# (tests/engine/reference/data/); this script writes its results into tests/calc/reference/data/.
#
# 1. PCA of the autoscaled oliveoil chemical data, 3 components: Hotelling's T² per sample with
#    1..3 components (scores divided by their standard deviation, squared, summed), and the limits
#    a (n² - 1) / (n (n - a)) F(1 - alpha; a, n - a) at alpha = 0.001, 0.005, 0.01, 0.05, 0.10, 0.25.
# 2. PLS1 (orthogonal scores) of yarn density on the 21 training spectra, X scaled by 1/sd,
#    4 components, predicting the 7 test spectra; then the same on MSC-corrected spectra (the test
#    spectra corrected with the training mean as reference).

suppressPackageStartupMessages(library(pls))
inp <- "tests/engine/reference/data"
out <- "tests/calc/reference/data"
dir.create(out, showWarnings = FALSE, recursive = TRUE)
put <- function(x, name) {
  x <- as.matrix(x)
  write.table(matrix(formatC(x, digits = 17, format = "g"), nrow(x)), file.path(out, name),
              sep = ",", row.names = FALSE, col.names = FALSE, quote = FALSE)
}
get <- function(name) as.matrix(read.csv(file.path(inp, name), header = FALSE))

# ---- 1 ----
X <- get("oliveoil_x.csv")
n <- nrow(X); A <- 3
p <- prcomp(X, center = TRUE, scale. = TRUE)
T <- p$x[, 1:A]
s <- apply(T, 2, function(t) sqrt(sum(t^2) / (n - 1)))
T2 <- t(apply(sweep(T, 2, s, "/")^2, 1, cumsum))          # n x A
put(T2, "oliveoil_t2.csv")
alpha <- c(0.001, 0.005, 0.01, 0.05, 0.10, 0.25)
lim <- sapply(alpha, function(al) sapply(1:A, function(a) a * (n^2 - 1) / (n * (n - a)) * qf(1 - al, a, n - a)))
put(lim, "oliveoil_t2lim.csv")                               # A x 6
print(round(T2[1, ], 5)); print(round(lim, 4))

# ---- 2 ----
Xy <- get("yarn_x.csv"); y <- get("yarn_y.csv")[, 1]; codes <- get("yarn_codes.csv")[, 1]
tr <- codes == 1
train <- data.frame(density = y[tr]); train$NIR <- I(Xy[tr, ])
test <- data.frame(density = y[!tr]); test$NIR <- I(Xy[!tr, ])
fit <- plsr(density ~ NIR, 4, data = train, method = "oscorespls", scale = TRUE)
pred <- drop(predict(fit, test, ncomp = 4))
put(pred, "yarn_pred4.csv")
print(round(pred, 4))
fitm <- plsr(density ~ msc(NIR), 4, data = train, method = "oscorespls", scale = TRUE)
predm <- drop(predict(fitm, test, ncomp = 4))
put(predm, "yarn_msc_pred4.csv")
print(round(predm, 4))
