#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a fixed time each.
#   run-fuzz.sh <fuzz build folder> <seconds per target> [target...]
# Seeds are written afresh by fuzz_seeds; the growing corpus of each target stays in
# <build>/fuzz/corpus/<target>, and an input that fails is kept in <build>/fuzz/findings/<target>/.
# Exits non-zero when any target had a finding.
set -uo pipefail

build=${1:?fuzz build folder}
seconds=${2:?seconds per target}
shift 2
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for exe in "$build"/tests/fuzz/fuzz_*; do
    name=$(basename "$exe")
    [ "$name" = fuzz_seeds ] && continue
    [ -x "$exe" ] && targets+=("${name#fuzz_}")
  done
fi

work="$build/fuzz"
rm -rf "$work/seeds"
mkdir -p "$work/seeds"
"$build/tests/fuzz/fuzz_seeds" "$work/seeds" || { echo "fuzz_seeds failed" >&2; exit 1; }

# Leaks are findings; an allocation the sanitizer cannot serve is the program's memory failure.
export ASAN_OPTIONS=${ASAN_OPTIONS:-allocator_may_return_null=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

failed=()
for t in "${targets[@]}"; do
  exe="$build/tests/fuzz/fuzz_$t"
  corpus="$work/corpus/$t"
  findings="$work/findings/$t"
  mkdir -p "$corpus" "$findings" "$work/seeds/$t"
  echo "== fuzz_$t for ${seconds}s"
  if ! "$exe" "$corpus" "$work/seeds/$t" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2560 \
      -max_len=65536 -print_final_stats=1 -artifact_prefix="$findings/" >"$work/$t.log" 2>&1; then
    echo "   FINDING: see $work/$t.log and $findings/" >&2
    tail -n 40 "$work/$t.log" >&2
    failed+=("$t")
  else
    grep -E "stat::number_of_executed_units|cov:" "$work/$t.log" | tail -n 2
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz targets with findings: ${failed[*]}" >&2
  exit 1
fi
