# Reference values of the effect plots of designed experiments: level means and multiple
# comparison groups (ToothGrowth dose, PlantGrowth group with TukeyHSD), main-effect and
# interaction cell means and effects (npk, +-1 coding).
# Run from the repository root: Rscript tests/reference/tableplots_design_effects.R
out <- "tests/tableplots/data"
w <- function(name, rows) {
  lines <- vapply(names(rows), function(n) paste(c(n, formatC(rows[[n]], digits = 10, format = "g")),
                                                 collapse = ","), "")
  writeLines(lines, file.path(out, name))
}

# 1. ToothGrowth: dose means and the Tukey acceptance value of the dose means (supp * dose model).
tg <- ToothGrowth
tg$dose <- factor(tg$dose)
a <- anova(aov(len ~ supp * dose, data = tg))
mse <- a["Residuals", "Mean Sq"]; dfe <- a["Residuals", "Df"]
doseMeans <- tapply(tg$len, tg$dose, mean)
acc <- qtukey(0.95, 3, dfe) * sqrt(mse / 20)
write.table(cbind(as.integer(tg$supp) - 1, as.integer(tg$dose) - 1, tg$len),
            file.path(out, "toothgrowth_data.csv"), sep = ",", row.names = FALSE, col.names = FALSE)

# 2. PlantGrowth: one factor of three levels; TukeyHSD half-width of the intervals.
pg <- PlantGrowth
fit <- aov(weight ~ group, data = pg)
hsd <- TukeyHSD(fit)$group
half <- unname((hsd[, "upr"] - hsd[, "lwr"]) / 2)[1]
pgMeans <- tapply(pg$weight, pg$group, mean)
write.table(cbind(as.integer(pg$group) - 1, pg$weight), file.path(out, "plantgrowth_data.csv"), sep = ",",
            row.names = FALSE, col.names = FALSE)

# 3. npk (24 plots, N, P, K at 0/1): N means, the N x P cells and the effects 2 * coef with +-1 coding.
d <- npk
N <- as.integer(d$N) - 1; P <- as.integer(d$P) - 1; K <- as.integer(d$K) - 1
Nc <- 2 * N - 1; Pc <- 2 * P - 1; Kc <- 2 * K - 1
fit <- lm(d$yield ~ Nc * Pc * Kc)
eff <- 2 * coef(fit)
nMeans <- tapply(d$yield, N, mean)
cells <- c(mean(d$yield[N == 0 & P == 0]), mean(d$yield[N == 0 & P == 1]),
           mean(d$yield[N == 1 & P == 0]), mean(d$yield[N == 1 & P == 1]))
# The cube of N, P and K: the mean yield at each corner, N varying fastest, then P, then K.
corners <- sapply(0:7, function(c) mean(d$yield[N == c %% 2 & P == (c %/% 2) %% 2 & K == c %/% 4]))
write.table(cbind(N, P, K, d$yield), file.path(out, "npk_data.csv"), sep = ",", row.names = FALSE,
            col.names = FALSE)

w("design_effects_ref.csv", list(ToothDoseMeans = doseMeans, ToothAcceptance = acc,
                                 PlantMeans = pgMeans, PlantHalfWidth = half,
                                 NpkNMeans = nMeans, NpkNEffect = eff["Nc"],
                                 NpkNPCells = cells, NpkNPEffect = eff["Nc:Pc"],
                                 NpkCubeCorners = corners))
