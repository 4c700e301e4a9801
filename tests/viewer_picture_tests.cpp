// What archlist and plotshot say of an archive, against what tilescope
// shows of it: the maps it pages through and the pixels of its map view.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "graphics.h"
#include "headless.h"
#include "keys.h"
#include "picture_support.h"
#include "viewer_session.h"
#include "viewer_support.h"

namespace viewertest {
namespace {

using ViewerPictureTest = ViewerTest;

std::string hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", value);
  return text;
}

// tilescope on general.mix, paged on `pages` times with NEXT's key.
void showMap(int pages) {
  headless::reset();
  for (int i = 0; i < pages; ++i) headless::key(keyRight);
  runUntilScriptEnds({"general.mix", "shown.map"});
}

// The archive offsets in the archive-offset column of `archlist --maps`.
std::vector<std::string> listedMapOffsets() {
  const RunResult run = runProgram(ARCHLIST_BIN, {"--maps", "general.mix"});
  EXPECT_EQ(run.exitCode, 0);
  std::istringstream lines(run.out);
  std::vector<std::string> offsets;
  std::string line;
  std::getline(lines, line);  // the column names
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string record, id, dataOffset, size, offset;
    words >> record >> id >> dataOffset >> size >> offset;
    offsets.push_back(offset);
  }
  return offsets;
}

TEST_F(ViewerPictureTest, ArchlistListsTheMapsTilescopePagesThrough) {
  Plane cells;
  drawSampleMap(0, cells);
  std::vector<ArchiveItem> shared(3);
  shared[0] = {1, planeBytesOf(cells)};
  shared[1] = {2, Bytes(100, 7)};
  shared[2].sameDataAs = 0;
  const struct {
    const char* what;
    Bytes archive;
  } cases[] = {
      {"the sample archive", sampleArchive()},
      {"a map, another entry, a record sharing the map", buildArchive(shared)},
      {"the sample archive cut inside its last map", cut(sampleArchive(), sampleArchive().size() - 2000)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(writeFileBytes("general.mix", c.archive));
    const std::vector<std::string> listed = listedMapOffsets();
    showMap(0);
    ASSERT_EQ(listed.size(), viewer.mapCount);
    for (size_t k = 0; k < listed.size(); ++k) {
      showMap(static_cast<int>(k));
      EXPECT_EQ(listed[k], hex(viewer.mapOffset)) << "map " << k;
    }
  }
}

TEST_F(ViewerPictureTest, APictureOfAMapIsTilescopesMapView) {
  const Bytes archive = sampleArchive();
  ASSERT_TRUE(writeFileBytes("general.mix", archive));
  ASSERT_TRUE(writeFileBytes("road.map", Bytes(archive.begin() + sampleArchiveMapOffset,
                                                archive.begin() + sampleArchiveMapOffset + 8192)));
  showMap(2);
  ASSERT_EQ(viewer.mapOffset, sampleArchiveMapOffset);

  // Options before, between or after the names.
  const struct {
    std::vector<std::string> args;
    const char* picture;
    int scale;
  } cases[] = {
      {{"general.mix", "--offset", "1a2b6", "offset.png"}, "offset.png", 1},
      {{"--offset", "0x1A2B6", "--scale", "2", "general.mix", "offset2.png"}, "offset2.png", 2},
      {{"road.map", "map.png"}, "map.png", 1},
      {{"road.map", "map3.png", "--scale", "3"}, "map3.png", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    const RunResult run = runPlotshot(c.args);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(isMapView(readPng(c.picture), c.scale, cursorX, cursorY));
  }
}

TEST_F(ViewerPictureTest, TheContactSheetShowsEveryMapWithItsOffset) {
  ASSERT_TRUE(writeFileBytes("general.mix", sampleArchive()));
  const RunResult run = runPlotshot({"--all", "general.mix", "sheet.png"});
  ASSERT_EQ(run.exitCode, 0);
  const RgbPicture sheet = readPng("sheet.png");
  // Five maps in rows of four: 8 + 4 x 136 wide, 8 + 2 x 154 high.
  EXPECT_EQ(sheet.width, 552);
  EXPECT_EQ(sheet.height, 316);

  for (int k : {0, 2, 4}) {
    SCOPED_TRACE("map " + std::to_string(k));
    showMap(k);
    const int left = 8 + 136 * (k % 4), top = 8 + 154 * (k / 4);
    // 2 x 2 pixels a cell, in the colour of the cell in the map view.
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        for (int corner = 0; corner < 4; ++corner) {
          uint8_t expected[3];
          shownRgb(7 * x + 3, 7 * y + 3, expected);
          ASSERT_EQ(std::memcmp(sheet.at(left + 2 * x + corner % 2, top + 2 * y + corner / 2), expected, 3), 0)
              << "cell (" << x << ", " << y << ")";
        }
      }
    }
    // The offset under it, as the panel shows it after "Offset:", and the
    // sheet's background after it.
    const int length = static_cast<int>(hex(viewer.mapOffset).size());
    EXPECT_TRUE(sameBlock(sheet, left, top + 132, 540, 170, 8 * length + 8, 14));
  }
}

}  // namespace
}  // namespace viewertest
