#!/usr/bin/env bash
# Installs what the suite needs on Debian, and nothing when it is all there
# already.
#   bash scripts/setup.sh         what building and running the programs needs
#   bash scripts/setup.sh test    that, and everything the tests, the checks
#                                 and the package need
#   bash scripts/setup.sh web     what the web page's build and its tests need
set -euo pipefail

# Building and running.
build_packages=(
  cmake g++ make pkg-config          # the build
  libsdl2-dev                        # the window
  libpng-dev                         # the pictures plotshot writes
  scdoc                              # the manual pages
)

# Testing and checking, on top of the above.
test_packages=(
  googletest libgtest-dev            # the tests
  libbenchmark-dev                   # the benchmarks
  xvfb xdotool x11-apps x11-utils    # tests that drive the real window
  xclip                              # the window tests' reading of the X clipboard
  libx11-dev libxfixes-dev           # the window tests' reading of the pointer's shape
  imagemagick python3 util-linux     # screenshots, the window test harness, setpriv
  clang libclang-rt-14-dev clang-tidy  # the fuzzers (libFuzzer) and the static checks
  man-db desktop-file-utils          # the manual page and desktop entry checks
  dpkg-dev file lintian              # the Debian package (dpkg-shlibdeps) and its check
  mingw-w64 wine64 wine              # the Windows build, tested under Wine (no recommends)
  libz-mingw-w64-dev                 # zlib for the Windows libpng
  nsis                               # the Windows installer (CPack's NSIS generator)
)
# The web page (scripts/web.sh): the compiler, and the browser its tests drive.
web_packages=(
  cmake make python3
  emscripten                         # C++ to WebAssembly, with its own clang and node
  chromium                           # the page's tests, headless
)
# Installed without their recommendations (Wine's pull in hundreds of MB of
# fonts and desktop parts the tests never use).
lean=(mingw-w64 wine64 wine libz-mingw-w64-dev)

case "${1:-build}" in
  build) packages=("${build_packages[@]}") ;;
  test) packages=("${build_packages[@]}" "${test_packages[@]}" "${web_packages[@]}") ;;
  web) packages=("${web_packages[@]}") ;;
  *) echo "Usage: bash scripts/setup.sh [test|web]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
full=() bare=()
for p in "${missing[@]}"; do
  if [[ " ${lean[*]} " == *" $p "* ]]; then bare+=("$p"); else full+=("$p"); fi
done
[ ${#full[@]} -eq 0 ] || $sudo apt-get install -y "${full[@]}"
[ ${#bare[@]} -eq 0 ] || $sudo apt-get install -y --no-install-recommends "${bare[@]}"
