#!/usr/bin/env bash
# zlib and libpng for the web page's plotshot. Emscripten would fetch its own
# from the network; this builds them from the sources of Debian's zlib and
# libpng1.6 packages, with Debian's patches (scripts/debian_source.sh).
#   bash scripts/web_libpng.sh DIR
# leaves DIR/prefix/include/{png.h,zlib.h}, DIR/prefix/lib/{libpng16.a,libz.a}
# and the licences DIR/prefix/LICENSE (libpng) and DIR/prefix/zlib-LICENSE,
# and does nothing when the same source versions are there already.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:?usage: web_libpng.sh DIR}")
prefix=$out/prefix
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
jobs=$(nproc 2>/dev/null || echo 2)

{ read -r zlib_version; read -r zlib_src; } < <(bash scripts/debian_source.sh "$out/zlib" zlib)
{ read -r png_version; read -r png_src; } < <(bash scripts/debian_source.sh "$out/libpng" libpng1.6)
[ -f "$zlib_src/zlib.h" ] && [ -f "$png_src/png.h" ] || { echo "web_libpng.sh: a source did not unpack" >&2; exit 1; }
versions="zlib $zlib_version, libpng $png_version"
if [ -f "$prefix/lib/libpng16.a" ] && [ "$(cat "$out/version" 2>/dev/null)" = "$versions" ]; then
  exit 0
fi
rm -rf "$out/build" "$prefix" "$out/version"
mkdir -p "$out/build/zlib" "$prefix/lib" "$prefix/include"

# zlib's library is its C files at the top of the source (libpng needs no gz* file).
(
  set -e
  cd "$out/build/zlib"
  for c in adler32 compress crc32 deflate infback inffast inflate inftrees trees uncompr zutil; do
    emcc -O2 -c "$zlib_src/$c.c" -o "$c.o"
  done
  emar rcs "$prefix/lib/libz.a" ./*.o
)
cp "$zlib_src/zlib.h" "$zlib_src/zconf.h" "$prefix/include/"

emcmake cmake -S "$png_src" -B "$out/build/libpng" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" >/dev/null
cmake --build "$out/build/libpng" -j"$jobs" >/dev/null
cmake --install "$out/build/libpng" >/dev/null
[ -f "$prefix/lib/libpng16.a" ] || { echo "web_libpng.sh: libpng16.a was not built" >&2; exit 1; }
cp "$png_src/LICENSE" "$prefix/LICENSE"
sed -n '/^  Copyright/,/^  jloup/p' "$zlib_src/zlib.h" >"$prefix/zlib-LICENSE"
echo "$versions" >"$out/version"
echo "$versions built for the web page in $prefix"
