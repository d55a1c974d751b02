# Values as single precision holds them (rounded to float and back), for the reference scripts.
# Source it from the repository root:  source("tests/reference/single_precision.R")

# The same shape as x (a vector stays a vector, an array keeps its dimensions).
single <- function(x) {
  if (is.data.frame(x)) x <- as.matrix(x)
  d <- dim(x)
  con <- rawConnection(raw(0), "r+")
  writeBin(as.double(x), con, size = 4)
  seek(con, 0)
  v <- readBin(con, "double", n = length(x), size = 4)
  close(con)
  if (is.null(d)) v else array(v, d)
}

# Always a matrix (a vector becomes one column).
single_matrix <- function(x) {
  x <- as.matrix(x)
  matrix(single(as.vector(x)), nrow(x), ncol(x))
}
