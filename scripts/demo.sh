#!/usr/bin/env bash
# Installs what building and running needs, builds the programs, makes the
# sample archive and scenario, and opens the editor on the sample scenario.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DBUILD_TESTING=OFF
cmake --build build -j"$jobs" --target fieldplan tilescope archswap plotlift plotdrop archlist plotshot makesamples
mkdir -p out
[ -f out/general.mix ] && [ -f out/scen.dat ] || ./build/samples/makesamples out
exec ./build/editor/fieldplan out/scen.dat
