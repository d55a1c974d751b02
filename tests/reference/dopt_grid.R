# The largest det(X'X) of designs of N points (repeats allowed) chosen from the 3 x 3 grid
# {-1, 0, 1}^2 for the full quadratic model (constant, x1, x2, x1^2, x2^2, x1 x2; K = 6), found by
# exhaustive search over every multiset of N candidates, N = 6, 7, 8.
# Rerun from the repository root:  Rscript tests/reference/dopt_grid.R
# Writes tests/engine/reference/data/dopt_grid.csv: N, ln det, det (no header).

out <- "tests/engine/reference/data"
dir.create(out, showWarnings = FALSE, recursive = TRUE)
grid <- expand.grid(x1 = -1:1, x2 = -1:1)
F <- cbind(1, grid$x1, grid$x2, grid$x1^2, grid$x2^2, grid$x1 * grid$x2)

# every multiset of size n from 1..m, as rows
multisets <- function(m, n) {
  if (n == 0) return(matrix(integer(0), 1, 0))
  res <- NULL
  for (first in 1:m) {
    rest <- multisets(m - first + 1, n - 1)
    res <- rbind(res, cbind(first, rest + first - 1))
  }
  res
}

rows <- NULL
for (n in 6:8) {
  sets <- multisets(nrow(F), n)
  best <- 0
  for (s in seq_len(nrow(sets))) {
    X <- F[sets[s, ], , drop = FALSE]
    best <- max(best, det(crossprod(X)))
  }
  rows <- rbind(rows, c(n, log(best), best))
}
write.table(matrix(sprintf("%.17g", rows), nrow(rows)), file.path(out, "dopt_grid.csv"), sep = ",",
            row.names = FALSE, col.names = FALSE, quote = FALSE)
print(rows)
