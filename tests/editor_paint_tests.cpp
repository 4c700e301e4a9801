// The cells a painting gesture covers and what the brush writes there: the
// line between two motion events, regions, stamps tiled from an anchor on
// either side of it, and a block pasted over each edge of the map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <ostream>
#include <set>
#include <utility>

#include "brush.h"
#include "cell_block.h"
#include "map_cells.h"
#include "type_choices.h"

void PrintTo(const MapCell& c, std::ostream* out) { *out << "(" << c.x << ", " << c.y << ")"; }

namespace {

using Cells = std::vector<MapCell>;

TEST(MapCells, FloorModIsNeverNegative) {
  const struct {
    int a, m, mod;
  } cases[] = {{0, 1, 0}, {5, 3, 2}, {-1, 3, 2}, {-3, 3, 0}, {-4, 3, 2}, {-64, 6, 2}, {63, 64, 63}, {-65, 64, 63}};
  for (const auto& c : cases) EXPECT_EQ(floorMod(c.a, c.m), c.mod) << c.a << " mod " << c.m;
}

TEST(MapCells, LinesBetweenMotionEvents) {
  const struct {
    MapCell from, to;
    Cells cells;
  } exact[] = {
      {{5, 5}, {5, 5}, {{5, 5}}},
      {{0, 0}, {3, 0}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
      {{3, 0}, {0, 0}, {{3, 0}, {2, 0}, {1, 0}, {0, 0}}},
      {{7, 9}, {7, 6}, {{7, 9}, {7, 8}, {7, 7}, {7, 6}}},
      {{0, 0}, {2, 2}, {{0, 0}, {1, 1}, {2, 2}}},
      {{0, 0}, {6, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}}},
  };
  for (const auto& c : exact) EXPECT_EQ(lineCells(c.from, c.to), c.cells) << c.to.x << "," << c.to.y;

  // Every line: from its start to its end, one neighbour at a time, one cell
  // per step along the longer axis, never outside the box of its ends.
  const MapCell ends[] = {{0, 0}, {63, 63}, {63, 0}, {0, 63}, {10, 40}, {41, 3}, {30, 31}, {12, 12}};
  for (const MapCell& a : ends)
    for (const MapCell& b : ends) {
      const Cells line = lineCells(a, b);
      ASSERT_EQ(line.front(), a);
      ASSERT_EQ(line.back(), b);
      EXPECT_EQ(static_cast<int>(line.size()), std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)) + 1);
      for (size_t i = 1; i < line.size(); ++i) {
        EXPECT_LE(std::abs(line[i].x - line[i - 1].x), 1);
        EXPECT_LE(std::abs(line[i].y - line[i - 1].y), 1);
        EXPECT_TRUE(rectBetween(a, b).holds(line[i].x, line[i].y));
      }
    }
}

// A plane of 0 with a ring of 5 round (10..14, 10..14), a 7 inside it at
// (12, 12), a lone 5 touching the ring's corner only, and a column of 9
// along the left edge.
void ringPlane(Plane& plane) {
  for (auto& column : plane)
    for (uint16_t& v : column) v = 0;
  for (int i = 10; i <= 14; ++i) plane[i][10] = plane[i][14] = plane[10][i] = plane[14][i] = 5;
  for (int x = 11; x <= 13; ++x)
    for (int y = 11; y <= 13; ++y) plane[x][y] = 1;
  plane[12][12] = 7;
  plane[15][15] = 5;
  for (int y = 0; y < planeSide; ++y) plane[0][y] = 9;
}

TEST(MapCells, RegionsAreFourConnectedCellsOfOneValue) {
  static Plane plane;
  ringPlane(plane);
  const struct {
    MapCell start;
    size_t size;
    const char* what;
  } cases[] = {
      {{10, 10}, 16, "the ring, without the 5 at its corner"},
      {{15, 15}, 1, "a cell touching the region at a corner only"},
      {{11, 11}, 8, "the ring's inside round the 7"},
      {{12, 12}, 1, "one cell"},
      {{0, 30}, 64, "a column along the map's edge"},
      {{63, 63}, 4096 - 64 - 25 - 1, "everything else, round the ring"},
  };
  for (const auto& c : cases) {
    const Cells region = regionCells(plane, c.start);
    EXPECT_EQ(region.size(), c.size) << c.what;
    EXPECT_EQ(region.front(), c.start);
    std::set<std::pair<int, int>> distinct;
    for (const MapCell& cell : region) {
      EXPECT_EQ(plane[cell.x][cell.y], plane[c.start.x][c.start.y]) << c.what;
      distinct.insert({cell.x, cell.y});
    }
    EXPECT_EQ(distinct.size(), region.size()) << c.what << ": each cell once";
  }
  static Plane even = {};
  EXPECT_EQ(regionCells(even, {31, 31}).size(), 4096u);
}

