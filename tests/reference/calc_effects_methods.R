# Reference values of the significance methods of two-level effects, the analysis of variance and
# multiple comparisons of multi-level designs, and grouped descriptive statistics.
# Run from the repository root: Rscript tests/reference/calc_effects_methods.R
source("tests/reference/single_precision.R")
out <- "tests/calc/reference/data"
num <- function(x) ifelse(is.na(x), "nan", trimws(formatC(x, digits = 12, format = "g")))
put <- function(con, name, x) writeLines(paste(c(name, num(as.numeric(x))), collapse = ","), con)
table_out <- function(m, name) {
  writeLines(apply(matrix(num(as.matrix(m)), nrow(as.matrix(m))), 1, paste, collapse = ","),
             file.path(out, name))
}
alpha <- c(0.001, 0.005, 0.01, 0.05, 0.10, 0.25)
set.seed(20261231)

# --- Two-level designs ---------------------------------------------------------------------------
# Rows of a data file: the level indices of the design variables (0 low, 1 high, 2 centre), the
# point type (1 cube, 4 centre, 2 reference), the point number and the response.
coded <- function(l) c(-1, 1, 0)[l + 1]
f24 <- as.matrix(expand.grid(A = 0:1, B = 0:1, C = 0:1, D = 0:1))
resp <- function(x) {
  x <- apply(x, 2, coded)
  round(50 + 3 * x[, 1] - 2 * x[, 2] + 1.5 * x[, 3] + 0.2 * x[, 4] + 0.8 * x[, 1] * x[, 2] +
          rnorm(nrow(x), sd = 0.6), 2)
}
# A 2^4 design run twice, four centres and three reference samples of two points (1, 1, 2).
y1 <- resp(f24); y2 <- resp(f24)
yc <- round(50.9 + rnorm(4, sd = 0.6), 2)
yr <- round(c(47.1, 47.6, 52.3) + rnorm(3, sd = 0.1), 2)
two <- rbind(cbind(f24, 1, 1:16, y1), cbind(f24, 1, 1:16, y2),
             cbind(matrix(2, 4, 4), 4, 1, yc), cbind(matrix(0, 3, 4), 2, c(1, 1, 2), yr))
table_out(two, "effects_f24_data.csv")

# Each case: the samples used (rows of the data file), the model (main effects, or main effects
# and every two-variable interaction).
hoie <- function(con, tag, rows, inter) {
  d <- two[rows, ]
  x <- apply(d[d[, 5] == 1, 1:4], 2, coded)
  y <- single(d[d[, 5] == 1, 7])
  X <- if (inter) model.matrix(~ (A + B + C + D)^2, as.data.frame(x))[, -1] else x
  fit <- lm(y ~ X)
  b <- coef(fit)[-1]; s2 <- summary(fit)$sigma^2; dfr <- df.residual(fit)
  dd <- diag(solve(crossprod(scale(X, scale = FALSE))))
  Fv <- b^2 / dd / s2
  put(con, paste0(tag, "Effects"), 2 * b)
  put(con, paste0(tag, "HoieF"), Fv)
  put(con, paste0(tag, "HoieP"), pf(Fv, 1, dfr, lower.tail = FALSE))
  put(con, paste0(tag, "HoieLimits"), 2 * sqrt(qf(1 - alpha, 1, dfr) * s2 * max(dd)))
  list(b = b, dd = dd, ycube = y)
}
replicates <- function(con, tag, m, y, pts, ycube, ycentre) {
  pe <- sum(tapply(y, pts, function(v) sum((v - mean(v))^2)))
  dfe <- length(y) - length(unique(pts))
  Fv <- m$b^2 / m$dd / (pe / dfe)
  put(con, paste0(tag, "F"), Fv)
  put(con, paste0(tag, "P"), pf(Fv, 1, dfe, lower.tail = FALSE))
  put(con, paste0(tag, "Limits"), 2 * sqrt(qf(1 - alpha, 1, dfe) * pe / dfe * max(m$dd)))
  tc <- (mean(ycube) - mean(ycentre)) /
    sqrt(pe / dfe * (1 / length(ycube) + 1 / length(ycentre)))
  put(con, paste0(tag, "Curvature"), c(tc, 2 * pt(abs(tc), dfe, lower.tail = FALSE)))
}
con <- file(file.path(out, "effects_f24_ref.csv"), "w")
# 1. One run of the 2^4 design, interactions: five residual degrees of freedom.
invisible(hoie(con, "Single", 1:16, TRUE))
# 2. Both runs with the centres and the reference samples, interactions.
m <- hoie(con, "Full", 1:39, TRUE)
yC <- single(two[33:36, 7]); yR <- single(two[37:39, 7])
replicates(con, "FullCentre", m, yC, rep(1, 4), m$ycube, yC)
replicates(con, "FullRef", m, yR, c(1, 1, 2), m$ycube, yC)
replicates(con, "FullBoth", m, c(yC, yR), c(1, 1, 1, 1, 2, 2, 3), m$ycube, yC)
# 3. Both runs, main effects only, with the centres.
m <- hoie(con, "Mains", 1:36, FALSE)
replicates(con, "MainsCentre", m, yC, rep(1, 4), m$ycube, yC)
# The same with the last centre's response missing.
replicates(con, "MainsMissCentre", m, yC[1:3], rep(1, 3), m$ycube, yC[1:3])
close(con)

