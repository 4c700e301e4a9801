// The block text a paste reads from the clipboard, which any program may
// have put there: parseBlock against a plain reading of the format, line by
// line and digit by digit, and an accepted block written back and read
// again unchanged.
#include <string>
#include <string_view>
#include <vector>

#include "cell_block.h"
#include "fuzz_support.h"

using namespace fuzz;

namespace {

// The text's lines: each up to an LF, one CR before it dropped; a last line
// without an LF counts, an LF at the very end starts none.
std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
  }
  return lines;
}

// 1..64 in decimal digits, no leading zero.
int sideOf(std::string_view digits) {
  if (digits.empty() || digits.size() > 2 || digits[0] == '0') return 0;
  int side = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return 0;
    side = side * 10 + (c - '0');
  }
  return side <= 64 ? side : 0;
}

int digitOf(char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; }

// The block the text holds, or false.
bool plainReading(std::string_view text, CellBlock& block) {
  const std::vector<std::string_view> lines = linesOf(text);
  constexpr std::string_view header = "fieldplan-block 1 ";
  if (lines.empty() || !lines[0].starts_with(header)) return false;
  const std::string_view sides = lines[0].substr(header.size());
  const size_t space = sides.find(' ');
  if (space == std::string_view::npos) return false;
  block.width = sideOf(sides.substr(0, space));
  block.height = sideOf(sides.substr(space + 1));
  if (block.width == 0 || block.height == 0) return false;
  if (lines.size() != 1 + static_cast<size_t>(blockPlaneCount) * block.height) return false;
  block.cells.clear();
  for (size_t row = 0; row + 1 < lines.size(); ++row) {
    const std::string_view line = lines[row + 1];
    const int plane = static_cast<int>(row) / block.height;
    if (line.size() != static_cast<size_t>(block.width) * 5 - 1) return false;
    for (int x = 0; x < block.width; ++x) {
      if (x > 0 && line[static_cast<size_t>(x) * 5 - 1] != ' ') return false;
      unsigned value = 0;
      for (int k = 0; k < 4; ++k) {
        const int digit = digitOf(line[static_cast<size_t>(x) * 5 + k]);
        if (digit < 0) return false;
        value = value << 4 | static_cast<unsigned>(digit);
      }
      if (!acceptedValue(plane, static_cast<uint16_t>(value))) return false;
      block.cells.push_back(static_cast<uint16_t>(value));
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<CellBlock> parsed = parseBlock(text);
  CellBlock expected;
  const bool valid = plainReading(text, expected);
  require(parsed.has_value() == valid, "parseBlock accepts exactly the texts the format allows");
  if (!parsed) return 0;
  require(parsed->width == expected.width && parsed->height == expected.height && parsed->cells == expected.cells,
          "parseBlock reads the cells the text holds");
  const std::optional<CellBlock> again = parseBlock(blockText(*parsed));
  require(again && again->cells == parsed->cells, "a block written as text reads back unchanged");
  return 0;
}
