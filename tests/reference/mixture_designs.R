# Mixture lattices, a constrained mixture region and two D-optimal selections, computed with base
# R only. Run from the repository root:
#   Rscript tests/reference/mixture_designs.R
# Writes tests/design/reference/data/mixture_*.csv:
#   mixture_lattice_Q_M.csv   the {Q,M} simplex lattice without process variables: expand.grid of
#                             0..M per component filtered by row sums M, in descending
#                             lexicographic order, proportions level/M; the all-equal blend
#                             (the centre) left out when M = Q
#   mixture_lattice_counts.csv  q, m, choose(q+m-1, m) with and without process variables
#   mixture_box_vertices.csv  the vertices of 0.1<=x1<=0.5, 0.2<=x2<=0.6, 0.1<=x3<=0.4, sum 1,
#                             exactly: every pair of bounds solved with the sum, kept when feasible
#   mixture_box_edges.csv     the centres of its edges (means of the vertices on one bound)
#   mixture_box_centre.csv    the mean of the vertices
#   mixture_dopt.csv          name, N, max det(X'X) over all multisets of N candidates, the chosen
#                             candidates (1-based, "-" joined) of the maximum, the number of
#                             multisets reaching it:
#                             grid   3x3 grid 0..2, model 1 x1 x2 x1x2, N = 4
#                             simplex  vertices, edge centres and centre of the 3-simplex, model
#                                      1 x2 x3 x2x3 x2^2 x3^2 (x1 the slack), N = 6
# The vertices were cross-checked once with cddlib (scdd_gmp of Debian libcdd-tools) on the
# H-representation with the sum as an equality row; input and output are in
# mixture_box_lcdd.txt.

out <- "tests/design/reference/data"
dir.create(out, showWarnings = FALSE, recursive = TRUE)
wr <- function(x, name) {
  x <- as.matrix(x)
  txt <- matrix(trimws(formatC(x, digits = 12, format = "g")), nrow(x))
  write.table(txt, file.path(out, name), sep = ",", row.names = FALSE, col.names = FALSE, quote = FALSE)
}

lattice <- function(q, m) {
  g <- as.matrix(expand.grid(rep(list(0:m), q)))
  g <- g[rowSums(g) == m, , drop = FALSE]
  g <- g[do.call(order, c(as.data.frame(-g))), , drop = FALSE]
  if (m == q) g <- g[!apply(g, 1, function(r) all(r == r[1])), , drop = FALSE]
  g / m
}
for (qm in list(c(3, 2), c(3, 3), c(4, 2), c(4, 4), c(5, 3))) {
  wr(lattice(qm[1], qm[2]), sprintf("mixture_lattice_%d_%d.csv", qm[1], qm[2]))
}
counts <- NULL
for (q in 3:5) for (m in 1:5) {
  n <- choose(q + m - 1, m)
  counts <- rbind(counts, c(q, m, n - (m == q), n))
}
wr(counts, "mixture_lattice_counts.csv")

lo <- c(0.1, 0.2, 0.1)
hi <- c(0.5, 0.6, 0.4)
bounds <- rbind(cbind(1:3, lo), cbind(1:3, hi))
verts <- NULL
for (a in 1:5) for (b in (a + 1):6) {
  ia <- bounds[a, 1]
  ib <- bounds[b, 1]
  if (ia == ib) next
  x <- rep(NA, 3)
  x[ia] <- bounds[a, 2]
  x[ib] <- bounds[b, 2]
  x[is.na(x)] <- 1 - sum(x, na.rm = TRUE)
  if (all(x >= lo - 1e-12 & x <= hi + 1e-12)) verts <- rbind(verts, x)
}
verts <- unique(round(verts, 12))
wr(verts, "mixture_box_vertices.csv")
edges <- NULL
for (k in 1:6) {
  on <- abs(verts[, bounds[k, 1]] - bounds[k, 2]) < 1e-12
  if (sum(on) == 2) edges <- rbind(edges, colMeans(verts[on, , drop = FALSE]))
}
wr(edges, "mixture_box_edges.csv")
wr(t(colMeans(verts)), "mixture_box_centre.csv")

# Exhaustive search over the multisets of N candidates.
best <- function(X, N) {
  combos <- t(combn(nrow(X) + N - 1, N)) - matrix(0:(N - 1), 1, N)[rep(1, choose(nrow(X) + N - 1, N)), ]
  dets <- apply(combos, 1, function(r) det(crossprod(X[r, , drop = FALSE])))
  top <- max(dets)
  hits <- which(abs(dets - top) <= 1e-9 * top)
  list(det = top, rows = combos[hits[1], ], n = length(hits))
}
g <- as.matrix(expand.grid(x1 = 0:2, x2 = 0:2))
Xg <- cbind(1, g[, 1], g[, 2], g[, 1] * g[, 2])
rg <- best(Xg, 4)
s <- rbind(diag(3), c(0, .5, .5), c(.5, 0, .5), c(.5, .5, 0), rep(1 / 3, 3))
Xs <- cbind(1, s[, 2], s[, 3], s[, 2] * s[, 3], s[, 2]^2, s[, 3]^2)
rs <- best(Xs, 6)
res <- data.frame(name = c("grid", "simplex"), N = c(4, 6),
                  det = trimws(formatC(c(rg$det, rs$det), digits = 12, format = "g")),
                  rows = c(paste(rg$rows, collapse = "-"), paste(rs$rows, collapse = "-")),
                  hits = c(rg$n, rs$n))
write.table(res, file.path(out, "mixture_dopt.csv"), sep = ",", row.names = FALSE, col.names = FALSE,
            quote = FALSE)
