# Reference values of the plot statistics: histogram moments (variance over n - 1, third and fourth
# moments over n), the scatter fit (lm, cor) of 50 seeded pairs with 5 missing, and normal scores.
# Run from the repository root: Rscript tests/reference/plotting_stats.R
out <- "tests/plotting/data"
fmt <- function(x) trimws(formatC(x, digits = 9, format = "g"))

v <- c(1, 2, 2, 3, 7)
m <- mean(v); s <- sd(v); n <- length(v)
skew <- sum((v - m)^3) / n / s^3
kurt <- sum((v - m)^4) / n / s^4 - 3
writeLines(c("mean,sd,var,skew,kurt", paste(fmt(c(m, s, var(v), skew, kurt)), collapse = ",")),
           file.path(out, "plot_moments.csv"))

set.seed(33)
x <- round(rnorm(50, 10, 3), 3)
y <- round(2.5 * x + 1 + rnorm(50, 0, 2), 3)
miss <- c(4, 11, 23, 37, 48)
x[miss[1:3]] <- NA
y[miss[4:5]] <- NA
ok <- !is.na(x) & !is.na(y)
fit <- lm(y[ok] ~ x[ok])
d <- y[ok] - x[ok]
bias <- mean(d)
rmse <- sqrt(mean(d^2))
se <- sqrt(sum((d - bias)^2) / (sum(ok) - 1))
xs <- ifelse(is.na(x), "m", fmt(x))
ys <- ifelse(is.na(y), "m", fmt(y))
writeLines(c("x,y", paste(xs, ys, sep = ",")), file.path(out, "plot_pairs.csv"))
writeLines(c("slope,offset,cor,bias,rmse,se",
             paste(fmt(c(coef(fit)[2], coef(fit)[1], cor(x[ok], y[ok]), bias, rmse, se)), collapse = ",")),
           file.path(out, "plot_fit.csv"))

# Normal scores of the plotting positions (k - 0.5) / n, n = 4 and 7.
p <- c((1:4 - 0.5) / 4, (1:7 - 0.5) / 7)
writeLines(c("p,q", paste(fmt(p), fmt(qnorm(p)), sep = ",")), file.path(out, "plot_qnorm.csv"))
