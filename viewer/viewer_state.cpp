#include "viewer_state.h"

#include "map_screen.h"

int16_t viewerRunning = 1;
int32_t mapIndex = 0;

FILE* archiveFile = nullptr;
FILE* mapFile = nullptr;
std::string archiveName;

ArchiveHeader archiveHeader;
std::vector<ArchiveEntry> mapEntries;
uint16_t mapCount = 0;
uint32_t mapOffset = 0;
Plane mapCells = {};

Button* nextButton = nullptr;
Button* prevButton = nullptr;

// Once, when the viewer first starts; they are never destroyed.
static void createWidgets() {
  if (closeButton) return;
  closeButton = new Button(550, 270, "^CLOSE");
  saveButton = new Button(550, 320, "^SAVE");
  nextButton = new Button(550, 370, "^NEXT");
  prevButton = new Button(490, 370, "^PREV");
  mapTile = new Tile(0, 0, mapViewPixels, mapViewPixels);
}

void resetViewerState() {
  createWidgets();
  viewerRunning = 1;
  cursorX = 0;
  cursorY = 0;
  mapIndex = 0;
  closeFiles();  // a run in the same process may have left them open
  archiveName.clear();
  archiveHeader = ArchiveHeader{};
  mapEntries.clear();
  mapCount = 0;
  mapOffset = 0;
  for (auto& column : mapCells)
    for (auto& cell : column) cell = 0;
}

void closeFiles() {
  // The archive is only read, and each SAVE synced the map file.
  if (archiveFile) (void)std::fclose(archiveFile);
  if (mapFile) (void)std::fclose(mapFile);
  archiveFile = nullptr;
  mapFile = nullptr;
}
