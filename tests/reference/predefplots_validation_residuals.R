# The validation residuals (measured minus validated Y) of the residual plots' regressions of
# 10 samples, x1 to x4 and y1, y2, all mean-centred with 2 components: y1 by PLS1 with full cross
# validation (leave one out), the same in units of y1 weighted 1/sd, y2 by PLS2 with leverage
# correction (the residual over 1 minus the leverage), y1 by MLR with full cross validation, and y1
# by PLS1 with samples 8 to 10 as the test set (empty where a sample is not validated).
# Run from the repository root: Rscript tests/reference/predefplots_validation_residuals.R
suppressMessages(library(pls))
x <- cbind(x1 = 1:10,
           x2 = c(2.0, 1.5, 3.5, 3.0, 6.0, 5.5, 8.0, 7.0, 9.5, 9.0),
           x3 = c(0.5, 0.1, 0.9, 0.3, 0.8, 0.2, 0.7, 0.4, 0.6, 1.0),
           x4 = c(9.0, 7.0, 8.0, 6.5, 5.0, 4.0, 3.5, 1.0, 2.5, 0.5))
y <- cbind(y1 = c(3.1, 4.9, 7.2, 8.8, 11.1, 12.9, 15.2, 17.0, 18.7, 21.3),
           y2 = c(1.6, 0.7, 2.4, 1.1, 2.1, 0.9, 2.0, 1.3, 1.8, 2.6))
n <- nrow(x)
a <- 2
d <- data.frame(y1 = y[, 1])
d$X <- x
d$Y <- y
cv <- plsr(y1 ~ X, ncomp = a, method = "kernelpls", validation = "LOO", data = d)
pls1 <- y[, 1] - cv$validation$pred[, 1, a]
pls1Scaled <- pls1 / sd(y[, 1])
m2 <- plsr(Y ~ X, ncomp = a, method = "kernelpls", data = d)
t <- scores(m2)[, 1:a]
h <- 1 / n + rowSums((t %*% solve(crossprod(t))) * t)
pls2Lev <- (y[, 2] - fitted(m2)[, 2, a]) / (1 - h)
l <- lm(y1 ~ X, data = d)
mlr <- residuals(l) / (1 - hatvalues(l))
cal <- 1:7
te <- 8:10
mt <- plsr(y1 ~ X, ncomp = a, method = "kernelpls", data = d[cal, ])
testSet <- rep(NA, n)
testSet[te] <- y[te, 1] - predict(mt, newdata = d[te, ], ncomp = a)[, 1, 1]
out <- "tests/predefplots/data/"
fmt <- function(m, f) {
  s <- format(m, digits = 10)
  s[is.na(m)] <- ""
  write.table(s, paste0(out, f), sep = ",", row.names = FALSE, col.names = FALSE, quote = FALSE)
}
fmt(cbind(x, y), "residuals_table.csv")
fmt(cbind(pls1, pls1Scaled, pls2Lev, mlr, testSet), "residuals_validation.csv")
