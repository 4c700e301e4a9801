/*
 * Paints the stacked map view: drawMap asks stackedColours for every cell's colour and hands them
 * to drawMapView, while drawMapCell repaints one square inside its one-pixel grid border.
 */
#include "stacked_planes.h"

#include "editor_session.h"
#include "graphics.h"
#include "screen_colours.h"

void drawMapCell(int x, int y) {
  const int colour = topColour(session.planes, session.currentPlane, x, y);
  hideCursor();
  fillBox(1, colour < 0 ? mapBackgroundColour : colour, cellPixels * x + 1, cellPixels * y + 1,
          cellPixels * x + cellPixels - 1, cellPixels * y + cellPixels - 1);
  showCursor();
}

void drawMap() {
  ViewColours colours;
  stackedColours(session.planes, session.currentPlane, colours);
  drawMapView(colours);
}
