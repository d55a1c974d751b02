# The response of the Analysis of Effects walk over a two-factor design with two centre samples
# (tests/ui/setup/EffectsSheetUiTest.cpp): a known model with an interaction and a little noise,
# and its effects A, B and AB as 2 x the coefficients of lm(y ~ a * b) over the four cube samples,
# a and b coded -1 and +1. The table holds A and B as level indices: 0 low, 1 high, 2 centre.
# Run from the repository root: Rscript tests/reference/setup_effects_interaction.R
source("tests/reference/single_precision.R")
out <- "tests/ui/setup/EffectsInteractionReference.inc"

set.seed(20270102)
a <- c(-1, 1, -1, 1, 0, 0)
b <- c(-1, -1, 1, 1, 0, 0)
y <- single(round(48 + 3.1 * a + 1.4 * b + 2.2 * a * b + rnorm(6, sd = 0.3), 2))
cube <- 1:4
ac <- a[cube]; bc <- b[cube]; yc <- y[cube]
eff <- 2 * coef(lm(yc ~ ac * bc))[-1]

num <- function(x) trimws(formatC(x, digits = 10, format = "g"))
lines <- c("// Written by tests/reference/setup_effects_interaction.R; do not edit.",
           "// The response at the design points (A, B as the table's level indices: 0 low, 1 high,",
           "// 2 centre) and its effects A, B, AB.",
           "struct SEffectsWalkPoint {",
           "    float a, b, y;",
           "};",
           "inline constexpr SEffectsWalkPoint kEffectsWalkPoints[] = {",
           paste0("    {", num(ifelse(a == 0, 2, (a + 1) / 2)), ", ", num(ifelse(b == 0, 2, (b + 1) / 2)), ", ",
                  num(y), "},"),
           "};",
           paste0("inline constexpr double kEffectsWalkEffects[] = {", paste(num(eff), collapse = ", "), "};"))
writeLines(lines, out)
