#include "plotshot.h"

#include <strings.h>
#include <sys/stat.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "archive_maps.h"
#include "console.h"
#include "fileio.h"
#include "graphics.h"
#include "map_pictures.h"
#include "png_file.h"
#include "scenario.h"
#include "scenario_file.h"
#include "tool_support.h"

namespace {

struct ShotRequest {
  const char* input = nullptr;
  const char* output = nullptr;
  int scale = 1;
  int plane = -1;  // --plane, when given
  bool all = false;
  bool offsetGiven = false;
  uint32_t offset = 0;
};

// The planes by the names the editor's buttons give them, in index order.
constexpr const char* planeNames[scenarioPlaneCount] = {"map", "overlay", "terrain", "structures", "units", "smudge"};

int planeNamed(const char* name) {
  for (int plane = 0; plane < scenarioPlaneCount; ++plane)
    if (strcasecmp(name, planeNames[plane]) == 0) return plane;
  return -1;
}

// A whole factor, 1 to 8, in decimal digits and nothing else.
bool parseScale(const char* text, int& scale) {
  if (std::strlen(text) != 1 || text[0] < '1' || text[0] > '0' + maxPictureScale) return false;
  scale = text[0] - '0';
  return true;
}

// An archive offset as archlist and tilescope show it and archswap takes it
// (1a2b6, 0x1A2B6), with nothing after it; it must fit in 32 bits.
bool parseHexOffset(const char* text, uint32_t& offset) {
  while (std::isspace(static_cast<unsigned char>(*text))) ++text;
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text += 2;
  uint64_t value = 0;
  int digits = 0;
  for (; std::isxdigit(static_cast<unsigned char>(*text)); ++text, ++digits) {
    const int c = std::tolower(static_cast<unsigned char>(*text));
    value = value * 16 + static_cast<uint64_t>(c <= '9' ? c - '0' : c - 'a' + 10);
    if (value > 0xFFFFFFFFu) return false;
  }
  if (digits == 0 || *text != '\0') return false;
  offset = static_cast<uint32_t>(value);
  return true;
}

int usage() {
  say("Usage: plotshot [--scale N] [--plane NAME | --offset HEX | --all] INPUT OUTPUT.png\n");
  return exitUsage;
}

// Returns 0, or the exit code of a usage error (already printed).
int readCommandLine(int argc, char** argv, ShotRequest& request) {
  std::vector<const char*> names;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const char* word = argv[i];
    const bool hasValue = i + 1 < argc;
    if (optionsEnded || word[0] != '-' || word[1] == '\0') {
      names.push_back(word);
    } else if (std::strcmp(word, "--") == 0) {
      optionsEnded = true;
    } else if (std::strcmp(word, "--all") == 0) {
      request.all = true;
    } else if (std::strcmp(word, "--scale") == 0) {
      if (!hasValue || !parseScale(argv[++i], request.scale)) return usage();
    } else if (std::strcmp(word, "--plane") == 0) {
      if (!hasValue || (request.plane = planeNamed(argv[++i])) < 0) return usage();
    } else if (std::strcmp(word, "--offset") == 0) {
      if (!hasValue || !parseHexOffset(argv[++i], request.offset)) return usage();
      request.offsetGiven = true;
    } else {
      return usage();
    }
  }
  // One kind of input: a plane of a scenario, one map of an archive, or all.
  const int kinds = (request.plane >= 0) + request.all + request.offsetGiven;
  if (names.size() != 2 || kinds > 1) return usage();
  request.input = names[0];
  request.output = names[1];
  return 0;
}

bool sameFile(const char* a, const char* b) {
  struct stat statusA {}, statusB {};
  return stat(a, &statusA) == 0 && stat(b, &statusB) == 0 && statusA.st_dev == statusB.st_dev &&
         statusA.st_ino == statusB.st_ino;
}

// Reads the input as its options and its length say and makes its picture;
// prints why and returns the exit code when the input is refused.
int pictureOf(const ShotRequest& request, FILE* input, Plane& cells, Planes& planes, ArchiveMaps& archive,
              IndexedPicture& picture) {
  const char* name = request.input;
  if (request.all || request.offsetGiven) {
    if (!readArchiveMaps(input, name, archive)) return exitFailure;
    if (request.all) {
      picture = contactSheet(input, archive);
      return 0;
    }
    for (uint32_t record : archive.mapRecords) {
      if (archiveOffset(archive.header, archive.index[record]) != request.offset) continue;
      if (std::fseek(input, static_cast<long>(request.offset), SEEK_SET) != 0 || !readPlane(input, cells)) {
        say("Can't read file %s.\n", name);
        return exitFailure;
      }
      picture = mapViewPicture(cells);
      return 0;
    }
    say("No map of %s starts at offset 0x%lx.\n", name, static_cast<unsigned long>(request.offset));
    return exitFailure;
  }

  const long long length = streamLength(input);
  if (length == planeBytes) {
    if (request.plane > 0) {
      say("File %s is a map file: it has no %s plane.\n", name, planeNames[request.plane]);
      return exitUsage;
    }
    if (std::fseek(input, 0, SEEK_SET) != 0 || !readPlane(input, cells)) {
      say("Can't read file %s.\n", name);
      return exitFailure;
    }
    picture = mapViewPicture(cells);
    return 0;
  }
  // Anything else must be a scenario the editor would open.
  ScenarioHeader header;
  std::vector<IndexEntry> index;
  ScenarioCheck check = readScenarioIndex(input, header, index, scenarioPlaneCount, scenarioPlaneCount);
  if (check == ScenarioOk && !loadPlanes(input, index.data(), planes)) check = ScenarioReadError;
  if (check != ScenarioOk) {
    say(scenarioRefusal(check), name);
    return exitFailure;
  }
  picture = scenarioViewPicture(planes, request.plane < 0 ? 0 : request.plane);
  return 0;
}

}  // namespace

static int runPlotshot(int argc, char** argv) {
  ShotRequest request;
  if (const int code = readCommandLine(argc, argv, request)) return code;

  FileHandle input(std::fopen(request.input, "rb"));
  if (!input) {
    say("Can't open file %s.\n", request.input);
    return exitFailure;
  }
  if (sameFile(request.input, request.output)) {
    say("The picture would be written over its input %s.\n", request.input);
    return exitFailure;
  }
  static Plane cells;
  static Planes planes;
  ArchiveMaps archive;
  IndexedPicture picture;
  if (const int code = pictureOf(request, input.get(), cells, planes, archive, picture)) return code;

  // Nothing is created before the input has been found sound; a picture
  // whose write fails leaves no file, or the old one, behind.
  std::string error;
  const WholeWrite result = writeWholeFile(
      request.output, [&](FILE* file) { return writePng(file, picture, request.scale, error); });
  restoreTextMode();
  switch (result) {
    case WholeFileWritten:
      return exitSuccess;
    case FileNotCreated:
      say("Couldn't create file %s.\n", request.output);
      return exitFailure;
    case FileNotWritten:
      break;
  }
  if (error.empty())
    say("Couldn't write file %s.\n", request.output);
  else
    say("Couldn't write file %s: %s.\n", request.output, error.c_str());
  return exitFailure;
}

int plotshotMain(int argc, char** argv) { return finishConsole(runPlotshot(argc, argv)); }
