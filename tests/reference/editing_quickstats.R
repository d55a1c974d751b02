# Six statistics of the airquality data (it has missing values) for the statistics documents:
# per column over all rows, and per row over the four columns for the first ten rows.
# count of missing values, min, max, mean, sd (n - 1) and skewness as
# mean((x - mean)^3) / sd^3, each over the values present.
# Run from the repository root: Rscript tests/reference/editing_quickstats.R
x <- as.matrix(datasets::airquality[, c("Ozone", "Solar.R", "Wind", "Temp")])
out <- "tests/editing/QuickStatsReference.inc"

six <- function(v) {
    ok <- v[!is.na(v)]
    m <- mean(ok)
    s <- sd(ok)
    c(sum(is.na(v)), min(ok), max(ok), m, s, mean((ok - m)^3) / s^3)
}
num <- function(v) {
    t <- sprintf("%.9g", v)
    t <- ifelse(grepl("[.e]", t), t, paste0(t, ".0"))
    ifelse(is.na(v), "fMissing", paste0(t, "f"))
}
block <- function(rows) paste0("    {", sapply(rows, function(r) paste(num(r), collapse = ", ")), "},",
                               collapse = "\n")

lines <- c("// Written by tests/reference/editing_quickstats.R; do not edit.",
           sprintf("constexpr int32_t kAirRows = %d;", nrow(x)),
           sprintf("constexpr int32_t kAirCols = %d;", ncol(x)),
           "// The columns Ozone, Solar.R, Wind and Temp, one row of this array per column.",
           "const float kAirquality[kAirCols][kAirRows] = {",
           block(lapply(seq_len(ncol(x)), function(j) x[, j])),
           "};",
           "// The six statistics of each column.",
           "const float kAirVarStats[kAirCols][6] = {",
           block(lapply(seq_len(ncol(x)), function(j) six(x[, j]))),
           "};",
           "// The six statistics of each of the first ten rows.",
           "const float kAirSamStats[10][6] = {",
           block(lapply(1:10, function(i) six(x[i, ]))),
           "};")
writeLines(lines, out)
