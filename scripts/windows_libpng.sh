#!/usr/bin/env bash
# libpng for the Windows build. Debian ships zlib for mingw-w64
# (libz-mingw-w64-dev) but no libpng, so this takes the source of Debian's own
# libpng1.6 package, with Debian's patches (scripts/debian_source.sh), and
# cross-builds it as a static library.
#   bash scripts/windows_libpng.sh DIR
# leaves DIR/prefix/include/png.h, DIR/prefix/lib/libpng16.a and
# DIR/prefix/LICENSE, and does nothing when the same source version is there
# already.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
out=$(realpath -m "${1:?usage: windows_libpng.sh DIR}")
mkdir -p "$out"

{ read -r version; read -r src; } < <(bash scripts/debian_source.sh "$out" libpng1.6)
[ -f "$src/png.h" ] || { echo "windows_libpng.sh: the libpng source did not unpack" >&2; exit 1; }

if [ -f "$out/prefix/lib/libpng16.a" ] && [ "$(cat "$out/version" 2>/dev/null)" = "$version" ]; then
  exit 0
fi
rm -rf "$out/build" "$out/prefix" "$out/version"

cmake -S "$src" -B "$out/build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$out/prefix" \
  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF >/dev/null
cmake --build "$out/build" -j"$(nproc 2>/dev/null || echo 2)" >/dev/null
cmake --install "$out/build" >/dev/null
[ -f "$out/prefix/lib/libpng16.a" ] || { echo "windows_libpng.sh: libpng16.a was not built" >&2; exit 1; }
cp "$src/LICENSE" "$out/prefix/LICENSE"  # goes into the zip beside the programs
echo "$version" >"$out/version"
echo "libpng $version built for Windows in $out/prefix"
