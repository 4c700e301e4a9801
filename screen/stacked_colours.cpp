#include "stacked_colours.h"

#include <algorithm>

#include "editor_colours.h"

int cellColour(int plane, uint16_t value) {
  if (plane == MapPlane) return mapCellColour(value);
  return value != 0 ? planeColours[plane] : -1;
}

namespace {

// The plane drawn at each layer, 0 the lowest: the others in their order,
// then `topPlane` over them. A cell shows the highest layer that shows
// something there; topColour and stackedColours both go by this.
int planeAtLayer(int topPlane, int layer) {
  return layer == scenarioPlaneCount - 1 ? topPlane : layer < topPlane ? layer : layer + 1;
}

constexpr int viewCells = planeSide * planeSide;

// One plane's colours (cellColour) over `out` where it shows something.
// Apart from `out` (__restrict) so that the compiler may do several cells
// at once.
void mapPlaneOver(const uint16_t* __restrict values, int16_t* __restrict out) {
  for (int i = 0; i < viewCells; ++i) {
    const int colour = mapCellColour(values[i]);
    out[i] = colour < 0 ? out[i] : static_cast<int16_t>(colour);
  }
}

void planeOver(const uint16_t* __restrict values, int16_t colour, int16_t* __restrict out) {
  for (int i = 0; i < viewCells; ++i) out[i] = values[i] != 0 ? colour : out[i];
}

}  // namespace

int topColour(const Planes& scenario, int topPlane, int x, int y) {
  for (int layer = scenarioPlaneCount - 1; layer >= 0; --layer) {
    const int plane = planeAtLayer(topPlane, layer);
    const int colour = cellColour(plane, scenario[plane][x][y]);
    if (colour >= 0) return colour;
  }
  return -1;
}

void stackedColours(const Planes& scenario, int topPlane, ViewColours& colours) {
  // A layer at a time, lowest first, each over what is below it: what
  // topColour gives each cell, in straight passes that a fill or a paste,
  // which redraw the whole view, can afford.
  int16_t* out = &colours[0][0];
  std::fill_n(out, viewCells, int16_t{-1});
  for (int layer = 0; layer < scenarioPlaneCount; ++layer) {
    const int plane = planeAtLayer(topPlane, layer);
    if (plane == MapPlane)
      mapPlaneOver(&scenario[plane][0][0], out);
    else
      planeOver(&scenario[plane][0][0], static_cast<int16_t>(planeColours[plane]), out);
  }
}
