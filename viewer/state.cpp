/*
 * Defines the viewer's global state: run flag, cursor cell, open files, the archive's map entries,
 * the shown map's cells, and the four buttons and the map tile. resetViewerState closes any open
 * files and returns the other values to their start; the widgets are left as built.
 */
#include "state.h"

int16_t viewerRunning = 1;
int16_t cursorX = 0;
int16_t cursorY = 0;
int32_t mapIndex = 0;

FILE* archiveFile = nullptr;
FILE* mapFile = nullptr;
std::string archiveName;

ArchiveHeader archiveHeader;
std::vector<ArchiveEntry> mapEntries;
uint16_t mapCount = 0;
uint32_t mapOffset = 0;
Plane mapCells = {};

Button* const closeButton = new Button(550, 270, "^CLOSE");
Button* const saveButton = new Button(550, 320, "^SAVE");
Button* const nextButton = new Button(550, 370, "^NEXT");
Button* const prevButton = new Button(490, 370, "^PREV");
Tile* const mapTile = new Tile(0, 0, 448, 448);

void resetViewerState() {
  viewerRunning = 1;
  cursorX = 0;
  cursorY = 0;
  mapIndex = 0;
  if (archiveFile) std::fclose(archiveFile);
  if (mapFile) std::fclose(mapFile);
  archiveFile = nullptr;
  mapFile = nullptr;
  archiveName.clear();
  archiveHeader = ArchiveHeader{};
  mapEntries.clear();
  mapCount = 0;
  mapOffset = 0;
  for (auto& column : mapCells)
    for (auto& cell : column) cell = 0;
}