TEST(MapCells, StampsLieEdgeToEdgeFromTheAnchorOnEitherSide) {
  const MapCell anchor{10, 10};
  const struct {
    MapCell cell, origin;
  } cases[] = {
      {{10, 10}, {10, 10}}, {{12, 11}, {10, 10}}, {{13, 10}, {13, 10}}, {{13, 12}, {13, 12}},
      {{9, 10}, {7, 10}},   {{9, 9}, {7, 8}},     {{0, 0}, {-2, 0}},    {{63, 63}, {61, 62}},
  };
  for (const auto& c : cases) EXPECT_EQ(stampOrigin(anchor, c.cell, 3, 2), c.origin) << c.cell.x << "," << c.cell.y;
  EXPECT_EQ(stampOrigins(anchor, lineCells({10, 10}, {16, 11}), 3, 2), (Cells{{10, 10}, {13, 10}, {16, 10}}));
}

constexpr int bush3 = 2;    // 3 x 2, template 64
constexpr int upRL = 11;    // 2 x 2, its bottom-right cell 0x00FF
constexpr int nwBridge = 17;  // 6 x 4, two corners of other templates

TEST(Brush, ValuesTileFromTheAnchorInBothDirections) {
  ASSERT_STREQ(templateStamps[bush3].label, "Bush3");
  ASSERT_STREQ(templateStamps[upRL].label, "Up RL");
  ASSERT_STREQ(templateStamps[nwBridge].label, "NW Bridge");
  const struct {
    int plane, box, owner, dx, dy;
    uint16_t value;
  } cases[] = {
      {0, bush3, 1, 0, 0, 0x0040},     {0, bush3, 1, 2, 1, 0x0540},     {0, bush3, 1, -1, -1, 0x0540},
      {0, bush3, 1, 3, 2, 0x0040},     {0, bush3, 1, -3, -4, 0x0040},   {0, bush3, 1, -2, 1, 0x0440},
      {0, upRL, 1, -1, -1, 0x00FF},    {0, upRL, 1, 3, 5, 0x00FF},      {0, nwBridge, 1, -6, -4, 0x0276},
      {0, nwBridge, 1, -1, -1, 0x0177}, {1, 17, 3, 5, -5, 18},          {2, 0, 4, 0, 0, 1},
      {3, 22, 2, 0, 0, 0x023C},        {4, 0, 3, 9, 9, 0x0301},         {5, 11, 1, 0, 0, 12},
  };
  for (const auto& c : cases)
    EXPECT_EQ(brushValue(c.plane, c.box, c.owner, c.dx, c.dy), c.value)
        << "plane " << c.plane << " box " << c.box << " at " << c.dx << "," << c.dy;
}

using CellValues = std::map<std::pair<int, int>, uint16_t>;

// The writes as a map from cell to value, added to `cells`; within one call
// each cell comes once, and a cell an earlier call wrote gets the same value.
CellValues byCell(const CellWrites& writes, int plane, CellValues cells = {}) {
  std::set<std::pair<int, int>> seen;
  for (const CellWrite& w : writes) {
    EXPECT_EQ(w.plane, plane);
    EXPECT_TRUE(onMap(w.x, w.y));
    EXPECT_TRUE(seen.insert({w.x, w.y}).second) << "twice: " << w.x << "," << w.y;
    const auto [at, added] = cells.emplace(std::pair{w.x, w.y}, w.value);
    EXPECT_EQ(at->second, w.value) << "overlapping stamps at " << w.x << "," << w.y;
  }
  return cells;
}

