# The histogram layout's normal curve: for 40 seeded values the density of their mean and sample
# standard deviation times the number of values times the bar width (11 bars over the data range,
# the layout's count for 40 values). The test evaluates dnorm(x, mean, sd) * n * width at the
# abscissae the drawing recorded.
# Run from the repository root: Rscript tests/reference/plotting_histogram.R
out <- "tests/plotting/data"
fmt <- function(x) trimws(formatC(x, digits = 9, format = "g"))
set.seed(35)
v <- round(rnorm(40, 5, 2), 4)
n <- length(v)
bars <- max(11, round(0.1 * n))
width <- (max(v) - min(v)) / bars
writeLines(c("value", fmt(v)), file.path(out, "histogram_values.csv"))
writeLines(c("mean,sd,n,width", paste(fmt(c(mean(v), sd(v), n, width)), collapse = ",")),
           file.path(out, "histogram_curve.csv"))
