# Response surfaces on the viewer's 25 x 25 grid.
# 1. A quadratic lm of a two-factor central composite design (the viewer tests' design table:
#    axial points at +-sqrt(2), five centre runs) predicted on the grid over the variables' ranges:
#    row i (0 at the top) holds x2 = max - i (max - min) / 24, column j x1 = min + j (max - min) / 24.
# 2. A Scheffe quadratic mixture model (lm without intercept) of a {3,2} simplex lattice with its
#    centroid and three axial blends, predicted at the triangle's nodes: x1 = y / 24,
#    x2 = 1 - x / 24 - y / 48, x3 = x / 24 - y / 48 with x = column, y = 24 - row; nodes outside the
#    triangle are written as empty cells.
# 3. The corners L, U and the side D of the smallest triangle holding the region
#    x1 >= 0.1, x2 >= 0.2, x3 >= 0.1, x1 + x2 <= 0.8 (sum 1), computed from its vertices.
# Run from the repository root: Rscript tests/reference/viewer_response_surface.R
out <- "tests/predefplots/data/"
s2 <- sqrt(2)
x1 <- c(-1, -1, 1, 1, 0, 0, 0, 0, 0, s2, -s2, 0, 0)
x2 <- c(-1, 1, -1, 1, 0, 0, 0, 0, 0, 0, 0, s2, -s2)
y <- c(76.5, 77.0, 78.0, 79.5, 79.9, 80.3, 80.0, 79.7, 79.8, 78.4, 75.6, 78.5, 77.0)
fit <- lm(y ~ x1 + x2 + I(x1 * x2) + I(x1^2) + I(x2^2))
g <- expand.grid(j = 0:24, i = 0:24)
nd <- data.frame(x1 = min(x1) + g$j * (max(x1) - min(x1)) / 24, x2 = max(x2) - g$i * (max(x2) - min(x2)) / 24)
p <- matrix(predict(fit, nd), nrow = 25, byrow = TRUE)
write.table(format(p, digits = 10), paste0(out, "rs_ccd_grid.csv"), sep = ",", row.names = FALSE,
            col.names = FALSE, quote = FALSE)

m1 <- c(1, 0, 0, 0.5, 0.5, 0, 1 / 3, 2 / 3, 1 / 6, 1 / 6)
m2 <- c(0, 1, 0, 0.5, 0, 0.5, 1 / 3, 1 / 6, 2 / 3, 1 / 6)
m3 <- 1 - m1 - m2
my <- c(11.0, 9.4, 16.4, 15.2, 14.8, 10.1, 13.9, 13.0, 11.8, 15.6)
mfit <- lm(my ~ -1 + m1 + m2 + m3 + m1:m2 + m1:m3 + m2:m3)
g <- expand.grid(c = 0:24, r = 0:24)
gx <- g$c
gy <- 24 - g$r
nd <- data.frame(m1 = gy / 24, m2 = 1 - gx / 24 - gy / 48, m3 = gx / 24 - gy / 48)
inside <- gy <= 2 * gx & gy <= 2 * (24 - gx)
mp <- ifelse(inside, predict(mfit, nd), NA)
fm <- format(matrix(mp, nrow = 25, byrow = TRUE), digits = 10)
fm[is.na(matrix(mp, nrow = 25, byrow = TRUE))] <- ""
write.table(fm, paste0(out, "rs_mixture_grid.csv"), sep = ",", row.names = FALSE, col.names = FALSE,
            quote = FALSE)
write.table(data.frame(m1, m2, m3, my), paste0(out, "rs_mixture_data.csv"), sep = ",", row.names = FALSE,
            col.names = FALSE, quote = FALSE)

# The region's vertices: every pair of active lines among the six half-planes, kept when feasible.
A <- rbind(c(1, 0, 0), c(0, 1, 0), c(0, 0, 1), c(-1, -1, 0))
b <- c(0.1, 0.2, 0.1, -0.8)
V <- NULL
for (k in 1:(nrow(A) - 1)) for (l in (k + 1):nrow(A)) {
    M <- rbind(A[k, ], A[l, ], c(1, 1, 1))
    if (abs(det(M)) < 1e-12) next
    v <- solve(M, c(b[k], b[l], 1))
    if (all(A %*% v >= b - 1e-9)) V <- rbind(V, v)
}
L <- apply(V, 2, min)
U <- 1 - (sum(L) - L)
D <- U[1] - L[1]
write.table(format(rbind(L, U, c(D, D, D)), digits = 10), paste0(out, "rs_mixture_corners.csv"), sep = ",",
            row.names = FALSE, col.names = FALSE, quote = FALSE)
