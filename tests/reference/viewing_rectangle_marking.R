# The samples a marking rectangle holds in the scores plot of the oliveoil PCA (autoscaled, mean
# centred): prcomp(X, scale. = TRUE)$x[, 1:2] and, for a few rectangles in score units, the rows
# which(x >= a & x <= b & y >= c & y <= d). Each bound lies half-way between two neighbouring
# scores, so that no point sits on an edge.
# Run from the repository root: Rscript tests/reference/viewing_rectangle_marking.R
X <- as.matrix(read.csv("tests/engine/reference/data/oliveoil_x.csv", header = FALSE))
s <- prcomp(X, scale. = TRUE)$x[, 1:2]
out <- "tests/viewing/reference/data"
dir.create(out, showWarnings = FALSE, recursive = TRUE)
write.table(format(s, digits = 9), file.path(out, "oliveoil_pca_scores.csv"), sep = ",",
            row.names = FALSE, col.names = FALSE, quote = FALSE)
between <- function(v, q) {
  v <- sort(v)
  k0 <- max(1, min(length(v) - 1, round(q * length(v))))
  ks <- max(1, k0 - 2):min(length(v) - 1, k0 + 2)
  k <- ks[which.max(v[ks + 1] - v[ks])]
  (v[k] + v[k + 1]) / 2
}
x <- s[, 1]
y <- s[, 2]
rects <- rbind(
  c(between(x, 0), between(x, 0.5), between(y, 0), between(y, 1)),     # the left half
  c(between(x, 0.5), between(x, 1), between(y, 0.5), between(y, 1)),   # the upper right
  c(between(x, 0.25), between(x, 0.75), between(y, 0.25), between(y, 0.75)), # the middle
  c(between(x, 0.05), between(x, 0.2), between(y, 0.05), between(y, 0.2))   # perhaps empty
)
# The outer bounds of the first two reach past every score.
rects[1, 1] <- min(x) - 1
rects[1, 3] <- min(y) - 1
rects[1, 4] <- max(y) + 1
rects[2, 2] <- max(x) + 1
rects[2, 4] <- max(y) + 1
lines <- apply(rects, 1, function(r) {
  idx <- which(x >= r[1] & x <= r[2] & y >= r[3] & y <= r[4])
  paste(c(format(r, digits = 9), paste(idx, collapse = " ")), collapse = ",")
})
writeLines(lines, file.path(out, "oliveoil_rect_marked.csv"))
