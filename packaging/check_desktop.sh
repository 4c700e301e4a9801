#!/bin/sh
# Checks each program's desktop entry with desktop-file-validate (any
# message fails) and that its icon is the SVG the entry names. Exits 77
# (skipped) without desktop-file-validate.
dir=$1
shift
command -v desktop-file-validate >/dev/null 2>&1 || { echo "desktop-file-validate is not installed"; exit 77; }
status=0
for program in "$@"; do
  entry=$dir/$program.desktop
  messages=$(desktop-file-validate "$entry" 2>&1)
  if [ -n "$messages" ]; then
    printf '%s\n' "$messages"
    status=1
  fi
  grep -qx "Icon=$program" "$entry" || { echo "$entry: Icon is not $program"; status=1; }
  grep -qx "Exec=$program %f" "$entry" || { echo "$entry: Exec does not take a file (%f)"; status=1; }
  head -c 200 "$dir/$program.svg" | grep -q '<svg ' || { echo "$dir/$program.svg: not an SVG"; status=1; }
done
[ $status -eq 0 ] && echo "desktop entries: $*, valid"
exit $status
