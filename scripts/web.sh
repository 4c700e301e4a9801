#!/usr/bin/env bash
# The web page: fieldplan, tilescope and plotshot built for the browser with
# emscripten, into build-web/page/, a folder of static files.
#   bash scripts/web.sh          installs what is missing, builds
#   bash scripts/web.sh test     that, then drives the page in headless Chromium
#   bash scripts/web.sh serve    that (without the tests), then serves the page
#                                on http://127.0.0.1:PORT/ (PORT: 8026)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh web

jobs=$(nproc 2>/dev/null || echo 2)
# Debian's emcc runs its JavaScript steps with `node`, which must see
# Debian's node modules when it is not Debian's own node.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# zlib and libpng for plotshot, built from Debian's sources.
bash scripts/web_libpng.sh build-web-libpng
prefix=$PWD/build-web-libpng/prefix

emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DSUITE_WERROR=ON -DBUILD_TESTING=OFF \
  -DPNG_LIBRARY="$prefix/lib/libpng16.a" -DPNG_PNG_INCLUDE_DIR="$prefix/include" \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" >/dev/null 2>&1
cmake --build build-web -j"$jobs"

case "${1:-build}" in
  build) ;;
  test)
    # The page is compared with the Linux programs, from the normal build.
    bash scripts/setup.sh test
    [ -f build/CMakeCache.txt ] || cmake -S . -B build -DSUITE_WERROR=ON -DBUILD_TESTING=ON >/dev/null
    cmake --build build -j"$jobs" --target fieldplan tilescope plotshot makesamples >/dev/null
    python3 tests/web/page_test.py build-web/page build ;;
  serve)
    port=${PORT:-8026}
    echo "Serving the page on http://127.0.0.1:$port/ (Ctrl+C ends)"
    exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/page ;;
  *) echo "Usage: bash scripts/web.sh [test|serve]" >&2; exit 2 ;;
esac
