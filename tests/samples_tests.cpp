// The sample data builders and the demo's archive and Scenario file, read
// back through the formats library.
#include <cstdio>
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "archive.h"
#include "fileio.h"
#include "sample_data.h"
#include "scenario.h"
#include "test_support.h"

namespace {

struct ReadArchive {
  ArchiveHeader header;
  std::vector<ArchiveEntry> entries;
  long long length = 0;

  explicit ReadArchive(Bytes bytes) : length(static_cast<long long>(bytes.size())) {
    FILE* file = streamOver(bytes);
    EXPECT_EQ(readArchiveIndex(file, header, entries), ArchiveOk);
    std::fclose(file);
  }
};

// Item 0 takes the next offset (0), item 1 is placed at 10, item 2 follows item 1 at 12 and
// declares 8192 bytes while holding one, and item 3 reuses item 1's record, so its data is never
// written again.
TEST(BuildArchive, LaysOutHeaderIndexAndDataWithSharedRecordsAndGaps) {
  std::vector<ArchiveItem> items(4);
  items[0] = {7, Bytes{1, 2, 3}};
  items[1] = {8, Bytes{4, 5}, 10};      // placed after a gap
  items[2] = {9, Bytes{6}, -1, 8192};   // follows item 1, declares more than it holds
  items[3].id = 10;
  items[3].sameDataAs = 1;
  const Bytes archive = buildArchive(items);

  // The header is 6 bytes and each index record is 12 (id, offset, size as 32-bit little-endian
  // values), so data begins at 54; it is 13 bytes long because item 2's single byte sits at 12.
  const long start = 6 + 12 * 4;
  ASSERT_EQ(archive.size(), static_cast<size_t>(start + 13));
  // The leading 16-bit value is the number of index records.
  EXPECT_EQ(getLe16(archive.data()), 4);
  // Offsets count from the start of the data, not of the file; item 3 repeats item 1's offset 10
  // and size 2, and item 2 keeps its declared 8192.
  const uint32_t expected[4][3] = {{7, 0, 3}, {8, 10, 2}, {9, 12, 8192}, {10, 10, 2}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    for (int field = 0; field < 3; ++field)
      EXPECT_EQ(getLe32(archive.data() + 6 + 12 * i + 4 * field), expected[i][field]);
  }
  const Bytes data(archive.begin() + start, archive.end());
  // Three bytes of item 0, zeros filling 3 to 9, then 4 and 5 at 10 and 11, then item 2's 6 at 12.
  EXPECT_EQ(data, (Bytes{1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 4, 5, 6}));
}

// A plane is 64 by 64 16-bit cells; cells[x][y] lands at byte 2 * (y * 64 + x), so [1][0] is at 2,
// [0][1] at 128 and [63][63] at 8190, low byte first.
TEST(PlaneBytes, AreRowByRowLittleEndianAndRoundTrip) {
  Plane cells{};
  cells[1][0] = 0x1234;
  cells[0][1] = 0xabcd;
  cells[63][63] = 0x00ff;
  const Bytes bytes = planeBytesOf(cells);
  ASSERT_EQ(bytes.size(), 8192u);
  EXPECT_EQ(bytes[2], 0x34);
  EXPECT_EQ(bytes[3], 0x12);
  EXPECT_EQ(bytes[128], 0xcd);
  EXPECT_EQ(bytes[129], 0xab);
  EXPECT_EQ(bytes[8190], 0xff);
  EXPECT_EQ(bytes[8191], 0x00);

  Plane back{};
  planeFromBytes(bytes.data(), back);
  EXPECT_EQ(planeBytesOf(back), bytes);
}

// Every cell a sample map may hold: empty, or an icon of a template stamp of
// the editor's MAP palette (the two odd cells of the bridge included).
std::set<uint16_t> paletteCellValues() {
  // Each stamp lists a template number and its size in cells; each of its width * height icons
  // becomes a cell value with the template in the low byte and the icon index in the high byte, so
  // {64, 3, 2} gives 64, 320, 576, 832, 1088 and 1344.
  const struct {
    int templateNumber, width, height;
  } stamps[] = {{62, 2, 2}, {63, 2, 2}, {64, 3, 2}, {84, 3, 1}, {82, 1, 1}, {83, 2, 1}, {70, 1, 1},
                {69, 1, 1}, {42, 2, 2}, {43, 2, 2}, {44, 2, 2}, {41, 2, 2}, {46, 2, 2}, {47, 2, 2},
                {48, 2, 2}, {45, 2, 2}, {171, 6, 4}, {161, 3, 3}, {22, 2, 2}, {23, 2, 2}, {24, 2, 2},
                {29, 2, 2}, {30, 2, 2}, {36, 2, 2}, {37, 2, 2}, {38, 2, 2}, {15, 2, 2}, {16, 2, 2},
                {17, 2, 2}, {33, 1, 2}, {26, 2, 2}, {13, 2, 2}, {34, 2, 1}, {20, 2, 2}, {40, 2, 2},
                {35, 3, 2}, {39, 3, 2}, {21, 3, 2}, {25, 3, 2}};
  // The empty cell and the bridge's two extra values are allowed besides the stamp icons.
  std::set<uint16_t> values{emptyMapCell, 0x0276, 0x0177};
  for (const auto& s : stamps)
    for (int icon = 0; icon < s.width * s.height; ++icon)
      values.insert(static_cast<uint16_t>(s.templateNumber + 256 * icon));
  return values;
}

// Each of the 8 variants must hold only palette values, some of templates 13 to 48 and some
// outside them, draw the same picture on a second call, and differ from every other variant.
TEST(DrawSampleMap, DrawsDistinctPicturesOfPaletteStampsInBothGreys) {
  const std::set<uint16_t> allowed = paletteCellValues();
  std::set<Bytes> pictures;
  for (int variant = 0; variant < 8; ++variant) {
    SCOPED_TRACE(variant);
    Plane cells;
    drawSampleMap(variant, cells);
    int inRange = 0, outOfRange = 0;
    for (const auto& column : cells)
      for (uint16_t cell : column) {
        EXPECT_TRUE(allowed.count(cell)) << std::hex << cell;
        if (cell == emptyMapCell) continue;
        // The low byte is the template number, as built in paletteCellValues.
        const int templateNumber = cell & 0xff;
        ++(templateNumber >= 13 && templateNumber <= 48 ? inRange : outOfRange);
      }
    EXPECT_GT(outOfRange, 0);
    EXPECT_GT(inRange, 0);
    Plane again;
    drawSampleMap(variant, again);
    EXPECT_EQ(planeBytesOf(again), planeBytesOf(cells));
    pictures.insert(planeBytesOf(cells));
  }
  EXPECT_EQ(pictures.size(), 8u);
}

// Maps are collected by their 8192 bytes of content, so the set counts distinct pictures; an
// 8192-byte entry that isMapEntry rejects counts as unreachable.
TEST(SampleArchive, HoldsMapsOtherSizesSharedDataAndTheDocumentedOffset) {
  const Bytes bytes = sampleArchive();
  const ReadArchive archive(bytes);
  std::multiset<uint32_t> offsets;
  std::set<uint32_t> sizes;
  std::set<Bytes> maps;
  int unreachableMaps = 0;
  for (const ArchiveEntry& e : archive.entries) {
    const uint32_t at = archiveOffset(archive.header, e);
    offsets.insert(at);
    sizes.insert(e.dataSize);
    if (isMapEntry(archive.header, e, archive.length))
      maps.insert(Bytes(bytes.begin() + at, bytes.begin() + at + 8192));
    else if (e.dataSize == 8192)
      ++unreachableMaps;
  }
  // The documented offset must belong to exactly one entry, and exactly one offset must be shared
  // by two entries.
  EXPECT_EQ(offsets.count(sampleArchiveMapOffset), 1u);
  int sharedOffsets = 0;
  for (uint32_t at : std::set<uint32_t>(offsets.begin(), offsets.end()))
    if (offsets.count(at) == 2) ++sharedOffsets;
  EXPECT_EQ(sharedOffsets, 1);
  EXPECT_EQ(maps.size(), 4u);
  EXPECT_EQ(unreachableMaps, 1);
  // These sizes must be present besides the 8192 of the maps.
  for (uint32_t size : {4096u, 8193u, 8192u + 65536u}) EXPECT_TRUE(sizes.count(size)) << size;

  bool documentedIsMap = false;
  for (const ArchiveEntry& e : archive.entries)
    if (archiveOffset(archive.header, e) == sampleArchiveMapOffset)
      documentedIsMap = isMapEntry(archive.header, e, archive.length);
  EXPECT_TRUE(documentedIsMap);
}

// Reading the file back through the scenario reader, every plane needs at least one cell other
// than its blank, and rebuilding from the loaded planes must give the same bytes.
TEST(SampleScenario, IsAStandardFileWithSomethingOnEveryPlane) {
  Bytes bytes = sampleScenario();
  ASSERT_EQ(bytes.size(), static_cast<size_t>(standardScenarioBytes));
  FILE* file = streamOver(bytes);
  ScenarioHeader header;
  std::vector<IndexEntry> index;
  // scenarioPlaneCount is passed for both plane-count arguments of the reader.
  ASSERT_EQ(readScenarioIndex(file, header, index, scenarioPlaneCount, scenarioPlaneCount), ScenarioOk);
  Planes planes;
  EXPECT_TRUE(loadPlanes(file, index.data(), planes));
  std::fclose(file);

  for (int p = 0; p < scenarioPlaneCount; ++p) {
    SCOPED_TRACE(p);
    // Plane 0 is blank where it holds emptyMapCell; every other plane is blank at 0.
    const uint16_t blank = p == 0 ? emptyMapCell : 0;
    int used = 0;
    for (const auto& column : planes[p])
      for (uint16_t cell : column) used += cell != blank;
    EXPECT_GT(used, 0);
  }
  EXPECT_EQ(buildScenario(planes), sampleScenario());
}

// The folder does not exist yet and has a non-ASCII name, so the program must create it and its
// parent; its output names both files it wrote.
TEST(Makesamples, WritesTheSampleFilesIntoTheFolderItIsGiven) {
  ScratchDir dir;
  const std::string folder = dir.path("new/K\xC3\xA4rtchen");  // made, as UTF-8, with its parent
  RunResult run = runProgram(MAKESAMPLES_BIN, {folder});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find(folder + "/general.mix"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(folder + "/scen.dat"), std::string::npos) << run.out;
  EXPECT_TRUE(sameBytes(readFileBytes(folder + "/general.mix"), sampleArchive()));
  EXPECT_TRUE(sameBytes(readFileBytes(folder + "/scen.dat"), sampleScenario()));

  // /dev/null is no folder, so nothing can be written under it; the program stops at the first
  // file with exit code 1.
  run = runProgram(MAKESAMPLES_BIN, {"/dev/null/x"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "Couldn't write file /dev/null/x/general.mix\n");

  // A new Scenario file is one the editor opens, with nothing on any plane.
  run = runProgram(MAKESAMPLES_BIN, {"--new", folder + "/new.dat"});
  EXPECT_EQ(run.exitCode, 0);
  Planes empty;
  clearPlanes(empty);
  EXPECT_TRUE(sameBytes(readFileBytes(folder + "/new.dat"), buildScenario(empty)));

  // With no arguments the program prints its usage and exits with 2.
  run = runProgram(MAKESAMPLES_BIN, {});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "Usage: makesamples DIR\n       makesamples --new FILE\n");
}

}  // namespace
