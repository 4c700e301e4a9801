#!/usr/bin/env bash
# Runs clang-tidy's bugprone and cert checks (.clang-tidy) over the
# project's own sources; fails on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-tidy
cmake -S . -B "$build" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DSUITE_BENCH=OFF -DBUILD_TESTING=OFF >/dev/null
mapfile -t sources < <(git ls-files --cached --others --exclude-standard \
                         'formats/*.cpp' 'toolkit/*.cpp' 'screen/*.cpp' 'editor/*.cpp' 'viewer/*.cpp' 'tools/*.cpp' 'samples/*.cpp' \
                         ':!toolkit/win32_platform.cpp' \
                         ':!toolkit/web_platform.cpp')  # built only for Windows and the web page, by their scripts
jobs=$(nproc 2>/dev/null || echo 2)
log="$build/tidy.log"
if printf '%s\n' "${sources[@]}" | xargs -P "$jobs" -n 4 clang-tidy -p "$build" --quiet >"$log" 2>&1; then
  echo "clang-tidy: ${#sources[@]} files, no findings"
else
  grep -E 'error:|warning:' "$log" || cat "$log"
  echo "clang-tidy found the problems above" >&2
  exit 1
fi
