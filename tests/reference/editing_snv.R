# SNV of samples 1 to 10 over variables 5 to 20 of a 12 x 50 table whose values come from the
# generator x <- (69069 x + 1) mod 2^32 (seed 12345), cell (row i, column j) taking the draws row by
# row, value = x / 2^32 * 10 rounded to single precision. Each row of the block is centred by its
# mean and divided by its standard deviation with n - 1 degrees of freedom (sd()).
# Writes tests/editing/reference/data/snv_12x50.csv: the 10 x 16 transformed block.
f32 <- function(v) { r <- writeBin(v, raw(), size = 4); readBin(r, "double", n = length(v), size = 4) }
x <- 12345
vals <- matrix(0, 12, 50)
for (i in 1:12) for (j in 1:50) {
  x <- (69069 * x + 1) %% 2^32
  vals[i, j] <- f32(x / 2^32 * 10)
}
block <- vals[1:10, 5:20]
snv <- t(apply(block, 1, function(r) (r - mean(r)) / sd(r)))
write.table(formatC(snv, digits = 9, format = "g"), "tests/editing/reference/data/snv_12x50.csv",
            sep = ",", row.names = FALSE, col.names = FALSE, quote = FALSE)
