#!/usr/bin/env bash
# Paired runs of the engine against its peers on the data of bench/peers/run.sh: each pair runs the
# engine and the peer one right after the other (their order alternating from pair to pair), so
# that both see the same load on a shared machine; one-thread runs are pinned to one core. Prints
# every pair's seconds and the peer's time over the engine's, and the load before the runs.
#
#   bench/peers/paired.sh WORK [PAIRS] [ENGINE_DRIVER] [DATA]
#
# WORK: pca (scikit-learn's arpack PCA, 10 components of 10,000 x 2,000, against the engine's PCA
# without validation), pls (scikit-learn's PLSRegression and R's pls::plsr kernelpls with 20-segment
# cross validation, 10 components of 5,000 x 1,000, against the engine's PLS1 with the same
# segments). PAIRS (default 5); ENGINE_DRIVER (default build-bench/bench/engine_driver); DATA (default
# /tmp/veltrane-peers). CORE picks the core of the one-thread runs (default 7); each timed run
# follows an untimed run of the same command (WARM=0: without it). The engine's
# all-cores run is paired with the peer's one-thread run. With BEFORE set to another engine driver
# (an earlier build), each pair runs it too and prints its ratios beside. Before the pairs, the engine and every
# peer must agree: PCA, the share of the centred data's sum of squares left after 1 to 10
# components; PLS, the cross-validated root mean square error of 1 to 10 components (relative
# difference at most 1e-4); otherwise the script stops with status 1 and times nothing.
# On a processor with AVX-512, the narrow path runs from a build configured with
# -DVELTRANE_NO_AVX512=ON (the same results, without the AVX-512 clones and products).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=${1:?usage: paired.sh pca|pls [PAIRS] [ENGINE_DRIVER] [DATA]}
pairs=${2:-5}
driver=${3:-build-bench/bench/engine_driver}
data=${4:-/tmp/veltrane-peers}
core=${CORE:-7}
export OPENBLAS_NUM_THREADS=1 OMP_NUM_THREADS=1 MKL_NUM_THREADS=1 BLIS_NUM_THREADS=1
mkdir -p "$data"
/usr/bin/python3 "$here/peers.py" write "$data"

# Each timed run follows an untimed run of the same command (WARM=0 leaves it out): in a virtual
# machine that hands freed memory back to its host, the first touch of a page can cost a fault in
# the host, which a process on a real machine does not pay; the run before leaves such pages
# backed, so that each side is timed as it runs on a machine of its own.
warm=${WARM:-1}
twice() { # command... -> the output of its last run
  if [ "$warm" = 1 ]; then "$@" >/dev/null; fi
  "$@"
}
engine() { # threads [driver] -> seconds
  local out args d=${2:-$driver}
  out=$(mktemp -d)
  if [ "$work" = pls ]; then
    args=(--x "$data/pls_x.csv" --y "$data/pls_y.csv" --type pls1 --validation cross
          --codes "$data/pls_codes.csv")
  else
    args=(--x "$data/pca_x.csv" --type pca --validation none)
  fi
  if [ "$1" = 1 ]; then
    twice taskset -c "$core" "$d" "${args[@]}" --pcs 10 --threads 1 --timing --out "$out" >/dev/null
  else
    twice "$d" "${args[@]}" --pcs 10 --threads 0 --timing --out "$out" >/dev/null
  fi
  cat "$out/time.txt"
  rm -rf "$out"
}
sklearn() { twice taskset -c "$core" /usr/bin/python3 "$here/peers.py" "$work" "$data"; }
rpls() { twice taskset -c "$core" Rscript "$here/peers.R" pls "$data"; }

