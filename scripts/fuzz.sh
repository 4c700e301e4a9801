#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang, seeds their corpora with
# files made by our own code, and runs each for SECONDS (default 10).
# Prints, per target, the executions run and whether anything was found;
# exits non-zero on any finding (crash, failed check, leak, timeout,
# sanitizer report). Needs clang and libclang-rt-14-dev (libFuzzer).
#
#   scripts/fuzz.sh [SECONDS_PER_TARGET]
#   scripts/fuzz.sh build      only builds them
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
[ "$seconds" != build ] || exit 0

# Fresh seeds each time; what libFuzzer adds to a working corpus stays.
rm -rf "$build/seeds"
"$build/fuzz/make_seeds" "$build/seeds" >/dev/null
mkdir -p "$build/findings" "$build/logs"

# One target's run; its result line goes to $build/logs/TARGET.result.
run_target() {
  local target=$1 corpus="$build/corpus/$1" log="$build/logs/$1.log" status=0 runs result=ok
  mkdir -p "$corpus"
  cp "$build/seeds/$target"/* "$corpus"/
  "$build/fuzz/$target" "$corpus" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/findings/$target-" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$log" | tail -n 1)
  # libFuzzer ends with "Done N runs" only when nothing was found; a check
  # that fails, a sanitizer report, a leak or a timeout stops it earlier
  # with a non-zero status and an artifact.
  if [ "$status" -ne 0 ] || [ -z "$runs" ] ||
     grep -qE '^==[0-9]+==ERROR|runtime error:|ERROR: libFuzzer|fuzz check failed' "$log"; then
    result="FINDING (status $status), see $log"
    [ -n "$runs" ] || runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  fi
  printf '%-22s %12s  %s\n' "$target" "${runs:-?}" "$result" >"$build/logs/$target.result"
}

# Each fuzzer runs on one core: as many at once as there are cores, each
# for the full SECONDS.
rm -f "$build"/logs/*.result
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true  # a run that could not even start shows as no result below
    running=$((running - 1))
  fi
  run_target "$target" &
  running=$((running + 1))
done
wait

failed=0
printf '%-22s %12s  %s\n' target executions result
for target in "${targets[@]}"; do
  if [ -f "$build/logs/$target.result" ]; then
    cat "$build/logs/$target.result"
    grep -q ' ok$' "$build/logs/$target.result" || failed=1
  else
    printf '%-22s %12s  %s\n' "$target" '?' "FINDING (no result), see $build/logs/$target.log"
    failed=1
  fi
done
if [ "$failed" -ne 0 ]; then
  echo "Findings: reproducers are in $build/findings/; run a target on one to see it again."
  grep -hE 'SUMMARY|fuzz check failed|runtime error:' "$build"/logs/*.log | sort -u || true
fi
exit "$failed"
