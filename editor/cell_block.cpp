#include "cell_block.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>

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

// Two bytes of text read as one little-endian word: the value of the two
// lower-case hexadecimal digits, or notDigits for anything else. A paste of
// a whole map reads 49,152 such pairs; one look-up each is about half the
// work of a look-up for each digit.
static_assert(std::endian::native == std::endian::little, "digit pairs are read as little-endian words");
constexpr uint16_t notDigits = 0x100;

struct DigitPairs {
  uint16_t value[1 << 16];
  DigitPairs() {
    const auto digit = [](int c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; };
    for (int pair = 0; pair < (1 << 16); ++pair) {
      const int high = digit(pair & 0xFF), low = digit(pair >> 8);
      value[pair] = high < 0 || low < 0 ? notDigits : static_cast<uint16_t>(high << 4 | low);
    }
  }
};

const DigitPairs& digitPairs() {
  static const DigitPairs table;
  return table;
}

// A row of `width` values "hhhh hhhh ..." into `cells`; every fault is
// gathered and judged at the end, so the walk has no branch but its own.
bool readRow(std::string_view line, int width, int plane, uint16_t* cells) {
  if (line.size() != static_cast<size_t>(width) * 5 - 1) return false;
  const unsigned lowLimit = highestLow(plane), highLimit = highestHigh(plane);
  const uint16_t* pairs = digitPairs().value;
  const char* at = line.data();
  unsigned bad = 0;
  const auto value = [&](const char* digits) {
    uint16_t first, second;
    std::memcpy(&first, digits, 2);
    std::memcpy(&second, digits + 2, 2);
    const unsigned high = pairs[first], low = pairs[second];
    bad |= ((high | low) & notDigits) | static_cast<unsigned>(low > lowLimit) | static_cast<unsigned>(high > highLimit);
    return static_cast<uint16_t>(high << 8 | low);
  };
  for (int i = 0; i < width - 1; ++i, at += 5) {
    cells[i] = value(at);
    bad |= static_cast<unsigned>(at[4] != ' ');
  }
  cells[width - 1] = value(at);
  return bad == 0;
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