TEST(Brush, AStrokeLaysStampsEdgeToEdgeOnTheCellsItPasses) {
  CellWrites writes, more;
  // A stroke right and a little down from the press at (10, 10), in two
  // stretches as two motion events give it.
  addStroke(writes, 0, bush3, 1, {10, 10}, {10, 10}, {14, 10});
  addStroke(more, 0, bush3, 1, {10, 10}, {14, 10}, {17, 11});
  const auto cells = byCell(more, 0, byCell(writes, 0));
  EXPECT_EQ(cells.size(), 9u * 2u) << "stamps at x = 10, 13, 16, never overlapping";
  for (int x = 10; x <= 18; ++x)
    for (int y = 10; y <= 11; ++y)
      EXPECT_EQ(cells.at({x, y}), stampValue(templateStamps[bush3], (x - 10) % 3, y - 10)) << x << "," << y;

  // Up and left of the press, past the map's corner: the stamp whose grid
  // place lies off the map keeps only its cells on it.
  writes.clear();
  addStroke(writes, 0, bush3, 1, {1, 1}, {1, 1}, {0, 0});
  const auto corner = byCell(writes, 0);
  EXPECT_EQ(corner.at({0, 0}), stampValue(templateStamps[bush3], 2, 1));
  EXPECT_EQ(corner.at({1, 1}), stampValue(templateStamps[bush3], 0, 0));
  EXPECT_EQ(corner.size(), 6u + 1u);

  // One value per cell on the other planes, the owner in the high byte.
  writes.clear();
  addStroke(writes, 4, 0, 2, {60, 0}, {60, 0}, {63, 3});
  const auto units = byCell(writes, 4);
  EXPECT_EQ(units.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(units.at({60 + i, i}), 0x0201);
}

TEST(Brush, AStampOnceIsWhatThePickWritesClippedAtTheEdges) {
  CellWrites writes;
  addStamp(writes, 0, nwBridge, 1, {60, 62});
  const auto cells = byCell(writes, 0);
  EXPECT_EQ(cells.size(), 4u * 2u);
  EXPECT_EQ(cells.at({60, 62}), 0x0276);
  EXPECT_EQ(cells.at({63, 63}), stampValue(templateStamps[nwBridge], 3, 1));
}

TEST(Brush, TilingFillsAnyCellsFromTheirAnchor) {
  // Offsets from the anchor, of either sign.
  const auto tiled = [](int dx, int dy) { return brushValue(0, upRL, 1, dx, dy); };
  EXPECT_EQ(tiled(0, 0), stampValue(templateStamps[upRL], 0, 0));
  EXPECT_EQ(tiled(2, 0), stampValue(templateStamps[upRL], 0, 0));
  EXPECT_EQ(tiled(-1, -1), 0x00FF) << "the emptied cell tiles as it is";
  EXPECT_EQ(tiled(3, 1), 0x00FF);
}

TEST(Paste, BlocksAreClippedAtEachEdge) {
  CellBlock block{3, 2, {}};
  for (int i = 0; i < 6 * 3 * 2; ++i) block.cells.push_back(static_cast<uint16_t>(0x100 + i));
  const struct {
    MapCell at;
    int keptWidth, keptHeight;
    const char* edge;
  } cases[] = {
      {{0, 0}, 3, 2, "none"},  {{62, 10}, 2, 2, "right"},   {{10, 63}, 3, 1, "bottom"},
      {{-1, 5}, 2, 2, "left"}, {{5, -1}, 3, 1, "top"},       {{63, 63}, 1, 1, "bottom right"},
      {{64, 0}, 0, 2, "past the right"},
  };
  for (const auto& c : cases) {
    const CellRect part = pastedPart(block, c.at);
    EXPECT_EQ(std::max(part.width(), 0), c.keptWidth) << c.edge;
    EXPECT_EQ(std::max(part.height(), 0), c.keptHeight) << c.edge;
    if (part.width() <= 0 || part.height() <= 0) continue;
    EXPECT_TRUE(onMap(c.at.x + part.left, c.at.y + part.top)) << c.edge;
    EXPECT_TRUE(onMap(c.at.x + part.right, c.at.y + part.bottom)) << c.edge;
  }
}

}  // namespace
