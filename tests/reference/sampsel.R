# Evenly distributed samples of the oliveoil chemical data from the scores of a PCA of the data
# centred and scaled to unit standard deviation: "Min/max" 2, 2, 0 (the two highest and the two
# lowest scores of components 1 and 2) and "Classes" 3, 0, 0 (the lowest and the highest score
# in each of three equal-width classes of the range of component 1). One line per method, the
# selected sample numbers in ascending order.
# Run from the repository root: Rscript tests/reference/sampsel.R
X <- as.matrix(read.csv("tests/engine/reference/data/oliveoil_x.csv", header = FALSE))
t <- prcomp(X, scale. = TRUE)$x
minmax <- c()
for (k in 1:2) {
    o <- order(t[, k])
    minmax <- c(minmax, head(o, 2), tail(o, 2))
}
s <- t[, 1]
w <- (max(s) - min(s)) / 3
cls <- pmin(floor((s - min(s)) / w), 2)
classes <- c()
for (k in 0:2) {
    members <- which(cls == k)
    if (length(members) > 0)
        classes <- c(classes, members[which.min(s[members])], members[which.max(s[members])])
}
lines <- c(paste(sort(unique(minmax)), collapse = ","), paste(sort(unique(classes)), collapse = ","))
writeLines(lines, "tests/plotdlgs/data/sampsel_oliveoil.txt")
