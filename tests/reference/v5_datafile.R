# A version-5 data file of 10 samples x 4 X variables, built byte by byte from the layout of the
# record files (512-byte records, little-endian), independently of the engine's writer.
# Rerun from the repository root:  Rscript tests/reference/v5_datafile.R
# Writes tests/engine/reference/data/v5_10x4.dat.
#
# Contents: samples "S1".."S10", variables "X1".."X4", X(i, j) = i + j / 4, matrix name "Xmat",
# comment "first comment", both stamps 12/100 s, 34 s, 56 min, 7 h, 8 Sept 2006.

out <- "tests/engine/reference/data"
dir.create(out, showWarnings = FALSE, recursive = TRUE)
con <- rawConnection(raw(0), "r+")
i16 <- function(v) writeBin(as.integer(v), con, size = 2, endian = "little")
i32 <- function(v) writeBin(as.integer(v), con, size = 4, endian = "little")
f32 <- function(v) writeBin(as.double(v), con, size = 4, endian = "little")
chars <- function(s, n) writeBin(charToRaw(formatC(s, width = -n)), con)
zeros <- function(n) writeBin(raw(n), con)

stamp <- c(12, 34, 56, 7, 8, 9, 2006)
nS <- 10; nX <- 4
nextFree <- 257 + 2 * nS + 2 * nX + nS * nX   # 325

# record 1: header; every reserved 16-bit word holds 11
i16(1)            # matrices
i16(2)            # name arrays
i16(stamp)        # creation (bytes 4-17)
i16(stamp)        # modification (bytes 18-31)
chars("22oct90ExC", 10)
i32(nextFree)     # bytes 42-45
i16(0)            # flag word
i16(9372)         # type 1
i16(rep(11, (160 - 50) / 2))
i32(c(257, 257 + 2 * nS))                    # name-array start words 1 and 2
i16(rep(11, (256 - 168) / 2))
chars("first comment", 256)

# record 2: the directory, reserved bytes zero
chars("Xmat", 6); zeros(8)
i16(c(nS, nX, 1, 1, 0)); zeros(6)
i16(c(1, 2, utf8ToInt("L"), 1, 2))
i32(257 + 2 * nS + 2 * nX)                   # start word 285
zeros(512 - 44)

# record 3 on: names (8 characters each), X row by row, 222.222 to the end of the record
for (i in 1:nS) chars(paste0("S", i), 8)
for (j in 1:nX) chars(paste0("X", j), 8)
x <- outer(1:nS, 1:nX, function(i, j) i + j / 4)
f32(as.vector(t(x)))
used <- nextFree - 1
f32(rep(222.222, ceiling(used / 128) * 128 - used))

bytes <- rawConnectionValue(con)
close(con)
stopifnot(length(bytes) == 1536)
writeBin(bytes, file.path(out, "v5_10x4.dat"))
