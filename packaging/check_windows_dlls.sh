#!/bin/sh
# Each Windows program must run from the zip alone: the DLLs it loads (the
# import table objdump reads) must all be part of Windows itself.
#   check_windows_dlls.sh OBJDUMP PROGRAM.exe...
objdump=$1
shift
system=" ADVAPI32.DLL COMCTL32.DLL COMDLG32.DLL GDI32.DLL KERNEL32.DLL MSVCRT.DLL OLE32.DLL SHELL32.DLL"
system="$system SHLWAPI.DLL USER32.DLL WS2_32.DLL "
status=0
for program in "$@"; do
  dlls=$("$objdump" -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr '[:lower:]' '[:upper:]' | sort -u)
  if [ -z "$dlls" ]; then
    echo "$program: no import table could be read"
    status=1
    continue
  fi
  for dll in $dlls; do
    case "$system" in
      *" $dll "*) ;;
      *) echo "$program loads $dll, which is not part of Windows"; status=1 ;;
    esac
  done
done
[ $status -eq 0 ] && echo "$# programs load only DLLs of Windows itself"
exit $status
