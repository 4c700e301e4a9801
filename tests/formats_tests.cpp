// The shared file formats: Scenario file, plane transposition, game archive.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "archive.h"
#include "fileio.h"
#include "scenario.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A temporary stream holding the given bytes, positioned at 0.
FILE* streamOf(const Bytes& bytes) {
  // Writes the bytes and rewinds, so every reader starts at offset 0; an empty vector gives an
  // empty stream.
  FILE* file = std::tmpfile();
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::rewind(file);
  return file;
}

// Returns the whole stream from offset 0 as it stands after the writes so far; the vector is cut
// to what fread delivered, so a short read yields fewer bytes rather than trailing zeros.
Bytes contents(FILE* file) {
  // Buffered writes must reach the file before streamLength measures it and before the stream
  // turns to reading.
  std::fflush(file);
  Bytes bytes(static_cast<size_t>(streamLength(file)));
  std::rewind(file);
  size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
  bytes.resize(got);
  return bytes;
}

// A scenario as a new file starts: the tests below expect it to save as plane 0 filled with 0x00FF
// and the other five planes zero, each at its standard offset.
struct NewScenario {
  ScenarioHeader header;
  IndexEntry index[6];
  Planes planes;
  NewScenario() {
    clearPlanes(planes);
    buildNewIndex(header, index, 6);
  }
};

TEST(ScenarioFile, NewFileHasTheStandardLayout) {
  NewScenario scenario;
  FILE* file = std::tmpfile();
  ASSERT_TRUE(saveScenario(file, scenario.header, scenario.index, scenario.planes));
  Bytes bytes = contents(file);
  std::fclose(file);

  // A 6-byte header plus 6 index entries of 8 bytes is 54, and six planes of 8192 bytes add 49152,
  // giving 49206; that is 0xC036, the value stored after the entry count.
  ASSERT_EQ(bytes.size(), 49206u);
  EXPECT_EQ(getLe16(&bytes[0]), 6);
  EXPECT_EQ(getLe32(&bytes[2]), 0xC036u);
  // Planes follow the index back to back, at 54 + 8192 * i.
  const uint32_t offsets[6] = {54, 8246, 16438, 24630, 32822, 41014};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(getLe32(&bytes[6 + 8 * i]), offsets[i]) << "entry " << i;
    EXPECT_EQ(getLe32(&bytes[10 + 8 * i]), 8192u) << "entry " << i;
  }
  // The cell value 0x00FF stored little-endian gives FF then 00 for each of plane 0's 4096 cells.
  for (size_t k = 54; k < 54 + 8192; k += 2) {
    ASSERT_EQ(bytes[k], 0xFF) << k;
    ASSERT_EQ(bytes[k + 1], 0x00) << k;
  }
  for (size_t k = 54 + 8192; k < bytes.size(); ++k) ASSERT_EQ(bytes[k], 0) << k;
}

TEST(ScenarioFile, CellsAreStoredRowByRow) {
  NewScenario scenario;
  // Planes are indexed [plane][column][row] while the file holds row after row, so cell (x, y)
  // sits at 2 * (64 * y + x) from the plane's start: (1, 0) at 2, (0, 1) at 128.
  scenario.planes[0][1][0] = 0x1234;  // column 1, row 0: the second cell
  scenario.planes[0][0][1] = 0xABCD;  // column 0, row 1: the 65th cell
  FILE* file = std::tmpfile();
  ASSERT_TRUE(saveScenario(file, scenario.header, scenario.index, scenario.planes));
  Bytes bytes = contents(file);
  EXPECT_EQ(bytes[54 + 2], 0x34);
  EXPECT_EQ(bytes[54 + 3], 0x12);
  EXPECT_EQ(bytes[54 + 128], 0xCD);
  EXPECT_EQ(bytes[54 + 129], 0xAB);

  Planes loaded;
  // Zeroing first makes any cell that loadPlanes leaves unread show up as a difference.
  std::memset(loaded, 0, sizeof loaded);
  ASSERT_TRUE(loadPlanes(file, scenario.index, loaded));
  EXPECT_EQ(std::memcmp(loaded, scenario.planes, sizeof loaded), 0);
  std::fclose(file);
}

