#include "stacked_planes.h"

#include "editor_state.h"

void drawMap() {
  ViewColours colours;
  stackedColours(planes, currentPlane, colours);
  drawMapView(colours);
}
