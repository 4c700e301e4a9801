/*
 * Builds the demo's and the tests' files in memory. buildArchive turns a list of ArchiveItem
 * records into a header, an index of id, offset and size records, and a zero-filled data area.
 * buildScenario puts six planes into the layout that buildNewIndex gives. drawSampleMap draws maps
 * by stamping templates of the editor's MAP palette, using a small seeded generator so that each
 * run draws the same picture. sampleArchive and sampleScenario combine these into the demo files,
 * cut, with16 and with32 spoil sound files for tests, and the last two functions move bytes to and
 * from disk.
 */
#include "sample_data.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "archive.h"
#include "fileio.h"
#include "type_choices.h"
#include "system_files.h"

// Works in two passes. The first pass fixes each item's offset within the data area and its
// declared size, with areaEnd the furthest byte any item's data reaches. The second pass writes
// the header, the records and the data. Offsets count from the start of the data area, which
// begins right after the index.
Bytes buildArchive(const std::vector<ArchiveItem>& items) {
  const size_t count = items.size();
  std::vector<long long> offsets(count), sizes(count);
  long long next = 0, areaEnd = 0;
  for (size_t i = 0; i < count; ++i) {
    const ArchiveItem& item = items[i];
    const int shared = item.sameDataAs;
    // A record that shares data takes the earlier item's offset and, unless it declares a size of
    // its own, that item's size. Its own data is ignored and `next` does not move. A sameDataAs at
    // or after i counts as no sharing.
    if (shared >= 0 && static_cast<size_t>(shared) < i) {
      offsets[i] = offsets[shared];
      sizes[i] = item.declaredSize >= 0 ? item.declaredSize : sizes[shared];
      continue;
    }
    // An explicit dataOffset may leave a zero gap or overlap data placed earlier. The next item
    // then starts right after this item's data, not after the furthest data.
    offsets[i] = item.dataOffset >= 0 ? item.dataOffset : next;
    sizes[i] = item.declaredSize >= 0 ? item.declaredSize : static_cast<long long>(item.data.size());
    // `next` follows the data actually held, not the declared size. An item that declares more
    // than it holds therefore makes the file end inside its declared data when it is placed last.
    next = offsets[i] + static_cast<long long>(item.data.size());
    areaEnd = std::max(areaEnd, next);
  }

  // The data area starts right after the last index record, and `out` holds it up to areaEnd with
  // every gap left zero.
  const size_t start = archiveHeaderBytes + archiveEntryBytes * count;
  Bytes out(start + static_cast<size_t>(areaEnd), 0);
  putLe16(out.data(), static_cast<uint16_t>(count));
  putLe32(out.data() + 2, static_cast<uint32_t>(areaEnd));  // not interpreted; any value will do
  for (size_t i = 0; i < count; ++i) {
    uint8_t* record = out.data() + archiveHeaderBytes + archiveEntryBytes * i;
    putLe32(record, items[i].id);
    putLe32(record + 4, static_cast<uint32_t>(offsets[i]));
    putLe32(record + 8, static_cast<uint32_t>(sizes[i]));
    const int shared = items[i].sameDataAs;
    // Shared records only get an index record, because their bytes are already written at the
    // offset they share.
    if (shared >= 0 && static_cast<size_t>(shared) < i) continue;
    std::copy(items[i].data.begin(), items[i].data.end(), out.begin() + static_cast<long>(start + offsets[i]));
  }
  return out;
}

Bytes planeBytesOf(const Plane& cells) {
  Bytes bytes(planeBytes);
  encodePlane(cells, bytes.data());
  return bytes;
}

void planeFromBytes(const uint8_t* bytes, Plane& cells) { decodePlane(bytes, cells); }

// Offsets, sizes and the file length all come from buildNewIndex. Each plane's offset plus its
// bytes must lie within header.fileSize for the copy below to stay inside `out`.
Bytes buildScenario(const Planes& planes) {
  ScenarioHeader header;
  IndexEntry index[scenarioPlaneCount];
  buildNewIndex(header, index, scenarioPlaneCount);
  Bytes out(header.fileSize, 0);
  putLe16(out.data(), header.entryCount);
  putLe32(out.data() + 2, header.fileSize);
  for (int i = 0; i < scenarioPlaneCount; ++i) {
    uint8_t* record = out.data() + scenarioHeaderBytes + indexEntryBytes * i;
    putLe32(record, index[i].offset);
    putLe32(record + 4, index[i].size);
    const Bytes plane = planeBytesOf(planes[i]);
    std::copy(plane.begin(), plane.end(), out.begin() + index[i].offset);
  }
  return out;
}

