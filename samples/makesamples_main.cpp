// makesamples DIR: writes the sample game archive and Scenario file into DIR.
#include <cstdio>
#include <filesystem>
#include <string>

#include "console.h"
#include "sample_data.h"
#include "system_files.h"

static int makeSamples(int argc, char** argv) {
  if (argc != 2) {
    say("Usage: makesamples DIR\n");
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
  for (const auto& file : files) {
    const std::string path = dir + "/" + file.name;
    if (!writeFileBytes(path, file.bytes)) {
      say("Couldn't write file %s\n", path.c_str());
      return finishConsole(1);
    }
    say("Wrote %s (%zu bytes).\n", path.c_str(), file.bytes.size());
  }
  say("A map starts at archive offset %lx.\n", static_cast<unsigned long>(sampleArchiveMapOffset));
  return finishConsole(0);
}

int main(int argc, char** argv) { return withUtf8Arguments(argc, argv, makeSamples); }
