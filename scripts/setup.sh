#!/usr/bin/env bash
# Installs what building, running and testing the suite needs on Debian, and
# nothing when it is all there already.
set -euo pipefail

packages=(
  cmake g++ make pkg-config          # the build
  libsdl2-dev                        # the window
  googletest libgtest-dev            # the tests
  libbenchmark-dev                   # the benchmarks
  xvfb xdotool x11-apps x11-utils    # tests that drive the real window
  imagemagick python3 util-linux     # screenshots, the window test harness, setpriv
  clang libclang-rt-14-dev clang-tidy  # the fuzzers (libFuzzer) and the static checks
)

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
$sudo apt-get install -y "${missing[@]}"