namespace {

// The sample maps are drawn with the template stamps of the editor's MAP
// palette, looked up by their labels.
const TemplateStamp& stamp(const char* label) {
  // Searches the palette in order, so the first stamp with an equal label is the one used.
  for (const TemplateStamp& s : templateStamps)
    if (std::strcmp(s.label, label) == 0) return s;
  // A misspelt label stops the program here rather than drawing something else.
  std::abort();  // a label that is not in the palette
}

// Bushes, rocks and the two UFO halves, scattered over a field.
const char* const scatterStamps[] = {"Bush1", "Bush2", "Bush3", "Rock1", "Rock2",
                                     "Rock3", "Rock4", "UFO1",  "UFO2"};

bool inside(int x, int y) { return x >= 0 && x < planeSide && y >= 0 && y < planeSide; }

// Writes that fall off the grid are dropped, which is what lets place clip a stamp at the map's
// edges.
void setCell(Plane& cells, int x, int y, uint16_t value) {
  if (inside(x, y)) cells[x][y] = value;
}

// Cells that would fall off the grid are left out.
void place(Plane& cells, int x, int y, const TemplateStamp& s) {
  // Each cell of the stamp's width by height block gets stampValue for that cell, offset from (x,
  // y).
  for (int dy = 0; dy < s.height; ++dy)
    for (int dx = 0; dx < s.width; ++dx) setCell(cells, x + dx, y + dy, stampValue(s, dx, dy));
}

void place(Plane& cells, int x, int y, const char* label) { place(cells, x, y, stamp(label)); }

// Refuses when any cell of the stamp is off the grid or no longer emptyMapCell. Scattered stamps
// therefore never cut into drawn ones and are never clipped.
bool fitsOnEmpty(const Plane& cells, int x, int y, const TemplateStamp& s) {
  for (int dy = 0; dy < s.height; ++dy)
    for (int dx = 0; dx < s.width; ++dx)
      if (!inside(x + dx, y + dy) || cells[x + dx][y + dy] != emptyMapCell) return false;
  return true;
}

// The state wraps modulo 2^32 through uint32_t arithmetic. The same seed always gives the same
// sequence, so the sample files come out byte for byte the same on every run.
struct Lcg {
  uint32_t state;
  int below(int n) {
    state = state * 1103515245u + 12345u;
    // Uses the state's upper 16 bits modulo n, so n must be positive.
    return static_cast<int>((state >> 16) % static_cast<uint32_t>(n));
  }
};

void drawFjordAndBridge(Plane& cells) {
  // A fjord piece goes at every third column from 0 along row 28, and pieces running past the
  // right edge are clipped.
  for (int x = 0; x < planeSide; x += 3) place(cells, x, 28, "EW Fjord");
  place(cells, 30, 27, "NW Bridge");
  place(cells, 8, 10, "Bush1");
  place(cells, 50, 44, "Bush3");
  place(cells, 20, 50, "Rock1");
  place(cells, 44, 12, "Rock4");
  // A bank of cliffs above the water.
  place(cells, 6, 22, "TaperL");
  place(cells, 8, 22, "H Cliff10");
  place(cells, 10, 22, "H Cliff11");
  place(cells, 12, 22, "TaperU1");
}

void drawRidge(Plane& cells) {
  const char* const horizontal[] = {"H Cliff9", "H Cliff10", "H Cliff11", "H Cliff4", "H Cliff5"};
  const char* const vertical[] = {"V Cliff1", "V Cliff2", "V Cliff3", "V Cliff6", "V Cliff7", "V Cliff8"};
  place(cells, 2, 16, "TaperL");
  // x from 4 to 42 gives 20 stamps cycling through the five horizontal pieces. The column loop
  // below, y from 18 to 48, gives 16 stamps cycling through the six vertical ones.
  for (int x = 4, k = 0; x < 44; x += 2, ++k) place(cells, x, 16, horizontal[k % 5]);
  for (int y = 18, k = 0; y < 50; y += 2, ++k) place(cells, 44, y, vertical[k % 6]);
  place(cells, 43, 50, "SlopeLRdown");
  place(cells, 46, 16, "TaperR");
  place(cells, 10, 30, "SlopeLRup");
  place(cells, 16, 30, "SlopeRLup");
  place(cells, 24, 30, "SlopeRLdown");
  place(cells, 30, 40, "TaperU1");
  place(cells, 30, 44, "TaperD1");
}

void drawField(Plane& cells) {
  place(cells, 31, 31, "UFO1");
  place(cells, 33, 31, "UFO2");
  place(cells, 40, 50, "SlopeLRup");
  place(cells, 43, 50, "SlopeRLdown");
  Lcg random{7};
  for (int tries = 0; tries < 400; ++tries) {
    // below(7) reaches only the first seven names, the bushes and rocks, because the UFO halves
    // are placed once above. Tries that do not fit on empty cells are skipped, so fewer than 400
    // stamps land.
    const TemplateStamp& s = stamp(scatterStamps[random.below(7)]);  // bushes and rocks
    const int x = random.below(planeSide), y = random.below(planeSide);
    if (fitsOnEmpty(cells, x, y, s)) place(cells, x, y, s);
  }
}

void drawPlateau(Plane& cells) {
  place(cells, 12, 12, "Up LC");
  place(cells, 48, 12, "Up RC");
  place(cells, 12, 42, "Up LL");
  place(cells, 48, 42, "Up RL");
  // x runs 14, 16, ..., 46, giving 17 pieces along the top and bottom edges, and k alternates the
  // two pieces on each edge.
  for (int x = 14, k = 0; x < 48; x += 2, ++k) {
    place(cells, x, 12, k % 2 ? "H Cliff5" : "H Cliff4");
    place(cells, x, 42, k % 2 ? "TaperD2" : "TaperU2");
  }
  for (int y = 14, k = 0; y < 42; y += 2, ++k) {
    place(cells, 12, y, k % 2 ? "V Cliff7" : "V Cliff6");
    place(cells, 48, y, k % 2 ? "V Cliff2" : "V Cliff3");
  }
  place(cells, 28, 24, "Down LC");
  place(cells, 32, 24, "Down RC");
  place(cells, 28, 28, "Down LL");
  place(cells, 32, 28, "Down RL");
  place(cells, 20, 34, "Bush2");
}

}  // namespace

