// make_seeds DIR: writes small seed corpora, made by our own code, into
// DIR/<target>/: valid files and a few broken on purpose (cut short, counts
// 0 or huge, offsets at the header or past the end, overlapping entries).
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "archive.h"
#include "fileio.h"
#include "sample_data.h"

namespace {

// The DIR from the command line, set by main before any seed is written; each target's corpus goes
// into a folder under it.
std::string root;
// Set by seed when a write fails; the remaining seeds are still written, and main returns 1 at the
// end.
bool failed = false;

// Errors from making the folder are ignored; if it is missing, the write below fails, which is
// reported and recorded in failed.
void seed(const std::string& target, const std::string& name, const Bytes& bytes) {
  const std::string dir = root + "/" + target;
  std::error_code ignored;
  std::filesystem::create_directories(dir, ignored);
  if (!writeFileBytes(dir + "/" + name, bytes)) {
    std::printf("Couldn't write seed %s/%s\n", dir.c_str(), name.c_str());
    failed = true;
  }
}

// Takes the string's bytes without a terminating NUL; a seed keeps a NUL byte only when its string
// is built with an explicit length.
Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes sampleMap(int variant) {
  Plane cells;
  drawSampleMap(variant, cells);
  return planeBytesOf(cells);
}

// The MAP plane at entry 0 and nothing else.
Bytes oneEntryScenario() {
  // Layout: a 16-bit count of 1, the file's length at byte 2, then one 8-byte index entry (offset
  // 14 at byte 6, size planeBytes at byte 10), with the map right after the 14-byte head.
  Bytes bytes(14 + planeBytes, 0);
  putLe16(bytes.data(), 1);
  putLe32(bytes.data() + 2, static_cast<uint32_t>(bytes.size()));
  putLe32(bytes.data() + 6, 14);
  putLe32(bytes.data() + 10, planeBytes);
  const Bytes map = sampleMap(1);
  std::copy(map.begin(), map.end(), bytes.begin() + 14);
  return bytes;
}

// Index entry k's offset field is at 6 + 8k, so 6 + 8 * 5 is the sixth entry's; 54 is where a
// six-entry index ends, and 0x8000 is negative when the count is read as a signed 16-bit number.
void scenarioSeeds(const std::string& target) {
  Planes empty;
  clearPlanes(empty);
  const Bytes sample = sampleScenario();
  seed(target, "sample", sample);
  seed(target, "empty-scenario", buildScenario(empty));
  seed(target, "one-entry", oneEntryScenario());
  seed(target, "cut-in-header", cut(sample, 3));
  seed(target, "cut-in-index", cut(sample, 30));
  seed(target, "cut-in-last-plane", cut(sample, sample.size() - 1));
  seed(target, "count-0", with16(sample, 0, 0));
  seed(target, "count-5", with16(sample, 0, 5));
  seed(target, "count-7", with16(sample, 0, 7));
  seed(target, "count-huge", with16(sample, 0, 0x7FFF));
  seed(target, "count-negative", with16(sample, 0, 0x8000));
  seed(target, "map-at-header", with32(sample, 6, 0));
  seed(target, "plane-past-end", with32(sample, 6 + 8 * 5, static_cast<uint32_t>(sample.size() - 100)));
  seed(target, "plane-far-past-end", with32(sample, 6, 0xFFFFFF00u));
  seed(target, "planes-overlap", with32(sample, 6 + 8, 56));
  seed(target, "planes-shared", with32(sample, 6 + 8 * 3, 54));
}

// Archive index entries are 12 bytes from byte 6, so a single entry's offset field is at 10 and
// its size at 14; cut at 6 + 12 * 3 + 5 stops five bytes into the fourth entry.
void archiveSeeds(const std::string& target) {
  const Bytes sample = sampleArchive();
  seed(target, "sample", sample);
  const Bytes single = buildArchive({{1, sampleMap(0)}});
  seed(target, "one-map", single);
  seed(target, "two-maps-overlapping", buildArchive({{1, sampleMap(0)}, {2, sampleMap(1), 2}}));
  seed(target, "cut-in-header", cut(single, 4));
  seed(target, "cut-in-index", cut(sample, 6 + 12 * 3 + 5));
  seed(target, "cut-in-map", cut(single, single.size() - 1));
  seed(target, "count-0", with16(single, 0, 0));
  seed(target, "count-huge", with16(single, 0, 0xFFFF));
  // dataOffset wraps the archive offset round to 0, the header.
  seed(target, "offset-at-header", with32(single, 10, 0u - 18u));
  seed(target, "offset-past-end", with32(single, 10, 0x7FFFFFF0u));
  // One byte more than the 8192 that map_tools_fuzz requires of a map entry.
  seed(target, "size-8193", with32(single, 14, 8193));
}

// Map cells are two little-endian bytes, so an odd length such as 8191 leaves the last cell with
// one byte, which map_file_fuzz expects readPlane to leave untouched.
void mapFileSeeds(const std::string& target) {
  const Bytes map = sampleMap(2);
  seed(target, "map", map);
  seed(target, "empty-map", Bytes(planeBytes, 0));
  seed(target, "cut-odd", cut(map, 8191));
  seed(target, "cut-half", cut(map, 4096));
  seed(target, "one-byte", cut(map, 1));
  Bytes longer = map;
  longer.push_back(0x42);
  seed(target, "one-byte-more", longer);
}

// Shared by both number targets: blanks, 0x with and without digits, signs alone or apart from
// digits, magnitudes past 32 bits and past int, several numbers on one line, and empty lines.
const char* const typedNumbers[] = {
    "1a2b6\n", "0x1A2B6\n", "  \t1a2b6 rest\n", "-ff\n", "+0xg\n", "0x\n", "-\n", "- 5\n",
    "123456789abcdef0123\n", "-100000000\n", "2147483648\n", "-2147483649\n", "007 8 9\n", "\n\n 42\n",
};

void hexOffsetSeeds(const std::string& target) {
  int k = 0;
  for (const char* typed : typedNumbers) seed(target, "typed-" + std::to_string(k++), text(typed));
  seed(target, "nothing", {});
}

// Two bytes choosing hexadecimal or decimal and when a line is dropped,
// then the keys.
void lineInputSeeds(const std::string& target) {
  int k = 0;
  // 0xAA sets bits 1, 3, 5 and 7, so scans 1, 3, 5 and 7 (and every eighth after) are hexadecimal;
  // 0x0F drops the line after scans 0 to 3.
  for (const char* typed : typedNumbers) seed(target, "typed-" + std::to_string(k++), text(std::string("\xAA\x0F") + typed));
  // "\x1b" and "6" are separate literals, since "\x1b6" would read the 6 as another hex digit; Esc
  // abandons the typed 77.
  seed(target, "backspace-and-esc", text(std::string("\x00\x00", 2) + "19\b2\n77\x1b" "6\n"));
  // A NUL key closes the window in line_input_fuzz, so the 4 after it is never scanned.
  seed(target, "closed", text(std::string("\xFF\x00", 2) + "3" + std::string(1, '\0') + "4\n"));
  // Fifty digits pass the editor's limit of 40 characters; 0x55 makes the even-numbered scans
  // hexadecimal.
  seed(target, "long-line", text(std::string("\x55\x00", 2) + std::string(50, '7') + "\n1 2 3\n"));
}

// The first byte picks the tool as map_tools_fuzz numbers them, and the marker must match the one
// it splits on.
void mapToolsSeeds(const std::string& target) {
  const std::string marker = "#@PART@#";
  const auto join = [&](char tool, const std::vector<Bytes>& parts) {
    Bytes out{static_cast<uint8_t>(tool)};
    for (size_t i = 0; i < parts.size(); ++i) {
      if (i) out.insert(out.end(), marker.begin(), marker.end());
      out.insert(out.end(), parts[i].begin(), parts[i].end());
    }
    return out;
  };
  const Bytes map = sampleMap(3);
  const Bytes archive = buildArchive({{1, sampleMap(0)}, {2, Bytes(100, 7)}, {3, sampleMap(1)}, {4, {}, -1, -1, 2}});
  const Bytes scenario = oneEntryScenario();
  // Archive offsets: the map 0x36, 100 bytes at 0x2036, a map at 0x209a
  // that two records share.
  seed(target, "archswap-replace", join(0, {archive, map, text("36\n")}));
  seed(target, "archswap-0x", join(0, {archive, map, text("0X36")}));
  seed(target, "archswap-shared-offset", join(0, {archive, map, text("209a\n")}));
  seed(target, "archswap-not-a-map", join(0, {archive, map, text("2036\n")}));
  seed(target, "archswap-short-map", join(0, {archive, cut(map, 8000), text("36\n")}));
  seed(target, "archswap-no-map-file", join(0, {archive}));
  seed(target, "plotlift", join(1, {scenario}));
  seed(target, "plotlift-over-map", join(1, {scenario, map}));
  seed(target, "plotlift-cut", join(1, {cut(scenario, 8000), map}));
  seed(target, "plotdrop", join(2, {map, scenario}));
  seed(target, "plotdrop-count-0", join(2, {map, with16(scenario, 0, 0)}));
  // Offset 15 leaves the one-entry scenario's plane one byte past the end: 15 + 8192 = 8207
  // against a file of 14 + 8192 = 8206.
  seed(target, "plotdrop-past-end", join(2, {map, with32(scenario, 6, 15)}));
  seed(target, "archlist", join(3, {archive}));
  seed(target, "archlist-cut", join(3, {cut(archive, 20)}));
  seed(target, "plotshot-map", join(4, {map}));
  seed(target, "plotshot-scenario", join(4, {sampleScenario(), map}));
  // The empty middle part still makes an empty output file.
  seed(target, "plotshot-offset", join(5, {archive, {}, text("209a")}));
  seed(target, "plotshot-offset-not-a-map", join(5, {archive, map, text("0x2036")}));
  seed(target, "plotshot-all", join(6, {archive}));
}

// Clipboard texts: blocks of each size class, CR LF, the last line end
// missing, and values at each plane's limits and past them.
void blockTextSeeds(const std::string& target) {
  // A 2-by-1 block: six planes of one row each, two 4-digit hexadecimal cells per row.
  const std::string small =
      "fieldplan-block 1 2 1\n00ff 1a40\n0000 001c\n0020 0001\n013d 0400\n0116 0000\n000f 0000\n";
  seed(target, "small", text(small));
  std::string crlf;
  for (const char c : small) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  seed(target, "small-crlf", text(crlf));
  seed(target, "small-no-last-lf", text(small.substr(0, small.size() - 1)));
  // Differs from small only in the second plane's 001c, now 001d.
  seed(target, "small-past-limit", text("fieldplan-block 1 2 1\n00ff 1a40\n0000 001d\n0020 0001\n013d 0400\n0116 0000\n000f 0000\n"));
  std::string odd = "fieldplan-block 1 3 2\n";
  // Twelve rows are six planes of height 2; the last digit differs per row, so no two rows are
  // alike.
  for (int row = 0; row < 12; ++row) odd += "0000 0001 000" + std::string(1, "0123456789ab"[row]) + "\n";
  seed(target, "three-by-two", text(odd));
  std::string whole = "fieldplan-block 1 64 64\n";
  for (int row = 0; row < 6 * 64; ++row)
    for (int x = 0; x < 64; ++x) whole += std::string(x ? " " : "") + (row < 64 ? "00ff" : "0001") + (x == 63 ? "\n" : "");
  seed(target, "whole-map", text(whole));
}

}  // namespace

// Takes exactly one argument; exit 2 is a usage error, 1 means some seed could not be written.
int main(int argc, char** argv) {
  if (argc != 2) {
    (void)std::fputs("Usage: make_seeds DIR\n", stdout);
    return 2;
  }
  root = argv[1];
  // Each folder name must match the fuzz target that reads the corpus.
  scenarioSeeds("scenario_reader_fuzz");
  archiveSeeds("archive_reader_fuzz");
  mapFileSeeds("map_file_fuzz");
  hexOffsetSeeds("hex_offset_fuzz");
  lineInputSeeds("line_input_fuzz");
  mapToolsSeeds("map_tools_fuzz");
  blockTextSeeds("block_text_fuzz");
  return failed ? 1 : 0;
}
