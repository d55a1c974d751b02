# The classical design tables in coded units, computed with base R only. Run from the repository
# root:
#   Rscript tests/reference/design_tables.R
# Writes tests/design/reference/data/*.csv: one row per run, one column per variable.
#   full_2x2x2.csv   expand.grid of three two-level factors (first factor fastest)
#   full_3x2.csv     a three-level A (1, 2, 3) by a two-level B (-1, 1), expand.grid order
#   frac_5_8.csv     2^(5-2): base A, B, C by expand.grid, D = A*B, E = A*C
#   frac_7_8.csv     2^(7-4): D = A*B, E = A*C, F = B*C, G = A*B*C; frac_7_8_det.csv det(X'X)
#                    of the main-effect matrix with intercept (8^8)
#   pb_12.csv        Plackett-Burman 12 runs: the published first row shifted cyclically, last run
#                    all low; pb_12_xtx.csv its X'X with intercept (12 I)
#   bb_3.csv         Box-Behnken, 3 factors, 15 runs as published (12 edge mid-points, 3 centres)
#   ccd_3.csv        central composite, 3 factors, rotatable alpha = 2^(3/4): 8 cube, 6 star and
#                    1 centre run; ccd_alpha.csv alpha itself

out <- "tests/design/reference/data"
dir.create(out, showWarnings = FALSE, recursive = TRUE)
wr <- function(x, name) {
  x <- as.matrix(x)
  txt <- matrix(trimws(formatC(x, digits = 9, format = "g")), nrow(x))
  write.table(txt, file.path(out, name), sep = ",", row.names = FALSE, col.names = FALSE, quote = FALSE)
}

pm <- c(-1, 1)
wr(expand.grid(A = pm, B = pm, C = pm), "full_2x2x2.csv")
wr(expand.grid(A = 1:3, B = pm), "full_3x2.csv")

b <- expand.grid(A = pm, B = pm, C = pm)
wr(cbind(b, D = b$A * b$B, E = b$A * b$C), "frac_5_8.csv")
f7 <- cbind(b, D = b$A * b$B, E = b$A * b$C, F = b$B * b$C, G = b$A * b$B * b$C)
wr(f7, "frac_7_8.csv")
X <- cbind(1, as.matrix(f7))
wr(det(t(X) %*% X), "frac_7_8_det.csv")

row12 <- c(1, 1, -1, 1, 1, 1, -1, -1, -1, 1, -1)  # ++-+++---+-
pb <- t(sapply(0:10, function(i) row12[((0:10) - i) %% 11 + 1]))
pb <- rbind(pb, rep(-1, 11))
wr(pb, "pb_12.csv")
Xp <- cbind(1, pb)
wr(t(Xp) %*% Xp, "pb_12_xtx.csv")

bb <- rbind(c(-1, -1, 0), c(1, -1, 0), c(-1, 1, 0), c(1, 1, 0),
            c(-1, 0, -1), c(1, 0, -1), c(-1, 0, 1), c(1, 0, 1),
            c(0, -1, -1), c(0, 1, -1), c(0, -1, 1), c(0, 1, 1),
            c(0, 0, 0), c(0, 0, 0), c(0, 0, 0))
wr(bb, "bb_3.csv")

alpha <- 2^(3 / 4)
star <- rbind(c(-alpha, 0, 0), c(alpha, 0, 0), c(0, -alpha, 0), c(0, alpha, 0), c(0, 0, -alpha), c(0, 0, alpha))
wr(rbind(as.matrix(expand.grid(pm, pm, pm)), star, c(0, 0, 0)), "ccd_3.csv")
wr(alpha, "ccd_alpha.csv")
