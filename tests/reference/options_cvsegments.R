# Cross-validation segments of the consecutive and interleaved kinds, from R's pls package
# (pls::cvsegments), for the options tests. Rerun from the repository root:
#   Rscript tests/reference/options_cvsegments.R
# Writes tests/options/CvSegmentsReference.inc: one table row per case
#   {N, k, interleaved, "members of segment 1;members of segment 2;..."}
# with the members of a segment as blank-separated sample numbers. A case that cvsegments refuses
# (more segments than samples) has the text "refused".

suppressPackageStartupMessages(library(pls))
out <- "tests/options/CvSegmentsReference.inc"
lines <- c("// Written by tests/reference/options_cvsegments.R (pls::cvsegments); do not edit.")
for (type in c("consecutive", "interleaved")) {
  for (N in c(10, 25, 60)) {
    for (k in c(2, 3, 7, 20)) {
      segs <- tryCatch(cvsegments(N, k, type = type), error = function(e) NULL)
      if (is.null(segs)) {
        lines <- c(lines, sprintf("{%d, %d, %s, \"refused\"},", N, k,
                                  if (type == "interleaved") "true" else "false"))
        next
      }
      txt <- vapply(seq_len(k), function(i) {
        s <- if (i <= length(segs)) segs[[i]] else integer(0)
        s <- s[!is.na(s)]
        paste(sort(s), collapse = " ")
      }, "")
      lines <- c(lines, sprintf("{%d, %d, %s, \"%s\"},", N, k,
                                if (type == "interleaved") "true" else "false",
                                paste(txt, collapse = ";")))
    }
  }
}
writeLines(lines, out)
