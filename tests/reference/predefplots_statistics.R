# The mean and the standard deviation of each variable of the oliveoil chemical data, as the
# statistics plots of a descriptive-statistics result show them (one row per variable).
# The analysis-of-variance F and p values of the ToothGrowth result come from calc_design_effects.R.
# Run from the repository root: Rscript tests/reference/predefplots_statistics.R
x <- as.matrix(read.csv("tests/engine/reference/data/oliveoil_x.csv", header = FALSE))
m <- cbind(colMeans(x), apply(x, 2, sd))
write.table(format(m, digits = 10), "tests/predefplots/data/oliveoil_stats.csv", sep = ",",
            row.names = FALSE, col.names = FALSE, quote = FALSE)
