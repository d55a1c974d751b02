#!/usr/bin/env bash
# Times the engine against scikit-learn and R (the pls package, prcomp) on the calibration
# benchmark's work: PLS1 with 10 components and 20-segment cross validation on 5,000 x 1,000, and
# PCA with 10 components on 10,000 x 2,000. The data are written once (CSV, in DATA), every peer reads the
# same files, BLAS runs on one thread, and only the computation is timed. Prints each peer's time
# over the engine's on one thread and on all cores.
#
#   bench/peers/run.sh [ENGINE_DRIVER] [DATA]
#
# ENGINE_DRIVER: the engine driver of a test build (default build/tests_extra/engine/driver/
# engine_driver); DATA: the data folder (default /tmp/veltrane-peers). Needs python3-sklearn and
# r-cran-pls. On a shared machine, bench/peers/paired.sh runs each engine run beside its peer.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
driver=${1:-build/tests_extra/engine/driver/engine_driver}
data=${2:-/tmp/veltrane-peers}
export OPENBLAS_NUM_THREADS=1 OMP_NUM_THREADS=1 MKL_NUM_THREADS=1 BLIS_NUM_THREADS=1
mkdir -p "$data"
/usr/bin/python3 "$here/peers.py" write "$data"

engine() { # type x y pcs threads [pca validation] -> seconds
  local out
  out=$(mktemp -d)
  local args=(--x "$data/$2" --type "$1" --pcs "$4" --threads "$5" --timing --out "$out")
  if [ "$1" = pls1 ]; then
    args+=(--y "$data/$3" --validation cross --codes "$data/pls_codes.csv")
  else
    args+=(--validation "${6:-none}")
  fi
  "$driver" "${args[@]}" >/dev/null
  cat "$out/time.txt"
  rm -rf "$out"
}

pls1=$(engine pls1 pls_x.csv pls_y.csv 10 1)
plsN=$(engine pls1 pls_x.csv pls_y.csv 10 0)
# the Lanczos peer computes the decomposition and the scores only: the engine's PCA without
# validation is the same work; the leverage-corrected run is shown beside it
pca1=$(engine pca pca_x.csv "" 10 1)
pcaN=$(engine pca pca_x.csv "" 10 0)
lev1=$(engine pca pca_x.csv "" 10 1 leverage)
levN=$(engine pca pca_x.csv "" 10 0 leverage)
sk_pls=$(/usr/bin/python3 "$here/peers.py" pls "$data")
sk_pca=$(/usr/bin/python3 "$here/peers.py" pca "$data")
r_pls=$(Rscript "$here/peers.R" pls "$data")
r_pca=$(Rscript "$here/peers.R" pca "$data")

/usr/bin/python3 - "$pls1" "$plsN" "$pca1" "$pcaN" "$sk_pls" "$sk_pca" "$r_pls" "$lev1" "$levN" "$r_pca" <<'PY'
import sys
pls1, plsN, pca1, pcaN, skpls, skpca, rpls, lev1, levN, rpca = map(float, sys.argv[1:])
print(f"{'work':<34}{'seconds':>10}{'over ours (1 thread)':>24}{'over ours (all cores)':>24}")
rows = [("engine PLS1 10 PCs, 20 segments", pls1, pls1, plsN),
        ("  all cores", plsN, pls1, plsN),
        ("scikit-learn PLSRegression", skpls, pls1, plsN),
        ("R pls::plsr kernelpls", rpls, pls1, plsN),
        ("engine PCA 10 PCs", pca1, pca1, pcaN),
        ("  all cores", pcaN, pca1, pcaN),
        ("scikit-learn PCA arpack", skpca, pca1, pcaN),
        ("R prcomp (LAPACK SVD)", rpca, pca1, pcaN),
        ("engine PCA with leverage", lev1, lev1, levN),
        ("  all cores", levN, lev1, levN),
        ("scikit-learn PCA arpack", skpca, lev1, levN),
        ("R prcomp (LAPACK SVD)", rpca, lev1, levN)]
for name, t, one, alln in rows:
    print(f"{name:<34}{t:>10.2f}{t / one:>24.2f}{t / alln:>24.2f}")
PY
