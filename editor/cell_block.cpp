#include "cell_block.h"

#include <algorithm>
#include <charconv>

#include "cell_panel.h"

namespace {

constexpr std::string_view header = "fieldplan-block 1 ";

// Text up to the next LF (a CR before it dropped); `text` then starts after it.
std::string_view takeLine(std::string_view& text) {
  const size_t end = text.find('\n');
  std::string_view line = text.substr(0, end);
  text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// A side of 1..64 in plain decimal digits.
bool readSide(std::string_view digits, int& side) {
  if (digits.empty() || digits.size() > 2 || digits.front() == '0') return false;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), side);
  return error == std::errc() && end == digits.data() + digits.size() && side >= 1 && side <= maxBlockSide;
}

// The highest low and high byte a plane's cell takes (acceptedValue).
unsigned highestLow(int plane) { return valueLimits[plane]; }
unsigned highestHigh(int plane) { return plane == 0 ? 0xFF : (plane == 3 || plane == 4) ? 4 : 0; }

// The value of each lower-case hexadecimal digit, 16 for every other byte.
struct HexDigits {
  uint8_t value[256];
  constexpr HexDigits() : value() {
    for (uint8_t& v : value) v = 16;
    for (int c = '0'; c <= '9'; ++c) value[c] = static_cast<uint8_t>(c - '0');
    for (int c = 'a'; c <= 'f'; ++c) value[c] = static_cast<uint8_t>(c - 'a' + 10);
  }
};
constexpr HexDigits hexDigits;

// A row of `width` values "hhhh hhhh ..." into `cells`. A paste of a whole
// map reads 24,576 of them, so this is a plain walk over the bytes.
bool readRow(std::string_view line, int width, int plane, uint16_t* cells) {
  if (line.size() != static_cast<size_t>(width) * 5 - 1) return false;
  const unsigned lowLimit = highestLow(plane), highLimit = highestHigh(plane);
  const auto* at = reinterpret_cast<const unsigned char*>(line.data());
  for (int i = 0; i < width; ++i, at += 5) {
    if (i + 1 < width && at[4] != ' ') return false;
    const unsigned d0 = hexDigits.value[at[0]], d1 = hexDigits.value[at[1]], d2 = hexDigits.value[at[2]],
                   d3 = hexDigits.value[at[3]];
    if ((d0 | d1 | d2 | d3) > 15) return false;
    const auto value = static_cast<uint16_t>(d0 << 12 | d1 << 8 | d2 << 4 | d3);
    if ((value & 0xFFu) > lowLimit || (value >> 8) > highLimit) return false;
    cells[i] = value;
  }
  return true;
}

}  // namespace

bool acceptedValue(int plane, uint16_t value) {
  return (value & 0xFFu) <= highestLow(plane) && (value >> 8) <= highestHigh(plane);
}

CellBlock copyBlock(const Planes& planes, const CellRect& area) {
  CellBlock block{area.width(), area.height(), {}};
  block.cells.reserve(static_cast<size_t>(blockPlaneCount) * block.width * block.height);
  for (int p = 0; p < blockPlaneCount; ++p)
    for (int y = area.top; y <= area.bottom; ++y)
      for (int x = area.left; x <= area.right; ++x) block.cells.push_back(planes[p][x][y]);
  return block;
}

std::string blockText(const CellBlock& block) {
  static const char digits[] = "0123456789abcdef";
  std::string text = std::string(header) + std::to_string(block.width) + ' ' + std::to_string(block.height) + '\n';
  text.reserve(text.size() + block.cells.size() * 5);
  for (size_t row = 0; row < static_cast<size_t>(blockPlaneCount) * block.height; ++row) {
    for (int x = 0; x < block.width; ++x) {
      const uint16_t v = block.cells[row * block.width + x];
      if (x > 0) text += ' ';
      for (int shift = 12; shift >= 0; shift -= 4) text += digits[(v >> shift) & 0xF];
    }
    text += '\n';
  }
  return text;
}

std::optional<CellBlock> parseBlock(std::string_view text) {
  std::string_view first = takeLine(text);
  if (!first.starts_with(header)) return std::nullopt;
  first.remove_prefix(header.size());
  const size_t space = first.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  CellBlock block;
  if (!readSide(first.substr(0, space), block.width) || !readSide(first.substr(space + 1), block.height))
    return std::nullopt;
  block.cells.resize(static_cast<size_t>(blockPlaneCount) * block.width * block.height);
  uint16_t* row = block.cells.data();
  for (int p = 0; p < blockPlaneCount; ++p)
    for (int y = 0; y < block.height; ++y, row += block.width) {
      // The text ending here is a row short, even if its last line is empty.
      if (text.empty() || !readRow(takeLine(text), block.width, p, row)) return std::nullopt;
    }
  if (!text.empty()) return std::nullopt;  // lines after the last row
  return block;
}

CellRect pastedPart(const CellBlock& block, MapCell at) {
  return {std::max(0, -at.x), std::max(0, -at.y), std::min(block.width, planeSide - at.x) - 1,
          std::min(block.height, planeSide - at.y) - 1};
}
