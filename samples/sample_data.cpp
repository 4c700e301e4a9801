#include "sample_data.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "archive.h"
#include "fileio.h"
#include "palettes.h"

Bytes buildArchive(const std::vector<ArchiveItem>& items) {
  const size_t count = items.size();
  std::vector<long long> offsets(count), sizes(count);
  long long next = 0, areaEnd = 0;
  for (size_t i = 0; i < count; ++i) {
    const ArchiveItem& item = items[i];
    const int shared = item.sameDataAs;
    if (shared >= 0 && static_cast<size_t>(shared) < i) {
      offsets[i] = offsets[shared];
      sizes[i] = item.declaredSize >= 0 ? item.declaredSize : sizes[shared];
      continue;
    }
    offsets[i] = item.dataOffset >= 0 ? item.dataOffset : next;
    sizes[i] = item.declaredSize >= 0 ? item.declaredSize : static_cast<long long>(item.data.size());
    next = offsets[i] + static_cast<long long>(item.data.size());
    areaEnd = std::max(areaEnd, next);
  }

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
  for (const TemplateStamp& s : templateStamps)
    if (std::strcmp(s.label, label) == 0) return s;
  std::abort();  // a label that is not in the palette
}

const TemplateStamp &bush1 = stamp("Bush1"), &bush2 = stamp("Bush2"), &bush3 = stamp("Bush3");
const TemplateStamp &rock1 = stamp("Rock1"), &rock2 = stamp("Rock2"), &rock3 = stamp("Rock3"),
                    &rock4 = stamp("Rock4");
const TemplateStamp &ufo1 = stamp("UFO1"), &ufo2 = stamp("UFO2");
const TemplateStamp &upLC = stamp("Up LC"), &upRC = stamp("Up RC"), &upRL = stamp("Up RL"),
                    &upLL = stamp("Up LL");
const TemplateStamp &downLC = stamp("Down LC"), &downRC = stamp("Down RC"), &downRL = stamp("Down RL"),
                    &downLL = stamp("Down LL");
const TemplateStamp &nwBridge = stamp("NW Bridge"), &ewFjord = stamp("EW Fjord");
const TemplateStamp &vCliff1 = stamp("V Cliff1"), &vCliff2 = stamp("V Cliff2"), &vCliff3 = stamp("V Cliff3");
const TemplateStamp &hCliff4 = stamp("H Cliff4"), &hCliff5 = stamp("H Cliff5");
const TemplateStamp &vCliff6 = stamp("V Cliff6"), &vCliff7 = stamp("V Cliff7"), &vCliff8 = stamp("V Cliff8");
const TemplateStamp &hCliff9 = stamp("H Cliff9"), &hCliff10 = stamp("H Cliff10"), &hCliff11 = stamp("H Cliff11");
const TemplateStamp &taperR = stamp("TaperR"), &taperD1 = stamp("TaperD1"), &taperL = stamp("TaperL"),
                    &taperU1 = stamp("TaperU1");
const TemplateStamp &taperU2 = stamp("TaperU2"), &taperD2 = stamp("TaperD2");
const TemplateStamp &slopeLRup = stamp("SlopeLRup"), &slopeRLup = stamp("SlopeRLup"),
                    &slopeLRdown = stamp("SlopeLRdown"), &slopeRLdown = stamp("SlopeRLdown");

const TemplateStamp* const scatterStamps[] = {&bush1, &bush2, &bush3, &rock1, &rock2,
                                              &rock3, &rock4, &ufo1,  &ufo2};

bool inside(int x, int y) { return x >= 0 && x < planeSide && y >= 0 && y < planeSide; }

void setCell(Plane& cells, int x, int y, uint16_t value) {
  if (inside(x, y)) cells[x][y] = value;
}

// Cells that would fall off the grid are left out.
void place(Plane& cells, int x, int y, const TemplateStamp& s) {
  for (int dy = 0; dy < s.height; ++dy)
    for (int dx = 0; dx < s.width; ++dx) setCell(cells, x + dx, y + dy, stampValue(s, dx, dy));
}

bool fitsOnEmpty(const Plane& cells, int x, int y, const TemplateStamp& s) {
  for (int dy = 0; dy < s.height; ++dy)
    for (int dx = 0; dx < s.width; ++dx)
      if (!inside(x + dx, y + dy) || cells[x + dx][y + dy] != emptyMapCell) return false;
  return true;
}

struct Lcg {
  uint32_t state;
  int below(int n) {
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 16) % static_cast<uint32_t>(n));
  }
};

void drawFjordAndBridge(Plane& cells) {
  for (int x = 0; x < planeSide; x += 3) place(cells, x, 28, ewFjord);
  place(cells, 30, 27, nwBridge);
  place(cells, 8, 10, bush1);
  place(cells, 50, 44, bush3);
  place(cells, 20, 50, rock1);
  place(cells, 44, 12, rock4);
  // A bank of cliffs above the water.
  place(cells, 6, 22, taperL);
  place(cells, 8, 22, hCliff10);
  place(cells, 10, 22, hCliff11);
  place(cells, 12, 22, taperU1);
}

