# Loadings of components 1 and 2 of a PCA of the autoscaled oliveoil chemical data: the plot-unit
# positions of the X-loadings plot (matrix 27) up to the sign of each component.
# Run from the repository root: Rscript tests/reference/viewer_loadings.R
x <- as.matrix(read.csv("tests/engine/reference/data/oliveoil_x.csv", header = FALSE))
p <- prcomp(scale(x))$rotation[, 1:2]
write.table(format(p, digits = 10), "tests/viewer/data/oliveoil_loadings.csv", sep = ",",
            row.names = FALSE, col.names = FALSE, quote = FALSE)
