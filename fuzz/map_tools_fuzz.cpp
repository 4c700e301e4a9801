// The command-line tools end to end on files written from the fuzz input
// into a scratch folder in memory: each run must give the exit code and
// leave exactly the files that the formats, read straight from the bytes,
// call for, and a refusal must change nothing. plotshot's picture, when it
// writes one, must be a PNG of the size its input calls for.
//
// Input: one byte choosing the tool, then the files of its command line in
// order and, for archswap, the text typed on standard input (for plotshot
// --offset, the offset given), separated by the marker below. A missing
// part is a missing file (or no input).
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <png.h>

#include "archlist.h"
#include "archswap.h"
#include "fuzz_support.h"
#include "plotdrop.h"
#include "plotlift.h"
#include "plotshot.h"

using namespace fuzz;

namespace {

constexpr std::string_view marker = "#@PART@#";

std::string scratch;  // the folder, made once per process

void removeScratch() {
  // Whatever is missing was never made.
  for (const char* name : {"/first", "/second", "/stdin"}) (void)std::remove((scratch + name).c_str());
  (void)rmdir(scratch.c_str());
}

struct File {
  bool exists = false;
  Bytes bytes;
};

File readFile(const std::string& path) {
  File file;
  FILE* stream = std::fopen(path.c_str(), "rb");
  if (!stream) return file;
  file.exists = true;
  uint8_t chunk[65536];
  for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, stream)) > 0;) file.bytes.insert(file.bytes.end(), chunk, chunk + got);
  closeStream(stream);
  return file;
}

void writeFile(const std::string& path, const File& file) {
  (void)std::remove(path.c_str());  // there may be none
  if (!file.exists) return;
  FILE* stream = std::fopen(path.c_str(), "wb");
  require(stream != nullptr, "scratch file");
  require(file.bytes.empty() || std::fwrite(file.bytes.data(), 1, file.bytes.size(), stream) == file.bytes.size(),
          "scratch write");
  require(std::fclose(stream) == 0, "scratch close");
}

bool same(const File& a, const File& b) { return a.exists == b.exists && a.bytes == b.bytes; }

File withPlane(File file, uint64_t offset, const Bytes& plane) {
  std::memcpy(file.bytes.data() + offset, plane.data(), 8192);
  return file;
}

// The offset of the MAP plane of a Scenario file the tools may use: inside
// the file, clear of the header and the index.
bool mapPlaneOffset(const File& scenario, uint64_t& offset) {
  const Bytes& b = scenario.bytes;
  if (!scenario.exists || b.size() < 6) return false;
  const uint32_t count = le16(b.data());
  if (count == 0 || count >= 0x8000 || b.size() < 6 + 8 * count) return false;
  offset = le32(b.data() + 6);
  return offset >= 6 + 8 * count && offset + 8192 <= b.size();
}

// Where archswap must write for this typed text, or false for a refusal.
bool archswapTarget(const File& archive, const std::string& typed, uint64_t& offset) {
  const Bytes& b = archive.bytes;
  if (b.size() < 6) return false;
  const uint64_t count = le16(b.data()), start = 6 + 12 * count;
  if (b.size() < start) return false;
  const RefScan scan = referenceScan(typed.c_str(), true);
  const uint32_t target = scan.result == RefNumber ? static_cast<uint32_t>(scan.value) : 0;
  int matches = 0;
  uint64_t dataAt = 0, size = 0;
  for (uint64_t i = 0; i < count; ++i) {
    const uint64_t at = start + le32(b.data() + 6 + 12 * i + 4);
    if (static_cast<uint32_t>(at) != target) continue;
    ++matches;
    dataAt = at;
    size = le32(b.data() + 6 + 12 * i + 8);
  }
  if (matches != 1 || size != 8192 || dataAt + 8192 > b.size()) return false;
  offset = dataAt;
  return true;
}

// The archive offsets of the maps of an archive tilescope would page
// through, or false when it would refuse the file.
bool archiveMaps(const File& archive, std::vector<uint32_t>& offsets) {
  offsets.clear();
  const Bytes& b = archive.bytes;
  if (!archive.exists || b.size() < 6) return false;
  const uint64_t count = le16(b.data()), start = 6 + 12 * count;
  if (b.size() < start) return false;
  for (uint64_t i = 0; i < count; ++i) {
    const uint64_t at = start + le32(b.data() + 6 + 12 * i + 4);
    if (le32(b.data() + 6 + 12 * i + 8) == 8192 && at <= 0xFFFFFFFF && at + 8192 <= b.size())
      offsets.push_back(static_cast<uint32_t>(at));
  }
  return !offsets.empty();
}

// A Scenario file fieldplan would open: six entries, every plane inside the
// file, clear of the index and of the others.
bool editorOpens(const File& scenario) {
  const Bytes& b = scenario.bytes;
  if (!scenario.exists || b.size() < 54 || le16(b.data()) != 6) return false;
  uint64_t offsets[6];
  for (int k = 0; k < 6; ++k) {
    offsets[k] = le32(b.data() + 6 + 8 * k);
    if (offsets[k] < 54 || offsets[k] + 8192 > b.size()) return false;
    for (int j = 0; j < k; ++j)
      if (offsets[k] < offsets[j] + 8192 && offsets[j] < offsets[k] + 8192) return false;
  }
  return true;
}

// An offset as plotshot takes it: blanks, an optional 0x, 1 to 8 hex
// digits' worth of value, nothing after.
bool hexOffset(const std::string& text, uint32_t& offset) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  if (text.compare(i, 2, "0x") == 0 || text.compare(i, 2, "0X") == 0) i += 2;
  if (i == text.size()) return false;
  uint64_t value = 0;
  for (; i < text.size(); ++i) {
    if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    value = value * 16 + static_cast<uint64_t>(std::stoi(text.substr(i, 1), nullptr, 16));
    if (value > 0xFFFFFFFF) return false;
  }
  offset = static_cast<uint32_t>(value);
  return true;
}