void drawRidge(Plane& cells) {
  const TemplateStamp* const horizontal[] = {&hCliff9, &hCliff10, &hCliff11, &hCliff4, &hCliff5};
  const TemplateStamp* const vertical[] = {&vCliff1, &vCliff2, &vCliff3, &vCliff6, &vCliff7, &vCliff8};
  place(cells, 2, 16, taperL);
  for (int x = 4, k = 0; x < 44; x += 2, ++k) place(cells, x, 16, *horizontal[k % 5]);
  for (int y = 18, k = 0; y < 50; y += 2, ++k) place(cells, 44, y, *vertical[k % 6]);
  place(cells, 43, 50, slopeLRdown);
  place(cells, 46, 16, taperR);
  place(cells, 10, 30, slopeLRup);
  place(cells, 16, 30, slopeRLup);
  place(cells, 24, 30, slopeRLdown);
  place(cells, 30, 40, taperU1);
  place(cells, 30, 44, taperD1);
}

void drawField(Plane& cells) {
  place(cells, 31, 31, ufo1);
  place(cells, 33, 31, ufo2);
  place(cells, 40, 50, slopeLRup);
  place(cells, 43, 50, slopeRLdown);
  Lcg random{7};
  for (int tries = 0; tries < 400; ++tries) {
    const TemplateStamp& s = *scatterStamps[random.below(7)];  // bushes and rocks
    const int x = random.below(planeSide), y = random.below(planeSide);
    if (fitsOnEmpty(cells, x, y, s)) place(cells, x, y, s);
  }
}

void drawPlateau(Plane& cells) {
  place(cells, 12, 12, upLC);
  place(cells, 48, 12, upRC);
  place(cells, 12, 42, upLL);
  place(cells, 48, 42, upRL);
  for (int x = 14, k = 0; x < 48; x += 2, ++k) {
    place(cells, x, 12, k % 2 ? hCliff5 : hCliff4);
    place(cells, x, 42, k % 2 ? taperD2 : taperU2);
  }
  for (int y = 14, k = 0; y < 42; y += 2, ++k) {
    place(cells, 12, y, k % 2 ? vCliff7 : vCliff6);
    place(cells, 48, y, k % 2 ? vCliff2 : vCliff3);
  }
  place(cells, 28, 24, downLC);
  place(cells, 32, 24, downRC);
  place(cells, 28, 28, downLL);
  place(cells, 32, 28, downRL);
  place(cells, 20, 34, bush2);
}

}  // namespace

void drawSampleMap(int variant, Plane& cells) {
  for (auto& column : cells)
    for (uint16_t& cell : column) cell = emptyMapCell;
  switch ((variant % 4 + 4) % 4) {
    case 0: drawFjordAndBridge(cells); break;
    case 1: drawRidge(cells); break;
    case 2: drawField(cells); break;
    default: drawPlateau(cells); break;
  }
  // A few more bushes and rocks, placed by the variant, so that every
  // variant is a picture of its own.
  Lcg random{static_cast<uint32_t>(variant) * 2654435761u + 1u};
  for (int placed = 0, tries = 0; placed < 6 && tries < 1000; ++tries) {
    const TemplateStamp& s = *scatterStamps[random.below(9)];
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
  Bytes bytes(size);
  Lcg random{seed};
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(random.below(256));
  return bytes;
}

}  // namespace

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
  drawSampleMap(4, planes[0]);
  Plane& overlay = planes[1];
  for (int x = 20; x < 30; ++x) overlay[x][10] = 2;  // sandbags
  for (int y = 11; y < 16; ++y) overlay[20][y] = 1;  // concrete
  for (int k = 0; k < 12; ++k) overlay[40 + k % 4][40 + k / 4] = static_cast<uint16_t>(7 + k);
  overlay[5][5] = 27;
  overlay[6][5] = 28;
  Plane& terrain = planes[2];
  for (int k = 0; k < 32; ++k) terrain[2 + 4 * (k % 16)][56 + 3 * (k / 16)] = static_cast<uint16_t>(k + 1);
  Plane& structures = planes[3];
  structures[10][40] = 0x0108;
  structures[12][40] = 0x0113;
  structures[50][8] = 0x0203;
  structures[52][8] = 0x023c;
  structures[33][33] = 0x0311;
  Plane& units = planes[4];
  for (int k = 0; k < 22; ++k) units[8 + k][45] = static_cast<uint16_t>(256 * (1 + k % 4) + k + 1);
  Plane& smudge = planes[5];
  for (int k = 0; k < 12; ++k) smudge[30 + k][20] = static_cast<uint16_t>(k + 1);
  return buildScenario(planes);
}

bool writeFileBytes(const std::string& path, const Bytes& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

Bytes readFileBytes(const std::string& path) {
  Bytes bytes;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return bytes;
  uint8_t buffer[65536];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
    bytes.insert(bytes.end(), buffer, buffer + got);
  const bool failed = std::ferror(file);
  std::fclose(file);
  if (failed) bytes.clear();
  return bytes;
}
