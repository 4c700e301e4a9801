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

bash scripts/tidy.sh
step "clang-tidy"
bash scripts/fuzz.sh "${FUZZ_SECONDS:-8}"
step "fuzzers"
bash scripts/windows.sh
step "Windows build, tests and installer"
bash scripts/web.sh test
step "web build and page test"