# A 2^(5-1) fraction (E = ABCD) with every two-variable interaction: saturated, 15 effects.
f5 <- f24
f5 <- cbind(f5, E = as.integer(apply(apply(f24, 2, coded), 1, prod) > 0))
x5 <- apply(f5, 2, coded)
y5 <- round(20 + 4 * x5[, 1] + 2.5 * x5[, 2] - 1.8 * x5[, 5] + 1.2 * x5[, 1] * x5[, 5] +
              rnorm(16, sd = 0.5), 2)
table_out(cbind(f5, y5), "effects_f5_data.csv")
X5 <- model.matrix(~ (A + B + C + D + E)^2, as.data.frame(x5))[, -1]
e5 <- 2 * solve(crossprod(cbind(1, X5)), crossprod(cbind(1, X5), single(y5)))[-1]
o <- order(abs(e5))
tv <- rep(NA, 15); cp <- rep(NA, 15)
S <- 0
for (i in seq_along(o)) {
  k <- o[i]
  if (i > 1) {
    tv[k] <- abs(e5[k]) / sqrt(S / (i - 1))
    # Cochran's bound: i effects, i - 1 degrees of freedom.
    cp[k] <- i * 2 * pt(tv[k], i - 1, lower.tail = FALSE)
  }
  S <- S + e5[k]^2
}
con <- file(file.path(out, "effects_f5_ref.csv"), "w")
put(con, "Effects", e5)
put(con, "CoscindT", tv)
put(con, "CoscindCochran", cp)
# Main effects only: ten residual degrees of freedom.
fit <- lm(single(y5) ~ x5)
s2 <- summary(fit)$sigma^2
Fv <- coef(fit)[-1]^2 * 16 / s2
put(con, "MainsF", Fv)
put(con, "MainsP", pf(Fv, 1, 10, lower.tail = FALSE))
put(con, "MainsLimits", 2 * sqrt(qf(1 - alpha, 1, 10) * s2 / 16))
close(con)

# --- Multi-level designs -------------------------------------------------------------------------
# A 3 x 3 design run twice, and a 3 x 3 x 2 design run once.
g33 <- as.matrix(expand.grid(A = 0:2, B = 0:2))
g33 <- rbind(g33, g33)
y33 <- round(10 + c(0, 1.5, 2.2)[g33[, 1] + 1] + c(0, -0.7, 0.9)[g33[, 2] + 1] +
               0.6 * (g33[, 1] == 2 & g33[, 2] == 2) + rnorm(18, sd = 0.4), 2)
