#!/usr/bin/env bash
# The Windows installer under Wine, as a user without administrator rights
# would meet it: a silent install with the PATH ticked; the files installed
# are the zip's and the build's, byte for byte; the Start menu entries, the
# apps list entry and the PATH are there; the programs run from the install
# folder and by name; a silent uninstall then leaves the prefix's files,
# the apps list and the PATH as they were before.
#   bash packaging/windows/installer_test.sh BUILD_DIR
# BUILD_DIR holds the cross build and its packages (cpack -G "ZIP;NSIS");
# WINEPREFIX names a prefix, whose wineserver should be running.
set -euo pipefail
build=$(cd "${1:?usage: installer_test.sh BUILD_DIR}" && pwd)
wine=/usr/lib/wine/wine64
# No menu entries or icons for the Linux desktop from Wine's shortcuts.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
: "${WINEPREFIX:?WINEPREFIX must name the Wine prefix}"

installer=$(ls "$build"/fieldplan-suite-*-win64.exe)
zip=$(ls "$build"/fieldplan-suite-*-win64.zip)
profile="$WINEPREFIX/drive_c/users/$(id -un)"
installed="$profile/AppData/Local/Programs/fieldplan-suite"
installed_windows="C:\\users\\$(id -un)\\AppData\\Local\\Programs\\fieldplan-suite"
menu="$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\fieldplan-suite'
programs=(fieldplan tilescope archswap plotlift plotdrop archlist plotshot makesamples)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "installer: $*"
  exit 1
}
# The prefix's files, but for the temporary ones of Wine and the uninstaller.
snapshot() {
  (cd "$WINEPREFIX/drive_c" && find . \( -ipath '*/temp' -o -ipath './windows/logs' \) -prune -o -print | sort)
}
registry_value() {  # KEY NAME: the value's data, empty when there is none
  { "$wine" reg query "$1" /v "$2" 2>/dev/null || true; } | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}

# The folder of per-user programs, which a new Wine prefix lacks; it is no
# part of the suite, and stays.
mkdir -p "$(dirname "$installed")"
snapshot >"$scratch/before"
path_before=$(registry_value 'HKCU\Environment' Path)

"$wine" "$installer" /S /PATH
[ -d "$installed" ] || fail "nothing was installed in $installed"

# The zip's files, and those of the build, are what was installed.
python3 -m zipfile -e "$zip" "$scratch/zip"
diff -r --exclude=Uninstall.exe "$scratch/zip" "$installed" || fail "the installer and the zip hold different files"
[ -f "$installed/Uninstall.exe" ] || fail "no uninstaller"
# The README as Windows' editors show it, for a Windows user: CR LF, and
# nothing of Linux.
for text in README.txt LICENSE.txt; do
  [ "$(grep -c $'\r$' "$installed/$text")" -eq "$(wc -l <"$installed/$text")" ] || fail "$text has lines without CR LF"
done
! grep -qwE 'apt|apt-get|sudo|man|/usr' "$installed/README.txt" || fail "README.txt speaks of Linux"
for program in "${programs[@]}"; do
  built=$(find "$build" -name "$program.exe" -not -path '*/_CPack_Packages/*' | head -1)
  cmp -s "$built" "$installed/$program.exe" || fail "$program.exe differs from the build's $built"
done

for entry in fieldplan.lnk tilescope.lnk "fieldplan suite/README.lnk" "fieldplan suite/Command Prompt.lnk"; do
  [ -f "$menu/$entry" ] || fail "no Start menu entry $entry"
done
[ "$(registry_value "$uninstall_key" DisplayName)" = "fieldplan suite" ] || fail "not in the apps list"
[ "$(registry_value "$uninstall_key" UninstallString)" = "\"$installed_windows\\Uninstall.exe\"" ] ||
  fail "the apps list does not start the uninstaller: $(registry_value "$uninstall_key" UninstallString)"
[[ ";$(registry_value 'HKCU\Environment' Path);" == *";$installed_windows;"* ]] || fail "the folder is not on the PATH"

# The programs, from the install folder and by name through the PATH.
for program in "${programs[@]}"; do
  [ "$program" = makesamples ] && continue
  "$wine" "$installed/$program.exe" --version | tr -d '\r' | grep -qx "$program (fieldplan suite) .*" ||
    fail "$program.exe --version failed"
done
"$wine" cmd /c "archlist --maps $installed_windows\\samples\\general.mix" | grep -q ' 0x1a2b6 *map ' ||
  fail "archlist, by name, did not list the sample archive's map"
"$wine" "$installed/makesamples.exe" "$scratch/samples" >/dev/null
for file in general.mix scen.dat; do
  cmp -s "$scratch/samples/$file" "$installed/samples/$file" || fail "samples/$file is not what makesamples makes"
done

# The uninstaller runs from a copy of itself in the temporary folder, so the
# command returns at once: wait for the folder to go.
"$wine" "$installed/Uninstall.exe" /S
for _ in $(seq 1 120); do
  [ -e "$installed" ] || break
  sleep 0.5
done
[ ! -e "$installed" ] || fail "the install folder is still there after uninstalling"
sleep 1  # the uninstaller's last registry writes
snapshot >"$scratch/after"
diff "$scratch/before" "$scratch/after" || fail "uninstalling left files behind (or took some away)"
[ -z "$(registry_value "$uninstall_key" DisplayName)" ] || fail "still in the apps list after uninstalling"
[ "$(registry_value 'HKCU\Environment' Path)" = "$path_before" ] || fail "the PATH is not as it was before"
echo "installer: installed without administrator rights, ran, and uninstalled without a trace"
