# Least-squares and descriptive statistics references: MLR of swiss (Fertility on the other five
# variables), MLR of trees with a cross and a square term of autoscaled variables, and the group
# statistics of PlantGrowth.
# Run from the repository root: Rscript tests/reference/calc_mlr_stats.R
out_dir <- "tests/calc/reference/data"
num <- function(x) trimws(formatC(x, digits = 10, format = "g"))
put <- function(con, name, values) writeLines(paste(c(name, num(values)), collapse = ","), con)

# --- swiss ---------------------------------------------------------------------------------------
d <- swiss
write.table(d, file.path(out_dir, "mlr_swiss_data.csv"), sep = ",",
            row.names = FALSE, col.names = FALSE, quote = FALSE)
fit <- lm(Fertility ~ ., data = d)
s <- summary(fit)
y <- d$Fertility
e <- residuals(fit)
h <- hatvalues(fit)
n <- nrow(d)
rss <- sum(e^2)
tss <- sum((y - mean(y))^2)
press <- sum((e / (1 - h))^2)
X <- scale(as.matrix(d[, -1]), center = TRUE, scale = FALSE)
D <- solve(crossprod(X))
b <- coef(fit)[-1]
mse <- rss / fit$df.residual
effss <- b^2 / diag(D)
con <- file(file.path(out_dir, "mlr_swiss_ref.csv"), "w")
put(con, "B0", coef(fit)[1])
put(con, "B", b)
put(con, "SE0", s$coefficients[1, 2])
put(con, "SE", s$coefficients[-1, 2])
put(con, "t0", s$coefficients[1, 3])
put(con, "t", s$coefficients[-1, 3])
put(con, "p0", s$coefficients[1, 4])
put(con, "p", s$coefficients[-1, 4])
put(con, "RMSECal", s$sigma)
put(con, "MultCorrCal", cor(y, fitted(fit)))
put(con, "AnovaReg", c(tss - rss, 5, (tss - rss) / 5, s$fstatistic[1],
                       pf(s$fstatistic[1], 5, fit$df.residual, lower.tail = FALSE)))
put(con, "AnovaRes", c(rss, fit$df.residual, mse))
put(con, "AnovaTot", c(tss, n - 1, tss / (n - 1)))
put(con, "EffSS", effss)
put(con, "EffP", pf(effss / mse, 1, fit$df.residual, lower.tail = FALSE))
put(con, "Hi", h)
put(con, "StudentRes", rstandard(fit))
put(con, "yPredVal", y - e / (1 - h))
put(con, "PRESS", press)
put(con, "ResYValVarLev", press / (n - 1))
put(con, "ResYValVarCV", press / n)
put(con, "Percentiles", quantile(y, c(0, 0.25, 0.5, 0.75, 1)))
close(con)

# --- trees ---------------------------------------------------------------------------------------
t <- trees
write.table(t, file.path(out_dir, "mlr_trees_data.csv"), sep = ",",
            row.names = FALSE, col.names = FALSE, quote = FALSE)
gs <- as.numeric(scale(t$Girth))
hs <- as.numeric(scale(t$Height))
fit2 <- lm(t$Volume ~ t$Girth + t$Height + I(gs * hs) + I(gs^2))
con <- file(file.path(out_dir, "mlr_trees_ref.csv"), "w")
put(con, "B0", coef(fit2)[1])
put(con, "B", coef(fit2)[-1])
put(con, "RMSECal", summary(fit2)$sigma)
close(con)

# --- PlantGrowth ---------------------------------------------------------------------------------
pg <- PlantGrowth
write.table(data.frame(pg$weight, as.integer(pg$group)),
            file.path(out_dir, "stats_plantgrowth_data.csv"), sep = ",",
            row.names = FALSE, col.names = FALSE, quote = FALSE)
con <- file(file.path(out_dir, "stats_plantgrowth_ref.csv"), "w")
put(con, "AllMean", mean(pg$weight))
put(con, "AllSDev", sd(pg$weight))
put(con, "AllPercentiles", quantile(pg$weight, c(0, 0.25, 0.5, 0.75, 1)))
for (g in levels(pg$group)) {
    w <- pg$weight[pg$group == g]
    put(con, paste0(g, "Mean"), mean(w))
    put(con, paste0(g, "SDev"), sd(w))
    put(con, paste0(g, "Percentiles"), quantile(w, c(0, 0.25, 0.5, 0.75, 1)))
}
close(con)
