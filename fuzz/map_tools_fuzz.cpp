// archswap, plotlift and plotdrop end to end on files written from the
// fuzz input into a scratch folder in memory: each run must give the exit
// code and leave exactly the files that the formats, read straight from the
// bytes, call for, and a refusal must change nothing.
//
// Input: one byte choosing the tool, then the files of its command line in
// order and, for archswap, the text typed on standard input, separated by
// the marker below. A missing part is a missing file (or no input).
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "archswap.h"
#include "fuzz_support.h"
#include "plotdrop.h"
#include "plotlift.h"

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
  const int tool = data[0] % 3;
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
  switch (tool) {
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
  require(same(readFile(second), expectSecond), "second file is not as expected");
  return 0;
}