// A file whose index lists the planes in another order, with a gap before
// them and bytes after them.
Bytes shuffledScenario(const Planes& planes, const int order[6]) {
  // Planes start 10 bytes after the 54-byte index, leaving a gap of 0xEE filler, and 7 filler
  // bytes trail the last plane.
  const size_t first = 54 + 10;
  Bytes bytes(first + 6 * 8192 + 7, 0xEE);
  putLe16(&bytes[0], 6);
  // The 32-bit field after the count holds the file's whole length, as 0xC036 does for a new file.
  putLe32(&bytes[2], static_cast<uint32_t>(bytes.size()));
  for (int p = 0; p < 6; ++p) {
    // Plane p goes to slot order[p]; order is a permutation of 0..5, so the planes tile the area
    // without overlap.
    uint32_t offset = static_cast<uint32_t>(first + 8192 * order[p]);
    putLe32(&bytes[6 + 8 * p], offset);
    putLe32(&bytes[10 + 8 * p], 8192);
    // k % 64 is the column and k / 64 the row, which matches the row-by-row layout.
    for (int k = 0; k < 4096; ++k) putLe16(&bytes[offset + 2 * k], planes[p][k % 64][k / 64]);
  }
  return bytes;
}

TEST(ScenarioFile, PlanesAreReadAndWrittenAtTheirOwnOffsets) {
  Planes planes;
  // Each cell gets a distinct value built from its plane, column and row (p < 6 keeps it within 16
  // bits), so a plane read from the wrong offset or transposed cannot match.
  for (int p = 0; p < 6; ++p)
    for (int x = 0; x < 64; ++x)
      for (int y = 0; y < 64; ++y) planes[p][x][y] = static_cast<uint16_t>(p << 12 | x << 6 | y);
  const int order[6] = {5, 3, 1, 0, 2, 4};
  const Bytes original = shuffledScenario(planes, order);
  FILE* file = streamOf(original);

  ScenarioHeader header;
  std::vector<IndexEntry> index;
  ASSERT_EQ(readScenarioIndex(file, header, index, 6, 6), ScenarioOk);
  Planes loaded;
  ASSERT_TRUE(loadPlanes(file, index.data(), loaded));
  EXPECT_EQ(std::memcmp(loaded, planes, sizeof planes), 0);

  // Saving unchanged planes leaves the file as it was, gap and tail included.
  ASSERT_TRUE(saveScenario(file, header, index.data(), loaded));
  EXPECT_EQ(contents(file), original);

  loaded[3][2][1] = 0x0208;
  ASSERT_TRUE(saveScenario(file, header, index.data(), loaded));
  Bytes changed = contents(file);
  // Plane 3 sits in slot order[3] = 0, so column 2, row 1 lies at 64 + 2 * 66 = 196.
  const size_t at = 64 + 8192 * order[3] + 2 * (1 * 64 + 2);
  EXPECT_EQ(changed[at], 0x08);
  EXPECT_EQ(changed[at + 1], 0x02);
  // Restoring the two changed bytes must give the original back, which shows that nothing else was
  // written.
  changed[at] = original[at];
  changed[at + 1] = original[at + 1];
  EXPECT_EQ(changed, original);
  std::fclose(file);
}

TEST(ScenarioFile, SavingTwiceLeavesTheFileTheSame) {
  NewScenario scenario;
  scenario.planes[4][63][63] = 0x0416;
  FILE* file = std::tmpfile();
  ASSERT_TRUE(saveScenario(file, scenario.header, scenario.index, scenario.planes));
  const Bytes once = contents(file);
  // A second save over the first must not grow or shift the file.
  ASSERT_TRUE(saveScenario(file, scenario.header, scenario.index, scenario.planes));
  EXPECT_EQ(contents(file), once);
  std::fclose(file);
}

