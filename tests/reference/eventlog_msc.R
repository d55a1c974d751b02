# Multiplicative scatter correction of the yarn test spectra with the mean of the training spectra
# as reference, by the pls package. Run from the repository root with Rscript; reads the committed
# tests/engine/reference/data/yarn_x.csv and yarn_codes.csv (1 training, -1 test) and writes
# tests/eventlog/reference/data/yarn_msc_reference.csv (the reference spectrum) and
# yarn_msc_test.csv (the corrected test spectra, one per line).
library(pls)
X <- as.matrix(read.csv("tests/engine/reference/data/yarn_x.csv", header = FALSE))
codes <- scan("tests/engine/reference/data/yarn_codes.csv", quiet = TRUE)
Xtrain <- X[codes == 1, ]
Xtest <- X[codes == -1, ]
ref <- colMeans(Xtrain)
corrected <- msc(Xtest, reference = ref)
out <- "tests/eventlog/reference/data"
put <- function(x, name) {
  x <- as.matrix(x)
  write.table(matrix(formatC(x, digits = 17, format = "g"), nrow(x)), file.path(out, name),
              sep = ",", row.names = FALSE, col.names = FALSE, quote = FALSE)
}
put(t(ref), "yarn_msc_reference.csv")
put(unclass(corrected), "yarn_msc_test.csv")
