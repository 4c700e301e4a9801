#!/usr/bin/env bash
# Makes the Debian package from a build folder, checks it with lintian (no
# error, no warning), installs it with apt-get as a user would, runs every installed program from /usr/bin (its --version, and
# one step of the road of a map with the command-line tools), checks that the
# manual pages and desktop entries are in place, and removes the package.
#   bash scripts/package_test.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
programs=(fieldplan tilescope archswap plotlift plotdrop archlist plotshot)
package=fieldplan-suite

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
# Wait for another apt-get on this machine rather than fail on its lock.
apt=(apt-get -o DPkg::Lock::Timeout=300)

rm -f "$build"/${package}_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/${package}_*.deb)
echo "Package: $deb"
dpkg-deb --field "$deb" Depends | grep -q libsdl2 || { echo "no SDL2 in Depends: dpkg-shlibdeps did not run"; exit 1; }
# Debian's own checks: no error, no warning. Informational tags may stay
# (the programs' messages keep their historical spelling, which lintian's
# word list flags).
lintian_status=0
lintian --fail-on error,warning "$deb" >"$build/lintian.txt" 2>&1 || lintian_status=$?
grep -v "running with root privileges" "$build/lintian.txt" || true
[ $lintian_status -eq 0 ] || { echo "lintian found errors or warnings"; exit 1; }

scratch=$(mktemp -d)
cleanup() {
  $sudo "${apt[@]}" remove -y --purge "$package" >/dev/null 2>&1 || true
  rm -rf "$scratch"
}
trap cleanup EXIT

$sudo "${apt[@]}" install -y "$deb" >/dev/null

for program in "${programs[@]}"; do
  [ "$(command -v "$program")" = "/usr/bin/$program" ] || { echo "$program is not installed in /usr/bin"; exit 1; }
  version=$("/usr/bin/$program" --version)
  [[ "$version" == "$program (fieldplan suite) "* ]] || { echo "$program --version printed: $version"; exit 1; }
  echo "$version"
  man -w "$program" >/dev/null || { echo "no manual page for $program"; exit 1; }
done
man -w 5 fieldplan-files >/dev/null || { echo "no manual page fieldplan-files(5)"; exit 1; }
for program in fieldplan tilescope; do
  desktop-file-validate "/usr/share/applications/$program.desktop"
  [ -f "/usr/share/icons/hicolor/scalable/apps/$program.svg" ] || { echo "no icon for $program"; exit 1; }
done

# One step of the road of a map, with the installed tools: find the map in
# the sample archive, take a picture of it, then the MAP plane of the sample
# scenario out to a map file and into the archive in its place.
"$build"/samples/makesamples "$scratch" >/dev/null
/usr/bin/archlist --maps "$scratch/general.mix" | grep -qE ' 0x1a2b6 +map ' ||
  { echo "archlist does not list the map at 0x1a2b6"; exit 1; }
/usr/bin/plotshot --offset 1a2b6 "$scratch/general.mix" "$scratch/road.png"
head -c 8 "$scratch/road.png" | cmp -s - <(printf '\x89PNG\r\n\x1a\n') ||
  { echo "plotshot wrote no PNG"; exit 1; }
(cd "$scratch" && /usr/bin/plotlift scen.dat road.map) | grep -qx "Map written to file road.map."
cmp -s <(tail -c +55 "$scratch/scen.dat" | head -c 8192) "$scratch/road.map" ||
  { echo "the map file is not the MAP plane of the scenario"; exit 1; }
(cd "$scratch" && echo 1a2b6 | /usr/bin/archswap general.mix road.map) | grep -q "Map changed at offset 1a2b6."
cmp -s <(tail -c +$((0x1a2b6 + 1)) "$scratch/general.mix" | head -c 8192) "$scratch/road.map" ||
  { echo "the archive does not hold the map at 0x1a2b6"; exit 1; }
echo "The installed tools carried a map from the scenario into the archive."

$sudo "${apt[@]}" remove -y --purge "$package" >/dev/null
for program in "${programs[@]}"; do
  [ ! -e "/usr/bin/$program" ] || { echo "/usr/bin/$program is still there after removal"; exit 1; }
done
echo "package: built, installed, run and removed"
