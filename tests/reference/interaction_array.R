# Term columns of the expanded interaction array and the indicator blocks of the level codings,
# computed with R's scale() and model.matrix(). Run from the repository root:
#   Rscript tests/reference/interaction_array.R
# Writes tests/datatable/reference/data/interaction_*.csv and dummies_*.csv.

out <- "tests/datatable/reference/data"
dir.create(out, showWarnings = FALSE, recursive = TRUE)
wr <- function(x, name) {
  x <- as.matrix(x)
  txt <- matrix(trimws(formatC(x, digits = 9, format = "g")), nrow(x))
  txt[is.na(x)] <- "m"  # a missing value
  write.table(txt, file.path(out, name),
              sep = ",", row.names = FALSE, col.names = FALSE, quote = FALSE)
}

# --- term columns: 8 samples, 4 variables, two missing cells -------------------------------------
X <- cbind(A = c(1.5, 2.0, 3.5, 4.0, 5.5, 6.0, 2.5, 3.0),
           B = c(10, 12, NA, 9, 14, 11, 13, 8),
           C = c(0.2, 0.4, 0.1, 0.5, 0.3, 0.6, 0.7, 0.2),
           D = c(-3, -1, 2, 4, NA, 0, 1, -2))
S <- scale(X)  # centre: mean of the present values; scale: sd with n - 1 of the present values
terms <- cbind(AB = S[, "A"] * S[, "B"],
               ACD = S[, "A"] * S[, "C"] * S[, "D"],
               nBD = -(S[, "B"] * S[, "D"]),
               AA = S[, "A"]^2,
               DD = S[, "D"]^2)
wr(X, "interaction_x.csv")
wr(rbind(attr(S, "scaled:center"), 1 / attr(S, "scaled:scale")), "interaction_stats.csv")
wr(terms, "interaction_terms.csv")

# The same statistics from calibration rows 1, 2, 4, 6 and 7 only, applied to every row.
cal <- c(1, 2, 4, 6, 7)
ctr <- colMeans(X[cal, ], na.rm = TRUE)
sdv <- apply(X[cal, ], 2, sd, na.rm = TRUE)
S2 <- scale(X, center = ctr, scale = sdv)
wr(cbind(AB = S2[, "A"] * S2[, "B"], ACD = S2[, "A"] * S2[, "C"] * S2[, "D"],
         nBD = -(S2[, "B"] * S2[, "D"]), AA = S2[, "A"]^2, DD = S2[, "D"]^2),
   "interaction_terms_cal.csv")

# --- indicator blocks: variables of 3, 2 (kept as its -1/+1 column) and 4 levels ------------------
L1 <- c(0, 1, 2, 0, 1, 2, 0, 1, 2)
X2 <- c(-1, 1, 1, -1, -1, 1, 1, -1, 1)
L3 <- c(0, 1, 2, 3, 0, 1, 2, 3, 3)
d <- data.frame(f1 = factor(L1, levels = 0:2), x2 = X2, f3 = factor(L3, levels = 0:3))
full <- function(f) contrasts(f, contrasts = FALSE)
mm <- model.matrix(~ f1 + x2 + f3 - 1, d, contrasts.arg = list(f1 = full(d$f1), f3 = full(d$f3)))
wr(cbind(L1, X2, L3), "dummies_levels.csv")
wr(mm, "dummies_main.csv")
# Products: R varies the first factor fastest; the array takes the first variable's indicator as
# the outer loop, so reorder to (i outer, j inner).
i13 <- model.matrix(~ f1:f3 - 1, d, contrasts.arg = list(f1 = full(d$f1), f3 = full(d$f3)))
i23 <- model.matrix(~ x2:f3 - 1, d, contrasts.arg = list(f3 = full(d$f3)))
reorder <- function(m, n1, n2) m[, as.vector(t(matrix(seq_len(n1 * n2), n1, n2)))]
wr(cbind(reorder(i13, 3, 4), i23), "dummies_products.csv")
