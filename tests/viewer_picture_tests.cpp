// What archlist and plotshot say of an archive, against what tilescope
// shows of it: the maps it pages through and the pixels of its map view.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "fileio.h"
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

// A PNG header's numbers are big-endian.
uint32_t bigEndian32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// The format allows 65,535 maps; the sheet of so many is written as several
// pictures that common viewers open, at most 16,384 pixels on a side: 424
// maps each at scale 1, sheet-001.png to sheet-155.png, the maps going on
// from one to the next.
TEST_F(ViewerPictureTest, AHugeContactSheetIsWrittenAsSeveralNumberedPictures) {
  // Records take three 8 KB blocks by turns: the offsets under the maps
  // tell a picture's first map apart.
  constexpr int count = 65535, perPicture = 424, pictures = 155;
  Bytes archive(6 + 12 * count);
  putLe16(archive.data(), count);
  for (int record = 0; record < count; ++record) {
    putLe32(archive.data() + 6 + 12 * record, static_cast<uint32_t>(record));
    putLe32(archive.data() + 6 + 12 * record + 4, static_cast<uint32_t>(8192 * (record % 3)));
    putLe32(archive.data() + 6 + 12 * record + 8, 8192);
  }
  for (int block = 0; block < 3; ++block) {
    const Bytes map = mapBytes(static_cast<uint16_t>(0x20 + 0x30 * block));
    archive.insert(archive.end(), map.begin(), map.end());
  }
  ASSERT_TRUE(writeFileBytes("huge.mix", archive));

  // Some seconds of work; minutes where the machine is busy or sanitized.
  const RunResult run = runProgram(PLOTSHOT_BIN, {"--all", "huge.mix", "sheet.png"}, "", false, 900);
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out + run.err, "");
  EXPECT_FALSE(std::filesystem::exists("sheet.png"));
  EXPECT_FALSE(std::filesystem::exists("sheet-156.png"));
  std::vector<std::string> names;
  for (int number = 1; number <= pictures; ++number) {
    char name[32];
    std::snprintf(name, sizeof name, "sheet-%03d.png", number);
    names.push_back(name);
    // The size from the PNG header: rows of four maps, the last one short.
    const Bytes head = readFileBytes(name);
    ASSERT_GE(head.size(), 24u) << name;
    const int maps = number < pictures ? perPicture : count - (pictures - 1) * perPicture;
    EXPECT_EQ(bigEndian32(head.data() + 16), 552u) << name;
    EXPECT_EQ(bigEndian32(head.data() + 20), static_cast<uint32_t>((maps + 3) / 4 * 154 + 8)) << name;
  }
#ifndef _WIN32
  if (std::system("command -v pngcheck >/dev/null") == 0) {
    std::vector<std::string> args{"-q"};
    args.insert(args.end(), names.begin(), names.end());
    const RunResult check = runProgram("pngcheck", args);
    EXPECT_EQ(check.exitCode, 0) << check.out;
  }
#endif

  // Each picture decodes whole; the second goes on with map 424, whose
  // offset is that of map 1, not of map 0.
  const RgbPicture first = readPng(names[0]), second = readPng(names[1]), last = readPng(names.back());
  ASSERT_EQ(first.height, 16332);
  ASSERT_EQ(second.height, 16332);
  EXPECT_EQ(last.height, 9248);
  auto label = [](const RgbPicture& picture, int map) {
    std::vector<uint8_t> pixels;
    for (int y = 140; y < 154; ++y)
      pixels.insert(pixels.end(), picture.at(8 + 136 * map, y), picture.at(8 + 136 * map + 128, y));
    return pixels;
  };
  EXPECT_EQ(label(second, 0), label(first, 1));
  EXPECT_NE(label(second, 0), label(first, 0));
}

}  // namespace
}  // namespace viewertest
