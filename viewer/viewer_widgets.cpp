/*
 * Creates the viewer's four buttons and its map tile, once per process.
 */
#include "viewer_widgets.h"

#include "map_screen.h"

Button* nextButton = nullptr;
Button* prevButton = nullptr;

void createViewerWidgets() {
  // closeButton marks them built, so later calls return early.
  if (closeButton) return;
  closeButton = new Button(550, 270, "^CLOSE");
  saveButton = new Button(550, 320, "^SAVE");
  nextButton = new Button(550, 370, "^NEXT");
  prevButton = new Button(490, 370, "^PREV");
  mapTile = new Tile(0, 0, mapViewPixels, mapViewPixels);
}
