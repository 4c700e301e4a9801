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

cmake -S . -B build -DSUITE_WERROR=ON -DBUILD_TESTING=ON
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")
bash scripts/package_test.sh build

cmake -S . -B build-sanitize -DSUITE_WERROR=ON -DSUITE_SANITIZE=ON -DSUITE_BENCH=OFF -DBUILD_TESTING=ON
cmake --build build-sanitize -j"$jobs"
(cd build-sanitize && ctest --output-on-failure -j"$jobs")

bash scripts/tidy.sh
bash scripts/fuzz.sh "${FUZZ_SECONDS:-8}"
bash scripts/windows.sh
bash scripts/web.sh test
