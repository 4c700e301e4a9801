#!/bin/sh
# Formats every manual page under DIR the way Debian's package checker does
# and fails on any warning that man or groff prints. Exits 77 (skipped)
# without man.
dir=$1
command -v man >/dev/null 2>&1 || { echo "man is not installed"; exit 77; }
status=0
count=0
for page in "$dir"/man*/*.[0-9]; do
  [ -f "$page" ] || continue
  count=$((count + 1))
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  if [ -n "$warnings" ]; then
    printf '%s:\n%s\n' "$page" "$warnings"
    status=1
  fi
done
[ "$count" -gt 0 ] || { echo "no manual pages under $dir"; exit 1; }
echo "$count manual pages, checked"
exit $status
