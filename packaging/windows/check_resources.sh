#!/bin/sh
# Each Windows program carries what Windows shows of it: an icon (a group
# icon resource), version information naming the suite's version, and a
# manifest that makes it per-monitor DPI aware and runs it as the invoker.
#   check_resources.sh OBJDUMP OBJCOPY VERSION PROGRAM.exe...
objdump=$1 objcopy=$2 version=$3
shift 3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
for program in "$@"; do
  # The resource types at the top of the tree: 0xe group icon, 0x10
  # version, 0x18 manifest.
  types=$("$objdump" -p "$program" | sed -n 's/^[0-9a-f]*   Entry: ID: 0x0000\([0-9a-f]*\),.*/\1/p' | tr '\n' ' ')
  for type in 0e 10 18; do
    case " $types" in
      *" $type "*) ;;
      *) echo "$program: no resource of type 0x$type (has: $types)"; status=1 ;;
    esac
  done
  "$objcopy" -O binary --only-section=.rsrc "$program" "$scratch/rsrc"
  # The version's strings are UTF-16: without their zero bytes, a key runs
  # into its value.
  tr -d '\000' <"$scratch/rsrc" | grep -aq "ProductVersion$version" ||
    { echo "$program: its version information does not say $version"; status=1; }
  for setting in '<dpiAwareness[^>]*>PerMonitorV2<' 'level="asInvoker"'; do
    grep -aq "$setting" "$scratch/rsrc" || { echo "$program: its manifest lacks $setting"; status=1; }
  done
done
[ $status -eq 0 ] && echo "$# programs carry an icon, version $version and their manifest"
exit $status
