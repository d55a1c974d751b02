# Scores of components 1 and 2 of a PCA of the autoscaled oliveoil chemical data, the values the
# result viewer's plot vector of matrix 30 must hold (up to the sign of each component).
# Run from the repository root: Rscript tests/reference/viewer_scores.R
x <- as.matrix(read.csv("tests/engine/reference/data/oliveoil_x.csv", header = FALSE))
s <- prcomp(scale(x))$x[, 1:2]
write.table(format(s, digits = 10), "tests/viewer/data/oliveoil_scores.csv", sep = ",",
            row.names = FALSE, col.names = FALSE, quote = FALSE)
