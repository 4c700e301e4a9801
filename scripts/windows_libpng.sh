#!/usr/bin/env bash
# libpng for the Windows build. Debian ships zlib for mingw-w64
# (libz-mingw-w64-dev) but no libpng, so this takes the source of Debian's own
# libpng1.6 package, with Debian's patches, through apt (checked against the
# signed package index), and cross-builds it as a static library.
#   bash scripts/windows_libpng.sh DIR
# leaves DIR/prefix/include/png.h, DIR/prefix/lib/libpng16.a and
# DIR/prefix/LICENSE, and does nothing when the same source version is there
# already.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
out=$(realpath -m "${1:?usage: windows_libpng.sh DIR}")
mkdir -p "$out"

# A private apt setup with only the source index: the machine's own apt
# configuration and lists are not touched.
. /etc/os-release
apt_dir="$out/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
echo "deb-src http://deb.debian.org/debian ${VERSION_CODENAME:-bookworm} main" >"$apt_dir/sources.list"
apt_options=(
  -q -o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/nonexistent
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o APT::Sandbox::User=root
)
apt-get "${apt_options[@]}" update >/dev/null
version=$(apt-cache "${apt_options[@]}" showsrc libpng1.6 | sed -n 's/^Version: //p' | sort -V | tail -1)
[ -n "$version" ] || { echo "windows_libpng.sh: no source of libpng1.6 found" >&2; exit 1; }

if [ -f "$out/prefix/lib/libpng16.a" ] && [ "$(cat "$out/version" 2>/dev/null)" = "$version" ]; then
  exit 0
fi

rm -rf "$out/source" "$out/build" "$out/prefix" "$out/version"
mkdir -p "$out/source"
(cd "$out/source" && apt-get "${apt_options[@]}" source "libpng1.6=$version" >/dev/null)
src=$(find "$out/source" -mindepth 1 -maxdepth 1 -type d -name 'libpng1.6-*' | head -1)
[ -f "$src/png.h" ] || { echo "windows_libpng.sh: the libpng source did not unpack" >&2; exit 1; }

cmake -S "$src" -B "$out/build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$out/prefix" \
  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF >/dev/null
cmake --build "$out/build" -j"$(nproc 2>/dev/null || echo 2)" >/dev/null
cmake --install "$out/build" >/dev/null
[ -f "$out/prefix/lib/libpng16.a" ] || { echo "windows_libpng.sh: libpng16.a was not built" >&2; exit 1; }
cp "$src/LICENSE" "$out/prefix/LICENSE"  # goes into the zip beside the programs
echo "$version" >"$out/version"
echo "libpng $version built for Windows in $out/prefix"
