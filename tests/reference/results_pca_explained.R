# Cumulative explained X variance (percent) of a PCA of the oliveoil chemical data, centred and
# scaled to unit standard deviation, for 0 to 3 components.
# Run from the repository root: Rscript tests/reference/results_pca_explained.R
X <- as.matrix(read.csv("tests/engine/reference/data/oliveoil_x.csv", header = FALSE))
p <- prcomp(scale(X))
ev <- 100 * cumsum(p$sdev^2) / sum(p$sdev^2)
out <- data.frame(pcs = 0:3, explained = c(0, ev[1:3]))
write.table(format(out, digits = 10), "tests/results/reference/data/oliveoil_explained.csv", sep = ",",
            row.names = FALSE, col.names = FALSE, quote = FALSE)
