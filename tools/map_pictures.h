// The pictures plotshot writes, drawn with the kit into its framebuffer on
// a backend without a window, so that they hold exactly the pixels the two
// window programs show.
#pragma once

#include <cstdio>

#include "archive_maps.h"
#include "plane.h"
#include "png_file.h"
#include "scenario.h"

// tilescope's map view of one map: pixels (0, 0)-(447, 447), in the
// viewer's palette, without the cursor box.
IndexedPicture mapViewPicture(const Plane& cells);
// fieldplan's map view of a scenario with `topPlane` on top, in the
// editor's palette, without the cursor box.
IndexedPicture scenarioViewPicture(const Planes& planes, int topPlane);

// The contact sheet: the maps of the archive in index order, 2 pixels a
// cell and no grid lines, in rows of sheetColumns, each with its archive
// offset under it in the kit's font. Maps are read from `archive` as their
// row of the sheet is asked for; a row whose maps cannot be read fails.
// A sheet holds `count` maps from the `first` one on: an archive with more
// maps than one picture may hold is drawn on several.
constexpr int sheetColumns = 4;
constexpr int thumbnailPixels = 2 * planeSide;  // 128
constexpr int sheetMargin = 8;                  // round the sheet and between thumbnails
constexpr int labelGap = 4;                     // between a thumbnail and its offset
constexpr int sheetColumnPitch = thumbnailPixels + sheetMargin;
constexpr int sheetRowPitch = sheetMargin + thumbnailPixels + labelGap + 14;  // 14: the font's height
IndexedPicture contactSheet(FILE* archive, const ArchiveMaps& maps, int first, int count);
// Common viewers open no picture larger than this on a side (and libpng
// writes none of more than a million rows).
constexpr int maxPictureSide = 16384;
// The most maps one sheet holds so that, enlarged `scale` times, it stays
// within maxPictureSide.
int mapsPerSheet(int scale);
