#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang, seeds their corpora with
# files made by our own code, and runs each for SECONDS (default 10).
# Prints, per target, the executions run and whether anything was found;
# exits non-zero on any finding (crash, failed check, leak, timeout,
# sanitizer report). Needs clang and libclang-rt-14-dev (libFuzzer).
#
#   scripts/fuzz.sh [SECONDS_PER_TARGET]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-10}
build=build-fuzz
targets=(scenario_reader_fuzz archive_reader_fuzz map_file_fuzz hex_offset_fuzz line_input_fuzz map_tools_fuzz
         block_text_fuzz)
jobs=$(nproc 2>/dev/null || echo 2)

if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh needs clang++ and libFuzzer (Debian: clang libclang-rt-14-dev)." >&2
  exit 1
fi
mkdir -p "$build"
if ! { CXX=clang++ cmake -S . -B "$build" -DSUITE_FUZZ=ON -DSUITE_BENCH=OFF -DBUILD_TESTING=OFF &&
       cmake --build "$build" -j"$jobs" --target fuzz_all; } >"$build/build.log" 2>&1; then
  cat "$build/build.log"
  exit 1
fi

# Fresh seeds each time; what libFuzzer adds to a working corpus stays.
rm -rf "$build/seeds"
"$build/fuzz/make_seeds" "$build/seeds" >/dev/null
mkdir -p "$build/findings" "$build/logs"

failed=0
printf '%-22s %12s  %s\n' target executions result
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  cp "$build/seeds/$target"/* "$corpus"/
  log="$build/logs/$target.log"
  status=0
  "$build/fuzz/$target" "$corpus" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/findings/$target-" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$log" | tail -n 1)
  result=ok
  # libFuzzer ends with "Done N runs" only when nothing was found; a check
  # that fails, a sanitizer report, a leak or a timeout stops it earlier
  # with a non-zero status and an artifact.
  if [ "$status" -ne 0 ] || [ -z "$runs" ] ||
     grep -qE '^==[0-9]+==ERROR|runtime error:|ERROR: libFuzzer|fuzz check failed' "$log"; then
    result="FINDING (status $status), see $log"
    [ -n "$runs" ] || runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    failed=1
  fi
  printf '%-22s %12s  %s\n' "$target" "${runs:-?}" "$result"
done
if [ "$failed" -ne 0 ]; then
  echo "Findings: reproducers are in $build/findings/; run a target on one to see it again."
  grep -hE 'SUMMARY|fuzz check failed|runtime error:' "$build"/logs/*.log | sort -u || true
fi
exit "$failed"
