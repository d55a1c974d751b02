# The PCA of the scaled USArrests data (R's datasets package) by prcomp: the data, the scores and
# the loadings of all four components, for the analysis run of the application core.
# Run from the repository root: Rscript tests/reference/appcore_usarrests_pca.R
out <- "tests/appcore/reference/data"
x <- as.matrix(datasets::USArrests)
p <- prcomp(x, center = TRUE, scale. = TRUE)
w <- function(m, name) write.table(m, file.path(out, name), sep = ",",
                                    row.names = FALSE, col.names = FALSE, quote = FALSE)
w(x, "usarrests.csv")
w(p$x, "usarrests_scores.csv")
w(p$rotation, "usarrests_loadings.csv")
w(matrix(p$sdev^2, ncol = 1), "usarrests_eigenvalues.csv")
