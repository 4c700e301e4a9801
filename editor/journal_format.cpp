/*
 * Turns the recovery journal into bytes and back. encodeJournalStart and encodeJournalStep both
 * frame their payloads through record(), which puts the length and kind in front and a CRC-32 of
 * those and the payload behind. decodeJournal checks the magic, then walks records in order,
 * checking each one's bounds, CRC and payload layout. It stops at the first record that fails and
 * keeps every whole record before it.
 */
#include "journal_format.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "fileio.h"

namespace {

constexpr uint8_t magic[8] = {'F', 'P', 'J', 'R', 'N', 'L', 1, 0};
constexpr uint8_t startKind = 1;
constexpr size_t recordOverhead = 4 + 1 + 4;  // length, kind, CRC
// Plane, x and y take one byte each, and the before and after values two each: 3 + 4 = 7.
constexpr size_t cellBytes = 7;
// The largest payload a record can have: the start with a long path, or a
// step that changed every cell of every plane (a RELOAD, a paste of a
// whole-map block), whose cells take more room than the start's planes. A
// length beyond it is garbage, not a record still to come.
constexpr size_t largestStart = 2 + 65535 + 1 + 8 + 2 + static_cast<size_t>(scenarioPlaneCount) * planeBytes;
// The 4-byte cell count, then 7 bytes for each cell of each plane.
constexpr size_t largestStep = 4 + static_cast<size_t>(scenarioPlaneCount) * planeCells * cellBytes;
constexpr size_t largestPayload = std::max(largestStart, largestStep);

// Reflected CRC-32 table, built at compile time: entry n is n run through eight shift-and-xor
// rounds.
constexpr std::array<uint32_t, 256> crcTable = [] {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();

// Undo and redo get 3 and 4; every other event is written as 2, a new step.
uint8_t kindByte(HistoryEvent kind) {
  switch (kind) {
    case HistoryEvent::Undo: return 3;
    case HistoryEvent::Redo: return 4;
    default: return 2;
  }
}

// Low 32 bits first, so the 64-bit value stays little-endian like the rest of the record.
void putLe64(uint8_t* p, uint64_t v) {
  putLe32(p, static_cast<uint32_t>(v));
  putLe32(p + 4, static_cast<uint32_t>(v >> 32));
}

uint64_t getLe64(const uint8_t* p) { return getLe32(p) | (static_cast<uint64_t>(getLe32(p + 4)) << 32); }

// For a 10-byte payload the record is 19 bytes: length at 0, kind at 4, payload at 5 to 14, and
// the CRC at 15 over the first 15 bytes.
std::vector<uint8_t> record(uint8_t kind, const std::vector<uint8_t>& payload) {
  std::vector<uint8_t> bytes(recordOverhead + payload.size());
  putLe32(bytes.data(), static_cast<uint32_t>(payload.size()));
  bytes[4] = kind;
  if (!payload.empty()) std::memcpy(bytes.data() + 5, payload.data(), payload.size());
  putLe32(bytes.data() + 5 + payload.size(), crc32Of(bytes.data(), 5 + payload.size()));
  return bytes;
}

// The size must match exactly, so a path length that disagrees with the record's length fails
// here. The digest flag must be 0 or 1, and the plane count must equal scenarioPlaneCount.
bool decodeStart(const uint8_t* p, size_t size, JournalStart& start) {
  if (size < 2) return false;
  const size_t pathLength = getLe16(p);
  if (size != 2 + pathLength + 1 + 8 + 2 + scenarioPlaneCount * planeBytes) return false;
  start.scenarioPath.assign(reinterpret_cast<const char*>(p + 2), pathLength);
  p += 2 + pathLength;
  if (p[0] > 1) return false;
  start.fileDigestKnown = p[0] == 1;
  start.fileDigest = getLe64(p + 1);
  if (getLe16(p + 9) != scenarioPlaneCount) return false;
  p += 11;
  for (int plane = 0; plane < scenarioPlaneCount; ++plane) decodePlane(p + plane * planeBytes, start.planes[plane]);
  return true;
}

// A step with no cells is refused. So is any cell whose plane, x or y lies outside the planes, so
// every decoded cell points inside them.
bool decodeStep(uint8_t kind, const uint8_t* p, size_t size, JournalStep& step) {
  if (kind < 2 || kind > 4 || size < 4) return false;
  step.kind = kind == 2 ? HistoryEvent::New : kind == 3 ? HistoryEvent::Undo : HistoryEvent::Redo;
  const size_t count = getLe32(p);
  if (count == 0 || size != 4 + count * cellBytes) return false;
  step.cells.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* c = p + 4 + i * cellBytes;
    if (c[0] >= scenarioPlaneCount || c[1] >= planeSide || c[2] >= planeSide) return false;
    step.cells[i] = {c[0], c[1], c[2], getLe16(c + 3), getLe16(c + 5)};
  }
  return true;
}

}  // namespace

