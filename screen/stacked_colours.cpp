#include "stacked_colours.h"

#include <algorithm>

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

namespace {

constexpr int viewCells = planeSide * planeSide;

// One plane's colours over `out` where it shows something. Apart from
// `out` (__restrict) so that the compiler may do several cells at once.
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

void stackedColours(const Planes& scenario, int topPlane, ViewColours& colours) {
  // A plane at a time, lowest first and the top one last, each over what is
  // below it: what topColour gives each cell, in straight passes that a
  // fill or a paste, which redraw the whole view, can afford.
  int16_t* out = &colours[0][0];
  std::fill_n(out, viewCells, int16_t{-1});
  for (int step = 0; step < scenarioPlaneCount; ++step) {
    const int plane = step == scenarioPlaneCount - 1 ? topPlane : step < topPlane ? step : step + 1;
    if (plane == MapPlane)
      mapPlaneOver(&scenario[plane][0][0], out);
    else
      planeOver(&scenario[plane][0][0], static_cast<int16_t>(planeColours[plane]), out);
  }
}