TEST(ScenarioFile, ShortReadKeepsTheCellsThatDidNotArrive) {
  Bytes bytes(10, 0);
  putLe16(&bytes[0], 0x1111);
  putLe16(&bytes[2], 0x2222);
  // Five bytes hold cells 0 and 1 whole and one byte of cell 2.
  bytes.resize(5);  // two whole cells and half of a third
  FILE* file = streamOf(bytes);
  Plane cells;
  for (auto& column : cells)
    for (auto& cell : column) cell = 0x7777;
  EXPECT_FALSE(readPlane(file, cells));
  // The first two cells read are row 0's columns 0 and 1; the half cell and everything after it
  // keep the 0x7777 fill.
  EXPECT_EQ(cells[0][0], 0x1111);
  EXPECT_EQ(cells[1][0], 0x2222);
  EXPECT_EQ(cells[2][0], 0x7777);
  EXPECT_EQ(cells[0][1], 0x7777);
  std::fclose(file);
}

// Input for one readScenarioIndex call: planesNeeded and exactCount are passed as its last two
// arguments, and the cases use 6, 6 for the editor and 1, 0 for a reader that needs only the first
// plane.
struct IndexCase {
  const char* name;
  Bytes bytes;
  int planesNeeded;
  int exactCount;
  ScenarioCheck expected;
};

// Builds a zero-filled file holding the entry count and the plane offsets firstOffset + 8192 * i;
// the size fields and the length field stay 0, yet the expected results still take each plane as
// 8192 bytes from its offset.
Bytes header(uint16_t count, size_t totalBytes, uint32_t firstOffset = 54) {
  Bytes bytes(totalBytes, 0);
  if (totalBytes >= 2) {
    bytes[0] = static_cast<uint8_t>(count);
    bytes[1] = static_cast<uint8_t>(count >> 8);
  }
  // Only entries whose 8 bytes fit are written, so header(6, 30) holds entries 0 to 2, ending at
  // byte 30.
  for (int i = 0; i < count && 6 + 8 * i + 8 <= static_cast<int>(totalBytes); ++i)
    putLe32(&bytes[6 + 8 * i], firstOffset + 8192u * i);
  return bytes;
}

TEST(ScenarioFile, IndexChecks) {
  // In the one-byte-short case the sixth plane spans 41014 to 49206, one byte past a 49205-byte
  // file; with one entry at offset 14, the header and index end exactly where the map plane
  // starts.
  const IndexCase cases[] = {
      {"standard", header(6, 49206), 6, 6, ScenarioOk},
      {"empty file", {}, 1, 0, ScenarioTooShort},
      {"ends inside the header", header(6, 4), 1, 0, ScenarioTooShort},
      {"ends inside the index", header(6, 30), 1, 0, ScenarioTooShort},
      {"no entries", header(0, 49206), 1, 0, ScenarioBadEntryCount},
      {"count 0x8000", header(0x8000, 49206), 1, 0, ScenarioBadEntryCount},
      {"count 0xFFFF", header(0xFFFF, 49206), 1, 0, ScenarioBadEntryCount},
      {"five planes for the editor", header(5, 49206), 6, 6, ScenarioBadEntryCount},
      {"seven planes for the editor", header(7, 60000), 6, 6, ScenarioBadEntryCount},
      {"one entry is enough for the map", header(1, 14 + 8192, 14), 1, 0, ScenarioOk},
      {"last plane one byte short", header(6, 49205), 6, 6, ScenarioPlaneOutside},
      {"map plane past the end", header(1, 14 + 8191, 14), 1, 0, ScenarioPlaneOutside},
      {"map plane far past the end", header(1, 100, 0xFFFFFF00u), 1, 0, ScenarioPlaneOutside},
  };
  for (const IndexCase& c : cases) {
    FILE* file = streamOf(c.bytes);
    ScenarioHeader h;
    std::vector<IndexEntry> index;
    EXPECT_EQ(readScenarioIndex(file, h, index, c.planesNeeded, c.exactCount), c.expected) << c.name;
    std::fclose(file);
  }
}

