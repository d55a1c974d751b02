# Reference values of the analyses of designed experiments.
# Run from the repository root: Rscript tests/reference/calc_design_effects.R
out <- "tests/calc/reference/data"
w <- function(name, rows) {
  lines <- vapply(names(rows), function(n) paste(c(n, formatC(rows[[n]], digits = 10, format = "g")),
                                                 collapse = ","), "")
  writeLines(lines, file.path(out, name))
}

# 1. A 2^2 design with five centre points: effects, the centre-replicate tests and curvature.
A <- c(-1, 1, -1, 1); B <- c(-1, -1, 1, 1)
yc <- c(39.3, 40.9, 40.0, 41.5)
y0 <- c(40.3, 40.5, 40.7, 40.2, 40.6)
fit <- lm(yc ~ A * B)
eff <- 2 * coef(fit)[-1]
pe <- sum((y0 - mean(y0))^2); dfe <- length(y0) - 1; mse <- pe / dfe
ssEff <- (eff / 2)^2 / diag(solve(crossprod(scale(cbind(A, B, A * B), scale = FALSE))))
Fc <- ssEff / mse
pc <- pf(Fc, 1, dfe, lower.tail = FALSE)
tcurv <- (mean(yc) - mean(y0)) / sqrt(mse * (1 / 4 + 1 / 5))
pcurv <- 2 * pt(abs(tcurv), dfe, lower.tail = FALSE)
lim <- 2 * sqrt(qf(1 - c(0.001, 0.005, 0.01, 0.05, 0.10, 0.25), 1, dfe) * mse * 0.25)
w("design_2level_centre.csv", list(Effects = eff, F = Fc, p = pc, Curvature = c(tcurv, pcurv),
                                   Limits = lim))

# 2. ToothGrowth: supp (2 levels) x dose (3 levels), 10 replicates, with interaction.
tg <- ToothGrowth
tg$dose <- factor(tg$dose)
a <- anova(aov(len ~ supp * dose, data = tg))
mse <- a["Residuals", "Mean Sq"]; dfe <- a["Residuals", "Df"]
means <- tapply(tg$len, tg$dose, mean)
suppMeans <- tapply(tg$len, tg$supp, mean)
tq <- qtukey(0.95, 3, dfe) * sqrt(mse / 20)
tq2 <- qtukey(0.95, 2, dfe) * sqrt(mse / 30)
data <- cbind(as.integer(tg$supp) - 1, as.integer(tg$dose) - 1, tg$len)
write.table(data, file.path(out, "design_toothgrowth_data.csv"), sep = ",", row.names = FALSE,
            col.names = FALSE)
w("design_toothgrowth_ref.csv", list(SS = a[c("supp", "dose", "supp:dose", "Residuals"), "Sum Sq"],
                                     DF = a[c("supp", "dose", "supp:dose", "Residuals"), "Df"],
                                     F = a[c("supp", "dose", "supp:dose"), "F value"],
                                     p = a[c("supp", "dose", "supp:dose"), "Pr(>F)"],
                                     DoseMeans = means, SuppMeans = suppMeans,
                                     MultCompT05 = c(tq2, tq)))

# 3. A central composite design in two variables: the quadratic fit, its stationary point, the
# eigenvalues of the second-order matrix and the lack of fit against the centre replicates.
s2 <- sqrt(2)
x1 <- c(-1, -1, 1, 1, 0, 0, 0, 0, 0, s2, -s2, 0, 0)
x2 <- c(-1, 1, -1, 1, 0, 0, 0, 0, 0, 0, 0, s2, -s2)
y <- c(76.5, 77.0, 78.0, 79.5, 79.9, 80.3, 80.0, 79.7, 79.8, 78.4, 75.6, 78.5, 77.0)
fit <- lm(y ~ x1 + x2 + I(x1 * x2) + I(x1^2) + I(x2^2))
b <- coef(fit)
bl <- b[2:3]
Th <- matrix(c(b[5], b[4] / 2, b[4] / 2, b[6]), 2)
xs <- -0.5 * solve(Th, bl)
ys <- b[1] + sum(bl * xs) + drop(t(xs) %*% Th %*% xs)
ev <- eigen(Th)$values
rss <- sum(residuals(fit)^2); dfres <- df.residual(fit)
yc <- y[5:9]; pe <- sum((yc - mean(yc))^2); dfpe <- length(yc) - 1
lof <- rss - pe; dflof <- dfres - dfpe
Flof <- (lof / dflof) / (pe / dfpe)
plof <- pf(Flof, dflof, dfpe, lower.tail = FALSE)
rssLin <- sum(residuals(lm(y ~ x1 + x2))^2)
rssInt <- sum(residuals(lm(y ~ x1 + x2 + I(x1 * x2)))^2)
rssSqu <- sum(residuals(lm(y ~ x1 + x2 + I(x1^2) + I(x2^2)))^2)
tss <- sum((y - mean(y))^2)
w("design_ccd_ref.csv", list(Stationary = xs, Prediction = ys, EigenValues = sort(ev),
                             LackOfFit = c(lof, dflof, Flof, plof), PureError = c(pe, dfpe),
                             TotalError = c(rss, dfres),
                             ModCheck = c(tss - rssLin, rssLin - rssInt, rssInt - rss, rssLin - rssSqu, rss)))
