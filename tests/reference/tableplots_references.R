# Reference values for the table plots (tests/tableplots), from R.
# Rerun from the repository root:  Rscript tests/reference/tableplots_references.R
# Writes plain CSV (no header, full precision) into tests/tableplots/data/:
# - usarrests_cor.csv: cor(USArrests), the cross-correlation cells of the four variables;
# - yarn_x.csv, yarn_y.csv: the yarn NIR spectra (28 x 268) and densities of package pls;
# - yarn_fitted3.csv: fitted densities of rows 1-21 at 3 components of plsr(density ~ NIR,
#   ncomp = 5) on rows 1-21, centred (the "Predicted" column of the measured-and-predicted table);
# - yarn_pred3.csv: predict(m, ncomp = 3) of rows 22-28 (the prediction table's "Predicted").

suppressPackageStartupMessages(library(pls))
out <- "tests/tableplots/data"
dir.create(out, showWarnings = FALSE, recursive = TRUE)
put <- function(x, name) {
  x <- as.matrix(x)
  write.table(matrix(formatC(x, digits = 17, format = "g"), nrow(x)), file.path(out, name),
              sep = ",", row.names = FALSE, col.names = FALSE, quote = FALSE)
}

put(cor(USArrests), "usarrests_cor.csv")

data(yarn)
put(unclass(yarn$NIR), "yarn_x.csv")
put(yarn$density, "yarn_y.csv")
cal <- data.frame(density = yarn$density[1:21])
cal$NIR <- I(unclass(yarn$NIR)[1:21, ])
m <- plsr(density ~ NIR, ncomp = 5, data = cal)
put(fitted(m)[, 1, 3], "yarn_fitted3.csv")
test <- data.frame(row.names = 22:28)
test$NIR <- I(unclass(yarn$NIR)[22:28, ])
put(predict(m, ncomp = 3, newdata = test)[, 1, 1], "yarn_pred3.csv")
