#!/bin/sh
# Makes the Windows icons (fieldplan.ico, tilescope.ico, committed beside
# this script) from the SVG icons of the desktop entries, at the sizes
# Explorer, the taskbar and the Start menu ask for. Run it after changing an
# SVG icon; it needs ImageMagick (Debian's imagemagick).
#   sh packaging/windows/make_icons.sh
set -eu
cd "$(dirname "$0")"
for program in fieldplan tilescope; do
  # 48-pixel drawings rendered at 256 pixels, so each smaller size is
  # scaled down from a sharp picture; no time stamps in the PNG inside.
  convert -background none -density 512 ../$program.svg -depth 8 -define png:exclude-chunks=date,time \
    -define icon:auto-resize=256,48,32,16 $program.ico
done
