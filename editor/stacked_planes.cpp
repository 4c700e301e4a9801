#include "stacked_planes.h"

#include "editor_session.h"

void drawMap() {
  ViewColours colours;
  stackedColours(session.planes, session.currentPlane, colours);
  drawMapView(colours);
}