// Builds an archive from the entry count, a 32-bit marker the tests never check, 12-byte entries
// of id, data offset and size, and then zeroed data.
Bytes archive(const std::vector<ArchiveEntry>& entries, size_t dataBytes) {
  Bytes bytes(6 + 12 * entries.size() + dataBytes, 0);
  putLe16(&bytes[0], static_cast<uint16_t>(entries.size()));
  putLe32(&bytes[2], 0xDEADBEEF);
  for (size_t i = 0; i < entries.size(); ++i) {
    putLe32(&bytes[6 + 12 * i], entries[i].id);
    putLe32(&bytes[10 + 12 * i], entries[i].dataOffset);
    putLe32(&bytes[14 + 12 * i], entries[i].dataSize);
  }
  return bytes;
}

TEST(GameArchive, IndexAndOffsets) {
  // Data offsets count from the end of the index, not from the start of the file.
  const std::vector<ArchiveEntry> entries = {{7, 0, 8192}, {8, 8192, 4096}, {9, 0x1A000, 8192}};
  const Bytes bytes = archive(entries, 0x1A000 + 8192);
  FILE* file = streamOf(bytes);
  ArchiveHeader h;
  std::vector<ArchiveEntry> index;
  ASSERT_EQ(readArchiveIndex(file, h, index), ArchiveOk);
  ASSERT_EQ(index.size(), 3u);
  EXPECT_EQ(h.entryCount, 3);
  // The data starts after the 6-byte header and 12 * 3 bytes of entries, at 42.
  EXPECT_EQ(dataStart(h), 42u);
  EXPECT_EQ(index[2].id, 9u);
  EXPECT_EQ(archiveOffset(h, index[0]), 42u);
  EXPECT_EQ(archiveOffset(h, index[2]), 42u + 0x1A000);
  std::fclose(file);

  // The cuts fall at 0 (empty), 5 (inside the 6-byte header) and 41 (one byte short of the third
  // entry's end at 42).
  for (size_t cut : {size_t{0}, size_t{5}, size_t{6 + 12 * 2 + 11}}) {
    Bytes truncated(bytes.begin(), bytes.begin() + static_cast<long>(cut));
    FILE* shortFile = streamOf(truncated);
    EXPECT_EQ(readArchiveIndex(shortFile, h, index), ArchiveTooShort) << cut;
    std::fclose(shortFile);
  }
}

// A map entry is exactly 8192 bytes whose data, at 18 + dataOffset, ends within the file; the size
// of 8192 + 65536 shows that the size is compared whole, not as 16 bits.
TEST(GameArchive, WhatAMapEntryIs) {
  ArchiveHeader h;
  h.entryCount = 1;  // data starts at 18
  struct Case {
    ArchiveEntry entry;
    long long fileLength;
    bool isMap;
  } cases[] = {
      {{0, 0, 8192}, 18 + 8192, true},
      {{0, 100, 8192}, 18 + 100 + 8192, true},
      {{0, 100, 8192}, 18 + 100 + 8191, false},  // data runs past the end
      {{0, 0, 8193}, 100000, false},
      {{0, 0, 8192 + 65536}, 100000, false},
      {{0, 0, 4096}, 100000, false},
      {{0, 0xFFFFFFF0u, 8192}, 100000, false},  // would wrap in 32 bits
  };
  for (const Case& c : cases)
    EXPECT_EQ(isMapEntry(h, c.entry, c.fileLength), c.isMap)
        << c.entry.dataOffset << " " << c.entry.dataSize << " in " << c.fileLength;
}

}  // namespace