void drawSampleMap(int variant, Plane& cells) {
  for (auto& column : cells)
    for (uint16_t& cell : column) cell = emptyMapCell;
  // Keeps negative variants in range. For example -1 % 4 is -1, plus 4 gives 3, and 3 % 4 picks
  // the plateau.
  switch ((variant % 4 + 4) % 4) {
    case 0: drawFjordAndBridge(cells); break;
    case 1: drawRidge(cells); break;
    case 2: drawField(cells); break;
    default: drawPlateau(cells); break;
  }
  // A few more bushes and rocks, placed by the variant, so that every
  // variant is a picture of its own.
  Lcg random{static_cast<uint32_t>(variant) * 2654435761u + 1u};
  // The loop stops after six stamps are placed or after 1000 tries, so a crowded map cannot loop
  // forever. below(9) can pick the UFO halves here too.
  for (int placed = 0, tries = 0; placed < 6 && tries < 1000; ++tries) {
    const TemplateStamp& s = stamp(scatterStamps[random.below(9)]);
    const int x = random.below(planeSide), y = random.below(planeSide);
    if (!fitsOnEmpty(cells, x, y, s)) continue;
    place(cells, x, y, s);
    ++placed;
  }
}

namespace {

Bytes mapEntry(int variant) {
  Plane cells;
  drawSampleMap(variant, cells);
  return planeBytesOf(cells);
}

// Data that is not a map: a fixed pseudo-random byte pattern.
Bytes otherEntry(size_t size, uint32_t seed) {
  // The seed fixes the pattern, so each entry's bytes are the same on every run and differ between
  // seeds.
  Bytes bytes(size);
  Lcg random{seed};
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(random.below(256));
  return bytes;
}

}  // namespace

