# The saturated 2^(4-1) fraction of the design walk (D = ABC, eight cube samples in standard order,
# three centre samples) with a response from a known model: the effects A, B, C, D, AB=CD, AC=BD
# and AD=BC as 2 x the coefficients of lm over the cube samples, the analysis of variance of that
# saturated fit by anova() (a sum of squares for each effect, no residual degrees of freedom), and
# each effect tested against the pure error of the centre samples by pf().
# Run from the repository root: Rscript tests/reference/calc_fraction_anova.R
source("tests/reference/single_precision.R")
out <- "tests/calc/FractionAnovaReference.inc"

set.seed(4711)
A <- c(-1, 1, -1, 1, -1, 1, -1, 1)
B <- c(-1, -1, 1, 1, -1, -1, 1, 1)
C <- c(-1, -1, -1, -1, 1, 1, 1, 1)
D <- A * B * C
y <- single(round(50 + 4 * A + 2.5 * B - 1.5 * C + 0.5 * D + 1.2 * A * B + rnorm(8, sd = 0.4), 2))
y0 <- single(round(50 + rnorm(3, sd = 0.4), 2))

fit <- lm(y ~ A + B + C + D + A:B + A:C + A:D)
eff <- 2 * coef(fit)[-1]
a <- suppressWarnings(anova(fit))  # the F tests of a perfect fit are NA
ss <- a[1:7, "Sum Sq"]
stopifnot(a["Residuals", "Df"] == 0)
ssModel <- sum(ss)
ssTotal <- sum((y - mean(y))^2)
msPure <- sum((y0 - mean(y0))^2) / (length(y0) - 1)
Fc <- ss / msPure
pc <- pf(Fc, 1, length(y0) - 1, lower.tail = FALSE)

num <- function(x) paste(trimws(formatC(x, digits = 10, format = "g")), collapse = ", ")
writeLines(c("// Written by tests/reference/calc_fraction_anova.R; do not edit.",
             "// The response of the eight cube samples (standard order) and of the three centre samples.",
             paste0("inline constexpr float kFractionCubeY[] = {", num(y), "};"),
             paste0("inline constexpr float kFractionCentreY[] = {", num(y0), "};"),
             "// Effects A, B, C, D, AB, AC, AD; the model's sum of squares (anova()'s over the seven",
             "// effects) and the total corrected one; F and p of each effect against the centres.",
             paste0("inline constexpr double kFractionEffects[] = {", num(eff), "};"),
             paste0("inline constexpr double kFractionModelSS = ", num(ssModel), ", kFractionTotalSS = ",
                    num(ssTotal), ";"),
             paste0("inline constexpr double kFractionCentreF[] = {", num(Fc), "};"),
             paste0("inline constexpr double kFractionCentreP[] = {", num(pc), "};")), out)