uint32_t crc32Of(const uint8_t* bytes, size_t size, uint32_t crc) {
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) crc = crcTable[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

std::vector<uint8_t> encodeJournalStart(const JournalStart& start) {
  // A path longer than the u16 length field can hold is cut to its first 65535 bytes.
  const size_t pathLength = std::min<size_t>(start.scenarioPath.size(), 65535);
  std::vector<uint8_t> payload(2 + pathLength + 1 + 8 + 2 + scenarioPlaneCount * planeBytes);
  uint8_t* p = payload.data();
  putLe16(p, static_cast<uint16_t>(pathLength));
  std::copy(start.scenarioPath.begin(), start.scenarioPath.begin() + static_cast<long>(pathLength), p + 2);
  p += 2 + pathLength;
  p[0] = start.fileDigestKnown ? 1 : 0;
  putLe64(p + 1, start.fileDigest);
  putLe16(p + 9, scenarioPlaneCount);
  p += 11;
  for (int plane = 0; plane < scenarioPlaneCount; ++plane) encodePlane(start.planes[plane], p + plane * planeBytes);
  // The magic comes first, so these bytes start a new journal file.
  std::vector<uint8_t> bytes(magic, magic + sizeof magic);
  const std::vector<uint8_t> first = record(startKind, payload);
  bytes.insert(bytes.end(), first.begin(), first.end());
  return bytes;
}

std::vector<uint8_t> encodeJournalStep(HistoryEvent kind, const std::vector<CellChange>& cells) {
  std::vector<uint8_t> payload(4 + cells.size() * cellBytes);
  putLe32(payload.data(), static_cast<uint32_t>(cells.size()));
  uint8_t* p = payload.data() + 4;
  for (const CellChange& c : cells) {
    p[0] = c.plane;
    p[1] = c.x;
    p[2] = c.y;
    putLe16(p + 3, c.before);
    putLe16(p + 5, c.after);
    p += cellBytes;
  }
  return record(kindByte(kind), payload);
}

JournalContents decodeJournal(const uint8_t* bytes, size_t size) {
  JournalContents contents;
  // Only zero bytes reads as Empty; from here on, anything short of a whole start record leaves
  // the result Unusable.
  if (size == 0) return contents;
  contents.kind = JournalContents::Unusable;
  if (size < sizeof magic || std::memcmp(bytes, magic, sizeof magic) != 0) return contents;
  size_t at = sizeof magic;
  bool started = false;
  while (size - at >= recordOverhead) {
    const size_t length = getLe32(bytes + at);
    // Comparing against the remaining bytes by subtraction cannot overflow. A length above
    // largestPayload is garbage, not a record that is still being written.
    if (length > largestPayload || size - at - recordOverhead < length) break;
    if (crc32Of(bytes + at, 5 + length) != getLe32(bytes + at + 5 + length)) break;
    const uint8_t kind = bytes[at + 4];
    const uint8_t* payload = bytes + at + 5;
    if (!started) {
      if (kind != startKind || !decodeStart(payload, length, contents.start)) break;
      started = true;
      contents.kind = JournalContents::Usable;
      contents.startEndsAt = at + recordOverhead + length;
    } else {
      JournalStep step;
      if (!decodeStep(kind, payload, length, step)) break;
      step.endsAt = at + recordOverhead + length;
      contents.steps.push_back(std::move(step));
    }
    at += recordOverhead + length;
    // Advances only after a record passes every check, so a torn or damaged tail is never counted.
    contents.wholeBytes = at;
  }
  return contents;
}