// `start` is the file offset of the data area. Subtracting it from sampleArchiveMapOffset makes
// item 5's map begin at that file offset. Items 0 to 4 are packed from the start of the data area,
// so item 2's map follows item 0's map and item 1's 4096 bytes.
Bytes sampleArchive() {
  constexpr long long itemCount = 10;
  constexpr long long start = archiveHeaderBytes + archiveEntryBytes * itemCount;
  std::vector<ArchiveItem> items(itemCount);
  items[0] = {0x1001, mapEntry(0)};
  items[1] = {0x1002, otherEntry(4096, 1)};
  items[2] = {0x1003, mapEntry(1)};
  items[3] = {0x1004, otherEntry(mapEntryBytes + 65536, 2)};
  items[4] = {0x1005, otherEntry(mapEntryBytes + 1, 3)};
  items[5] = {0x1006, mapEntry(2), sampleArchiveMapOffset - start};
  // Item 6 has no data of its own and takes item 2's offset and size. Items 7 to 9 follow item 5's
  // data.
  items[6].id = 0x1007;
  items[6].sameDataAs = 2;
  items[7] = {0x1008, mapEntry(3)};
  items[8] = {0x1009, otherEntry(100, 4)};
  // Said to be a map, but the file ends 1000 bytes into its data.
  items[9] = {0x100a, otherEntry(1000, 5), -1, mapEntryBytes};
  return buildArchive(items);
}

Bytes sampleScenario() {
  Planes planes;
  clearPlanes(planes);
  // Variant 4 draws the same fjord picture as variant 0, but with its own scattered bushes and
  // rocks.
  drawSampleMap(4, planes[0]);
  Plane& overlay = planes[1];
  for (int x = 20; x < 30; ++x) overlay[x][10] = 2;  // sandbags
  for (int y = 11; y < 16; ++y) overlay[20][y] = 1;  // concrete
  // Fills a block 4 cells wide and 3 tall, x 40..43 and y 40..42, with the values 7 to 18 in row
  // order.
  for (int k = 0; k < 12; ++k) overlay[40 + k % 4][40 + k / 4] = static_cast<uint16_t>(7 + k);
  overlay[5][5] = 27;
  overlay[6][5] = 28;
  Plane& terrain = planes[2];
  // Puts 32 cells at x = 2, 6, ..., 62 on rows 56 and 59, holding the values 1 to 32.
  for (int k = 0; k < 32; ++k) terrain[2 + 4 * (k % 16)][56 + 3 * (k / 16)] = static_cast<uint16_t>(k + 1);
  Plane& structures = planes[3];
  structures[10][40] = 0x0108;
  structures[12][40] = 0x0113;
  structures[50][8] = 0x0203;
  structures[52][8] = 0x023c;
  structures[33][33] = 0x0311;
  Plane& units = planes[4];
  // The high byte cycles 1 to 4 and the low byte is k + 1. For example, k = 0 gives 0x0101 and k =
  // 5 gives 0x0206.
  for (int k = 0; k < 22; ++k) units[8 + k][45] = static_cast<uint16_t>(256 * (1 + k % 4) + k + 1);
  Plane& smudge = planes[5];
  for (int k = 0; k < 12; ++k) smudge[30 + k][20] = static_cast<uint16_t>(k + 1);
  return buildScenario(planes);
}

Bytes newScenario() {
  Planes planes;
  clearPlanes(planes);
  return buildScenario(planes);
}

Bytes cut(Bytes bytes, size_t length) {
  // Because of min, a length beyond the size leaves the bytes as they are: cut never pads a file.
  bytes.resize(std::min(length, bytes.size()));
  return bytes;
}

Bytes with16(Bytes bytes, size_t at, uint16_t value) {
  // `at` plus 2 must lie within `bytes`, and in with32 `at` plus 4.
  putLe16(bytes.data() + at, value);
  return bytes;
}

Bytes with32(Bytes bytes, size_t at, uint32_t value) {
  putLe32(bytes.data() + at, value);
  return bytes;
}

bool writeFileBytes(const std::string& path, const Bytes& bytes) {
  FILE* file = openFile(path.c_str(), "wb");
  if (!file) return false;
  // An empty vector counts as written without calling fwrite. A failed fclose also makes the
  // result false, since buffered bytes are only flushed there.
  const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

Bytes readFileBytes(const std::string& path) {
  Bytes bytes;
  FILE* file = openFile(path.c_str(), "rb");
  if (!file) return bytes;
  // Reads in 64 KB chunks until fread returns 0, which happens at the end of the file or on an
  // error.
  uint8_t buffer[65536];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
    bytes.insert(bytes.end(), buffer, buffer + got);
  const bool failed = std::ferror(file);
  (void)std::fclose(file);  // read only: closing loses nothing
  // A read error gives an empty result, the same as a file that cannot be opened or is empty.
  if (failed) bytes.clear();
  return bytes;
}
