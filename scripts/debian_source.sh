#!/usr/bin/env bash
# The source of a Debian package, with Debian's patches, fetched through apt
# (checked against the signed source index) with a private apt setup: the
# machine's own apt configuration and lists are not touched.
#   bash scripts/debian_source.sh DIR PACKAGE
# unpacks it into DIR/source (emptied first when its version changed) and
# prints the version and then the unpacked folder, one a line. Nothing is
# fetched when DIR/source already holds that version.
set -euo pipefail
out=$(realpath -m "${1:?usage: debian_source.sh DIR PACKAGE}")
package=${2:?usage: debian_source.sh DIR PACKAGE}
mkdir -p "$out"

. /etc/os-release
apt_dir="$out/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
echo "deb-src http://deb.debian.org/debian ${VERSION_CODENAME:-bookworm} main" >"$apt_dir/sources.list"
apt_options=(
  -q -o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/nonexistent
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o APT::Sandbox::User=root
)
apt-get "${apt_options[@]}" update >/dev/null
version=$(apt-cache "${apt_options[@]}" showsrc "$package" | sed -n 's/^Version: //p' | sort -V | tail -1)
[ -n "$version" ] || { echo "debian_source.sh: no source of $package found" >&2; exit 1; }

find_source() { find "$out/source" -mindepth 1 -maxdepth 1 -type d -name "$package-*" 2>/dev/null | head -1; }
if [ "$(cat "$out/source/.version" 2>/dev/null)" != "$version" ] || [ -z "$(find_source)" ]; then
  rm -rf "$out/source"
  mkdir -p "$out/source"
  (cd "$out/source" && apt-get "${apt_options[@]}" source "$package=$version" >/dev/null)
  echo "$version" >"$out/source/.version"
fi
src=$(find_source)
[ -n "$src" ] || { echo "debian_source.sh: the source of $package did not unpack" >&2; exit 1; }
echo "$version"
echo "$src"
