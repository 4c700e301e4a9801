// makesamples DIR: writes the sample game archive and Scenario file into DIR.
// makesamples --new FILE: writes a new Scenario file with every plane empty.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "console.h"
#include "sample_data.h"
#include "system_files.h"

static bool write(const std::string& path, const Bytes& bytes) {
  if (!writeFileBytes(path, bytes)) {
    say("Couldn't write file %s\n", path.c_str());
    return false;
  }
  say("Wrote %s (%zu bytes).\n", path.c_str(), bytes.size());
  return true;
}

static int makeSamples(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--new") == 0) return finishConsole(write(argv[2], newScenario()) ? 0 : 1);
  if (argc != 2) {
    say("Usage: makesamples DIR\n       makesamples --new FILE\n");
    return finishConsole(2);
  }
  std::error_code ignored;  // a directory that cannot be made shows as a failed write
  // The name is UTF-8: a path made from it as such, not in the local code page.
  std::filesystem::create_directories(std::u8string(reinterpret_cast<const char8_t*>(argv[1])), ignored);
  const std::string dir = argv[1];
  const struct {
    const char* name;
    Bytes bytes;
  } files[] = {{"general.mix", sampleArchive()}, {"scen.dat", sampleScenario()}};
  for (const auto& file : files)
    if (!write(dir + "/" + file.name, file.bytes)) return finishConsole(1);
  say("A map starts at archive offset %lx.\n", static_cast<unsigned long>(sampleArchiveMapOffset));
  return finishConsole(0);
}

int main(int argc, char** argv) { return withUtf8Arguments(argc, argv, makeSamples); }