# the same results first
check=$(mktemp -d)
if [ "$work" = pls ]; then
  "$driver" --x "$data/pls_x.csv" --y "$data/pls_y.csv" --type pls1 --validation cross \
    --codes "$data/pls_codes.csv" --pcs 10 --threads 0 --timing --keep 48 --out "$check/engine" >/dev/null
  cp "$check/engine/48.csv" "$check/engine.txt"
  /usr/bin/python3 "$here/peers.py" pls "$data" "$check/sklearn.txt" >/dev/null
  Rscript "$here/peers.R" pls "$data" "$check/R.txt" >/dev/null
  peers=(sklearn R)
else
  "$driver" --x "$data/pca_x.csv" --type pca --validation none --pcs 10 --threads 0 --timing --keep 11 \
    --out "$check/engine" >/dev/null
  # the residual totals of 0 to 10 components as shares of the first
  awk 'NR == 1 { t = $1; next } { printf "%.9g\n", $1 / t }' "$check/engine/11.csv" >"$check/engine.txt"
  /usr/bin/python3 "$here/peers.py" pca "$data" "$check/sklearn.txt" >/dev/null
  peers=(sklearn)
fi
for p in "${peers[@]}"; do
  if ! paste "$check/engine.txt" "$check/$p.txt" | awk -v p="$p" '
      { n++; d = $1 - $2; if (d < 0) d = -d; s = $2 < 0 ? -$2 : $2; if (!(d <= 1e-4 * s)) bad = bad " " n }
      END { if (n != 10 || bad != "") { printf "engine and %s differ (components:%s, values: %d)\n", p, bad, n; exit 1 }
            printf "engine and %s agree on all 10 components\n", p }'; then
    paste "$check/engine.txt" "$check/$p.txt"
    rm -rf "$check"
    exit 1
  fi
done
rm -rf "$check"

echo "load: $(cut -d' ' -f1-3 /proc/loadavg); processor: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 |
  sed 's/^ //'), $(getconf _NPROCESSORS_ONLN) cores, AVX-512: $(grep -q avx512f /proc/cpuinfo && echo yes || echo no)"
before=${BEFORE:-}
if [ "$work" = pls ]; then
  printf '%-5s%10s%10s%10s%10s%14s%10s%14s' pair engine1 allcores sklearn R sklearn/eng1 R/eng1 sklearn/all
else
  printf '%-5s%10s%10s%10s%14s%14s' pair engine1 allcores sklearn sklearn/eng1 sklearn/all
fi
if [ -n "$before" ]; then
  printf '%10s%10s%16s' before1 beforeAll sklearn/before1
  [ "$work" = pls ] && printf '%12s' R/before1
  printf '%16s' sklearn/beforeAll
fi
printf '\n'
for ((k = 1; k <= pairs; ++k)); do
  b1=0 bN=0 r=0
  if ((k % 2)); then
    e1=$(engine 1); [ -n "$before" ] && b1=$(engine 1 "$before"); s=$(sklearn); eN=$(engine 0)
    [ -n "$before" ] && bN=$(engine 0 "$before")
    [ "$work" = pls ] && r=$(rpls)
  else
    [ "$work" = pls ] && r=$(rpls)
    [ -n "$before" ] && bN=$(engine 0 "$before")
    eN=$(engine 0); s=$(sklearn); [ -n "$before" ] && b1=$(engine 1 "$before"); e1=$(engine 1)
  fi
  awk -v k="$k" -v e="$e1" -v a="$eN" -v s="$s" -v r="$r" -v b1="$b1" -v bN="$bN" -v pls="$([ "$work" = pls ] && echo 1)" \
      -v withBefore="$([ -n "$before" ] && echo 1)" 'BEGIN {
    if (pls) printf "%-5d%10.3f%10.3f%10.3f%10.3f%14.2f%10.2f%14.2f", k, e, a, s, r, s / e, r / e, s / a
    else printf "%-5d%10.3f%10.3f%10.3f%14.2f%14.2f", k, e, a, s, s / e, s / a
    if (withBefore) {
      printf "%10.3f%10.3f%16.2f", b1, bN, s / b1
      if (pls) printf "%12.2f", r / b1
      printf "%16.2f", s / bN
    }
    printf "\n" }'
done