table_out(cbind(g33, y33), "effects_n33_data.csv")
g332 <- as.matrix(expand.grid(A = 0:2, B = 0:2, C = 0:1))
y332 <- round(5 + g332[, 1] * 0.8 - g332[, 2] * 0.3 + g332[, 3] * 1.1 +
                0.5 * (g332[, 1] == 1 & g332[, 2] == 2) + rnorm(18, sd = 0.3), 2)
table_out(cbind(g332, y332), "effects_n332_data.csv")

anova_ref <- function(con, tag, f, d, levs) {
  a <- anova(aov(f, data = d))
  terms <- rownames(a)[-nrow(a)]
  put(con, paste0(tag, "SS"), a[terms, "Sum Sq"])
  put(con, paste0(tag, "DF"), a[terms, "Df"])
  put(con, paste0(tag, "F"), a[terms, "F value"])
  put(con, paste0(tag, "P"), a[terms, "Pr(>F)"])
  mse <- a["Residuals", "Mean Sq"]; dfe <- a["Residuals", "Df"]
  ssm <- sum(a[terms, "Sum Sq"]); dfm <- sum(a[terms, "Df"])
  fm <- (ssm / dfm) / mse
  put(con, paste0(tag, "Summary"), c(ssm, dfm, fm, pf(fm, dfm, dfe, lower.tail = FALSE),
                                     a["Residuals", "Sum Sq"], dfe, mse))
  put(con, paste0(tag, "Fitted"), fitted(aov(f, data = d)))
  # Tukey limits of the level means of every variable, at 0.005, 0.01, 0.05 and 0.10.
  for (v in names(levs)) {
    n <- nrow(d) / levs[[v]]
    put(con, paste0(tag, "Means", v), tapply(d$y, d[[v]], mean))
    put(con, paste0(tag, "Tukey", v), qtukey(1 - alpha[2:5], levs[[v]], dfe) * sqrt(mse / n))
  }
}
con <- file(file.path(out, "effects_nlevel_ref.csv"), "w")
d33 <- data.frame(A = factor(g33[, 1]), B = factor(g33[, 2]), y = single(y33))
anova_ref(con, "N33Int", y ~ A * B, d33, list(A = 3, B = 3))
anova_ref(con, "N33Main", y ~ A + B, d33, list(A = 3, B = 3))
d332 <- data.frame(A = factor(g332[, 1]), B = factor(g332[, 2]), C = factor(g332[, 3]),
                   y = single(y332))
anova_ref(con, "N332", y ~ A + B + C + A:B, d332, list(A = 3, B = 3, C = 2))
close(con)

# --- Grouped statistics --------------------------------------------------------------------------
# 16 samples in three groups of 4, 5 and 7 (not in order); x1 misses one value, x2 is constant.
grp <- c(0, 1, 2, 2, 0, 1, 2, 1, 0, 2, 2, 1, 0, 2, 1, 2)
x1 <- round(rnorm(16, 10, 2), 2); x1[6] <- NA
x2 <- rep(5, 16)
x3 <- round(x1 * 0.5 + rnorm(16, sd = 1), 2); x3[6] <- 4.4
x4 <- round(rnorm(16, -3, 0.5), 2)
st <- cbind(x1, x2, x3, x4, grp)
table_out(st, "stats_groups_data.csv")
con <- file(file.path(out, "stats_groups_ref.csv"), "w")
X <- single(st[, 1:4])
stat_ref <- function(tag, rows) {
  x <- X[rows, , drop = FALSE]
  put(con, paste0(tag, "Count"), colSums(!is.na(x)))
  put(con, paste0(tag, "Mean"), colMeans(x, na.rm = TRUE))
  put(con, paste0(tag, "SDev"), apply(x, 2, sd, na.rm = TRUE))
  for (j in 1:4)
    put(con, paste0(tag, "Perc", j), quantile(x[, j], c(0, 0.25, 0.5, 0.75, 1), na.rm = TRUE))
  r <- suppressWarnings(cor(x, use = "pairwise.complete.obs"))
  diag(r) <- 1
  put(con, paste0(tag, "Cor"), r)
}
stat_ref("All", 1:16)
for (g in 0:2) stat_ref(paste0("G", g), which(grp == g))
close(con)
