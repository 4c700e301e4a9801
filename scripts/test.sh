#!/usr/bin/env bash
# Sets everything up, builds, and runs every test twice: in a normal build
# with warnings as errors, and in an AddressSanitizer + UBSan build. Then the
# Debian package (built, installed, run, removed), clang-tidy's bugprone and
# cert checks, each fuzzer for a short while, the Windows build with its
# tests under Wine, and the web page, driven in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test

jobs=$(nproc 2>/dev/null || echo 2)
# Each step's time in the log, to keep the whole run well inside CI's limit.
step() {
  echo "== ${1} done, ${SECONDS} s from the start" >&2
}

step "set up"

# The work that no test waits for (clang-tidy, the fuzzers' build, the web
# page's build) runs in the background, one after the other, at the lowest
# priority: it takes the processor time the tests leave idle (the window
# tests mostly wait for a window) and yields it at once to every build and
# test in the foreground. Each piece's output and exit status are kept in
# build-logs/ and shown at its own step below.
logs=build-logs
rm -rf "$logs"
mkdir -p "$logs"
setsid --wait nice -n 19 bash -c '
  logs=$1
  # Its own session (setsid: stopped as one group) is a scheduling group of
  # its own where the kernel groups tasks by session; without the lowest
  # priority for that group too, it would take half the processor.
  if [ -w /proc/self/autogroup ]; then echo 19 >/proc/self/autogroup || true; fi
  run() {  # NAME COMMAND...
    local name=$1 status=0
    shift
    "$@" >"$logs/$name.log" 2>&1 || status=$?
    echo "$status" >"$logs/$name.status"
  }
  run tidy bash scripts/tidy.sh
  run fuzz-build bash scripts/fuzz.sh build
  run web-build bash scripts/web.sh build
' background "$logs" </dev/null &
background=$!
trap 'kill -- -"$background" 2>/dev/null || true' EXIT
# background_done NAME: waits for that piece, prints its output, and fails
# as it failed.
background_done() {
  while [ ! -f "$logs/$1.status" ]; do
    kill -0 "$background" 2>/dev/null || { echo "the background work ended before $1" >&2; return 1; }
    sleep 1
  done
  cat "$logs/$1.log"
  return "$(cat "$logs/$1.status")"
}

cmake -S . -B build -DSUITE_WERROR=ON -DBUILD_TESTING=ON
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")
step "normal build and tests"
bash scripts/package_test.sh build
step "package test"

cmake -S . -B build-sanitize -DSUITE_WERROR=ON -DSUITE_SANITIZE=ON -DSUITE_BENCH=OFF -DBUILD_TESTING=ON
cmake --build build-sanitize -j"$jobs"
(cd build-sanitize && ctest --output-on-failure -j"$jobs")
step "sanitizer build and tests"

background_done tidy
step "clang-tidy"
background_done fuzz-build
bash scripts/fuzz.sh "${FUZZ_SECONDS:-8}"
step "fuzzers"
bash scripts/windows.sh
step "Windows build, tests and installer"
background_done web-build
bash scripts/web.sh test
step "web build and page test"
