# The unfolded tables of a three-way array and of its exchanged modes, computed with aperm().
# Run from the repository root:  Rscript tests/reference/three_way_layouts.R
# Writes tests/datatable/reference/data/threeway_*.csv (rows of the table matrix, comma-separated).
#
# The array holds P = 2 primary variables, S = 3 secondary variables and N = 4 samples, with the
# value 100 n + 10 p + s. In layout OV2 column (p - 1) S + s, row n holds A[p, s, n]; in layout O2V
# (secondary samples t) column p, row (n - 1) T + t holds B[p, n, t].

out <- "tests/datatable/reference/data"
dir.create(out, showWarnings = FALSE, recursive = TRUE)
P <- 2; S <- 3; N <- 4
A <- array(0, c(P, S, N))
for (p in 1:P) for (s in 1:S) for (n in 1:N) A[p, s, n] <- 100 * n + 10 * p + s

# OV2 of X[p, s, n]: secondary index fastest along the columns.
ov2 <- function(X) { d <- dim(X); t(matrix(aperm(X, c(2, 1, 3)), d[2] * d[1], d[3])) }
# O2V of Y[p, n, t]: secondary sample fastest along the rows.
o2v <- function(Y) { d <- dim(Y); matrix(aperm(Y, c(3, 2, 1)), d[3] * d[2], d[1]) }
wr <- function(M, name) write.table(M, file.path(out, name), sep = ",", row.names = FALSE, col.names = FALSE)

B <- aperm(A, c(1, 3, 2))                  # the O2V arrangement: B[p, n, t] = A[p, t, n]
wr(ov2(A), "threeway_ov2.csv")
wr(o2v(B), "threeway_o2v.csv")             # SetDataLayout to O2V
wr(ov2(aperm(A, c(2, 1, 3))), "threeway_mode2.csv")  # primary and secondary variables
wr(ov2(aperm(A, c(3, 2, 1))), "threeway_mode3.csv")  # primary variables and samples
wr(ov2(aperm(A, c(1, 3, 2))), "threeway_mode4.csv")  # secondary variables and samples
wr(o2v(aperm(B, c(1, 3, 2))), "threeway_mode6.csv")  # primary and secondary samples
wr(o2v(aperm(B, c(2, 1, 3))), "threeway_mode7.csv")  # primary samples and variables
wr(o2v(aperm(B, c(3, 2, 1))), "threeway_mode8.csv")  # secondary samples and variables