// The width and height of a PNG file, or false when libpng cannot read it whole.
bool pngSize(const File& file, uint32_t& width, uint32_t& height) {
  if (!file.exists) return false;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.bytes.data(), file.bytes.size())) return false;
  image.format = PNG_FORMAT_RGB;
  Bytes pixels(PNG_IMAGE_SIZE(image));
  const bool read = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
  width = image.width;
  height = image.height;
  return read;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
  std::string pattern = std::string(base) + "/map-tools-fuzz-XXXXXX";
  require(mkdtemp(pattern.data()) != nullptr, "mkdtemp");
  scratch = pattern;
  require(std::atexit(removeScratch) == 0, "atexit");
  cleanUpBeforeFailing = removeScratch;
  // The tools' messages are not checked here; they only cost time.
  require(std::freopen("/dev/null", "w", stdout) != nullptr, "stdout to /dev/null");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int tool = data[0] % 7;
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  File parts[3];
  std::string typed;
  for (size_t from = 0, k = 0; k < 3; ++k) {
    const size_t end = input.find(marker, from);
    const std::string part = input.substr(from, end == std::string::npos ? std::string::npos : end - from);
    if (k == 2) typed = part;
    parts[k] = {true, Bytes(part.begin(), part.end())};
    if (end == std::string::npos) break;
    from = end + marker.size();
  }

  const std::string first = scratch + "/first", second = scratch + "/second", in = scratch + "/stdin";
  writeFile(first, parts[0]);
  writeFile(second, parts[1]);
  writeFile(in, {true, Bytes(typed.begin(), typed.end())});
  require(std::freopen(in.c_str(), "rb", stdin) != nullptr, "stdin");

  char name[] = "tool";
  char* argv[] = {name, const_cast<char*>(first.c_str()), const_cast<char*>(second.c_str()), nullptr};
  File expectFirst = parts[0], expectSecond = parts[1];
  int expectExit = 1;
  int exitCode = -1;
  uint64_t offset = 0;
  // plotshot: the picture's size when it writes one, 0 when it must not.
  uint32_t pictureWidth = 0, pictureHeight = 0;
  std::vector<uint32_t> maps;
  const std::string given = typed.substr(0, typed.find('\0'));  // what an argument can hold
  std::vector<char*> shot = {name};
  switch (tool) {
    case 3:  // archlist ARCHIVE
      exitCode = archlistMain(2, argv);
      if (archiveMaps(parts[0], maps)) expectExit = 0;
      break;
    case 4:  // plotshot INPUT OUTPUT.png: a map file or a Scenario file
      exitCode = plotshotMain(3, argv);
      if (parts[0].exists && (parts[0].bytes.size() == 8192 || editorOpens(parts[0]))) {
        expectExit = 0;
        pictureWidth = pictureHeight = 448;
      }
      break;
    case 5: {  // plotshot --offset HEX ARCHIVE OUTPUT.png
      char option[] = "--offset";
      shot.insert(shot.end(), {option, const_cast<char*>(given.c_str()), argv[1], argv[2], nullptr});
      exitCode = plotshotMain(5, shot.data());
      uint32_t target = 0;
      if (!hexOffset(given, target)) {
        expectExit = 2;
      } else if (archiveMaps(parts[0], maps) && std::find(maps.begin(), maps.end(), target) != maps.end()) {
        expectExit = 0;
        pictureWidth = pictureHeight = 448;
      }
      break;
    }
    case 6: {  // plotshot --all ARCHIVE OUTPUT.png: four maps a row
      char option[] = "--all";
      shot.insert(shot.end(), {option, argv[1], argv[2], nullptr});
      exitCode = plotshotMain(4, shot.data());
      if (archiveMaps(parts[0], maps)) {
        expectExit = 0;
        const uint32_t count = static_cast<uint32_t>(maps.size());
        pictureWidth = 8 + 136 * std::min(count, 4u);
        pictureHeight = 8 + 154 * ((count + 3) / 4);
      }
      break;
    }
    case 0:  // archswap ARCHIVE MAPFILE, the offset on standard input
      exitCode = archswapMain(3, argv);
      if (parts[0].exists && parts[1].exists && parts[1].bytes.size() == 8192 &&
          archswapTarget(parts[0], typed, offset)) {
        expectExit = 0;
        expectFirst = withPlane(parts[0], offset, parts[1].bytes);
      }
      break;
    case 1:  // plotlift SCENARIO MAPFILE
      exitCode = plotliftMain(3, argv);
      if (mapPlaneOffset(parts[0], offset)) {
        expectExit = 0;
        expectSecond = {true, Bytes(parts[0].bytes.begin() + static_cast<long>(offset), parts[0].bytes.begin() + static_cast<long>(offset + 8192))};
      }
      break;
    default:  // plotdrop MAPFILE SCENARIO
      exitCode = plotdropMain(3, argv);
      if (parts[0].exists && parts[0].bytes.size() == 8192 && mapPlaneOffset(parts[1], offset)) {
        expectExit = 0;
        expectSecond = withPlane(parts[1], offset, parts[0].bytes);
      }
      break;
  }
  require(exitCode == expectExit, "exit code");
  require(same(readFile(first), expectFirst), "first file is not as expected");
  if (pictureWidth != 0) {
    uint32_t width = 0, height = 0;
    require(pngSize(readFile(second), width, height), "the picture is no PNG");
    require(width == pictureWidth && height == pictureHeight, "the picture's size");
  } else {
    require(same(readFile(second), expectSecond), "second file is not as expected");
  }
  return 0;
}
