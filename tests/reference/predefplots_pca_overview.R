# The four panes of the PCA overview of the autoscaled oliveoil chemical data (3 components):
# scores 1 and 2 (pane 3), X loadings 1 and 2 (pane 4), leverage and residual X variance per sample
# at the suggested 3 components (pane 5), cumulative explained X variance in % for 0 to 3
# components (pane 6), and the correlation loadings of components 1 and 2. Signs of scores and loadings are those of prcomp.
# Run from the repository root: Rscript tests/reference/predefplots_pca_overview.R
x <- scale(as.matrix(read.csv("tests/engine/reference/data/oliveoil_x.csv", header = FALSE)))
n <- nrow(x)
p <- prcomp(x, center = FALSE, scale. = FALSE)
a <- 3
t <- p$x[, 1:a]
# Leverage: 1/n plus the scores' share of each component's sum of squares.
lev <- 1 / n + rowSums(sweep(t^2, 2, colSums(t^2), "/"))
e <- x - t %*% t(p$rotation[, 1:a])
resx <- rowSums(e^2) / ncol(x)
ev <- c(0, cumsum(p$sdev[1:3]^2) / sum(p$sdev^2) * 100)
out <- "tests/predefplots/data/"
fmt <- function(m, f) write.table(format(m, digits = 10), paste0(out, f), sep = ",", row.names = FALSE,
                                  col.names = FALSE, quote = FALSE)
fmt(p$x[, 1:2], "pca_scores.csv")
fmt(p$rotation[, 1:2], "pca_loadings.csv")
fmt(cbind(lev, resx), "pca_influence.csv")
fmt(matrix(ev, ncol = 1), "pca_explained.csv")
# Correlation loadings: each variable's correlations with the scores of components 1 and 2.
fmt(cor(x, p$x[, 1:2]), "pca_corr_loadings.csv")
