#include "stacked_colours.h"

#include "editor_colours.h"

int cellColour(int plane, uint16_t value) {
  if (plane == MapPlane) return mapCellColour(value);
  return value != 0 ? planeColours[plane] : -1;
}

int topColour(const Planes& scenario, int topPlane, int x, int y) {
  int colour = cellColour(topPlane, scenario[topPlane][x][y]);
  if (colour >= 0) return colour;
  for (int plane = scenarioPlaneCount - 1; plane >= 0; --plane) {
    if (plane == topPlane) continue;
    colour = cellColour(plane, scenario[plane][x][y]);
    if (colour >= 0) return colour;
  }
  return -1;
}

void stackedColours(const Planes& scenario, int topPlane, ViewColours& colours) {
  for (int x = 0; x < planeSide; ++x)
    for (int y = 0; y < planeSide; ++y) colours[x][y] = static_cast<int16_t>(topColour(scenario, topPlane, x, y));
}
