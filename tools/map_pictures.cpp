#include "map_pictures.h"

#include <algorithm>
#include <cstring>

#include "console.h"
#include "editor_colours.h"
#include "font.h"
#include "graphics.h"
#include "map_screen.h"
#include "screen_colours.h"
#include "stacked_colours.h"
#include "system_files.h"

static_assert(sheetRowPitch == sheetMargin + thumbnailPixels + labelGap + fontCellHeight);
static_assert(sheetMargin + sheetColumns * sheetColumnPitch <= screenWidth && sheetRowPitch <= screenHeight,
              "a row of the sheet is drawn on the kit's screen");

namespace {

uint8_t savedPalette[paletteBytes];
uint8_t picturePalette[paletteBytes];

// The graphics mode as a window program sets it (its palette is the one
// the programs load their colours over), without a window to show it.
void startScreen() {
  setGraphicsMode();
  readPalette(savedPalette, 0, 255);
}

// The view's pixels, read back from the framebuffer.
IndexedPicture viewPicture() {
  IndexedPicture picture;
  picture.width = mapViewPixels;
  picture.height = mapViewPixels;
  picture.palette = picturePalette;
  picture.row = [](int y, uint8_t* row) {
    std::memcpy(row, frameBuffer() + static_cast<std::ptrdiff_t>(y) * screenWidth, mapViewPixels);
    return true;
  };
  return picture;
}

// A run of cells of one colour along a row is one box: an archive of tens
// of thousands of maps is drawn in seconds.
void drawThumbnail(const Plane& cells, int left, int top) {
  fillBox(1, mapBackgroundColour, left, top, left + thumbnailPixels - 1, top + thumbnailPixels - 1);
  for (int y = 0; y < planeSide; ++y) {
    for (int x = 0, end = 0; x < planeSide; x = end) {
      const int colour = mapCellColour(cells[x][y]);
      for (end = x + 1; end < planeSide && mapCellColour(cells[end][y]) == colour;) ++end;
      if (colour >= 0) fillBox(1, colour, left + 2 * x, top + 2 * y, left + 2 * end - 1, top + 2 * y + 1);
    }
  }
}

}  // namespace

IndexedPicture mapViewPicture(const Plane& cells) {
  startScreen();
  buildPalette(savedPalette, {}, picturePalette);  // the viewer's colours
  writePalette(picturePalette, 0, 255);
  drawMapPlane(cells);
  return viewPicture();
}

IndexedPicture scenarioViewPicture(const Planes& planes, int topPlane) {
  startScreen();
  buildEditorPalette(savedPalette, picturePalette);
  writePalette(picturePalette, 0, 255);
  ViewColours colours;
  stackedColours(planes, topPlane, colours);
  drawMapView(colours);
  return viewPicture();
}

int mapsPerSheet(int scale) { return (maxPictureSide / scale - sheetMargin) / sheetRowPitch * sheetColumns; }

static_assert(sheetMargin + sheetColumns * sheetColumnPitch <= maxPictureSide / maxPictureScale,
              "a sheet is never too wide");

IndexedPicture contactSheet(FILE* archive, const ArchiveMaps& maps, int first, int count) {
  startScreen();
  buildPalette(savedPalette, {}, picturePalette);
  writePalette(picturePalette, 0, 255);

  const int rows = (count + sheetColumns - 1) / sheetColumns;
  IndexedPicture picture;
  picture.width = sheetMargin + std::min(count, sheetColumns) * sheetColumnPitch;
  picture.height = rows * sheetRowPitch + sheetMargin;
  picture.palette = picturePalette;
  // Each row of thumbnails is drawn at the top of the screen when its first
  // pixel row is asked for; the rows below the last are the sheet's margin.
  picture.row = [archive, &maps, first, count, width = picture.width, drawn = -1](int y, uint8_t* row) mutable {
    const int band = y / sheetRowPitch;
    if (band != drawn) {
      drawn = band;
      fillBox(1, panelColour, 0, 0, width - 1, sheetRowPitch - 1);
      for (int column = 0; column < sheetColumns; ++column) {
        const int number = band * sheetColumns + column;
        if (number >= count) break;
        const ArchiveEntry& entry = maps.index[maps.mapRecords[static_cast<size_t>(first) + static_cast<size_t>(number)]];
        const uint32_t offset = archiveOffset(maps.header, entry);
        Plane cells{};
        if (seekFile(archive, offset, SEEK_SET) != 0 || !readPlane(archive, cells)) return false;
        const int left = sheetMargin + column * sheetColumnPitch;
        drawThumbnail(cells, left, sheetMargin);
        drawText(1, panelTextColour, panelColour, formatted("0x%lx", static_cast<unsigned long>(offset)).c_str(), left,
                 sheetMargin + thumbnailPixels + labelGap);
      }
    }
    std::memcpy(row, frameBuffer() + static_cast<std::ptrdiff_t>(y - band * sheetRowPitch) * screenWidth,
                static_cast<size_t>(width));
    return true;
  };
  return picture;
}
