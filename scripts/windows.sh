#!/usr/bin/env bash
# The Windows programs: cross-built with mingw-w64 into build-windows/ (with
# a libpng cross-built into build-windows-libpng/), every test run under Wine
# (the GoogleTest suites through ctest, the real windows on Xvfb), the zip
# and the installer made with cpack, and the installer tried under Wine. One
# Wine prefix for the run, one wineserver kept running so that each program
# does not pay Wine's start-up.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc 2>/dev/null || echo 2)
wine=/usr/lib/wine/wine64
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
WINEPREFIX=$(mktemp -d /tmp/wine-prefix.XXXXXX)
export WINEPREFIX
xvfb_pid=""
cleanup() {
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT

# libpng, which Debian has only for Linux, from Debian's source (once).
bash scripts/windows_libpng.sh build-windows-libpng
libpng=$(pwd)/build-windows-libpng/prefix
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DSUITE_WERROR=ON \
  -DPNG_LIBRARY="$libpng/lib/libpng16.a" -DPNG_PNG_INCLUDE_DIR="$libpng/include" -DBUILD_TESTING=OFF
cmake --build build-windows -j"$jobs" --target fieldplan

# The prefix (about 15 s), then the server kept alive. Its desktop is made
# by the first program that loads the window library, and is without a
# graphics driver for as long as it lives if that program had no display:
# the tests start programs without one on purpose, so a program with a
# display makes it first, on an Xvfb that lives as long as the server.
"$wine" wineboot -u >/dev/null 2>&1
/usr/lib/wine/wineserver -k 2>/dev/null || true
/usr/lib/wine/wineserver -p
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
read -r -t 10 display_number <&"$display_fd"
DISPLAY=":$display_number" "$wine" build-windows/editor/fieldplan.exe --version >/dev/null

cmake -S . -B build-windows -DBUILD_TESTING=ON
cmake --build build-windows -j"$jobs"
# The window tests first, while the desktop has its display; then the rest,
# which start programs without one.
windows='real_window|road'
# Wine now and then fails to start a process on a busy machine (CreateProcess
# error 1359, the test prints nothing): such a test gets one more try; a test
# that really fails fails twice.
(cd build-windows && ctest --output-on-failure -R "$windows" &&
  ctest --output-on-failure --repeat until-pass:2 -j"$jobs" -E "$windows")
# The zip and the installer; the installer installed, run and uninstalled.
(cd build-windows && cpack -G "ZIP;NSIS")
bash packaging/windows/installer_test.sh build-windows
