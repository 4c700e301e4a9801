/*
 * Turns the box a plane's chooser picked into cell writes. Plane 0 tiles a template stamp, and the
 * other planes write one value. addStroke finds the stamp origins along a drag's line and passes
 * each to addStamp, which asks brushValue for every cell and leaves out cells off the map.
 */
#include "brush.h"

#include "type_choices.h"

int brushWidth(int plane, int box) { return plane == 0 ? templateStamps[box].width : 1; }
int brushHeight(int plane, int box) { return plane == 0 ? templateStamps[box].height : 1; }

uint16_t brushValue(int plane, int box, int owner, int dx, int dy) {
  if (plane == 0) {
    const TemplateStamp& stamp = templateStamps[box];
    // floorMod keeps negative offsets inside the stamp, so with width 3, dx -1 reads column 2,
    // which makes the tiling continue leftwards and upwards.
    return stampValue(stamp, floorMod(dx, stamp.width), floorMod(dy, stamp.height));
  }
  unsigned value = objectChoices(plane)[box].type;
  // Only STRUCTURES and UNITS carry an owner, in the high byte: type 5 with owner 2 gives 0x0205.
  if (plane == 3 || plane == 4) value += static_cast<unsigned>(owner) * 256;
  return static_cast<uint16_t>(value);
}

const char* brushName(int plane, int box) { return choiceLabel(plane, box); }

void addStamp(CellWrites& writes, int plane, int box, int owner, MapCell origin) {
  for (int dy = 0; dy < brushHeight(plane, box); ++dy)
    for (int dx = 0; dx < brushWidth(plane, box); ++dx)
      if (onMap(origin.x + dx, origin.y + dy))
        writes.push_back({plane, origin.x + dx, origin.y + dy, brushValue(plane, box, owner, dx, dy)});
}

void addStroke(CellWrites& writes, int plane, int box, int owner, MapCell anchor, MapCell from, MapCell to) {
  const int w = brushWidth(plane, box), h = brushHeight(plane, box);
  for (const MapCell& origin : stampOrigins(anchor, lineCells(from, to), w, h))
    addStamp(writes, plane, box, owner, origin);
}
