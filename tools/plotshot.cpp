#include "plotshot.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "archive_maps.h"
#include "command_line.h"
#include "console.h"
#include "fileio.h"
#include "graphics.h"
#include "map_pictures.h"
#include "png_file.h"
#include "scenario.h"
#include "scenario_refusal.h"
#include "system_files.h"
#include "tool_help.h"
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

// Returns 0, or the exit code of a usage error (already printed).
int readRequest(CommandLine& line, ShotRequest& request) {
  if (line.argc() != 3) return refuseUsage(plotshotHelp);
  request.input = line.argv()[1];
  request.output = line.argv()[2];
  request.all = line.has("--all");
  if (const char* scale = line.value("--scale"); scale && !parseScale(scale, request.scale))
    return refuseUsage(plotshotHelp);
  if (const char* plane = line.value("--plane"); plane && (request.plane = planeNamed(plane)) < 0)
    return refuseUsage(plotshotHelp);
  if (const char* offset = line.value("--offset")) {
    if (!parseHexOffset(offset, request.offset)) return refuseUsage(plotshotHelp);
    request.offsetGiven = true;
  }
  // One kind of input: a plane of a scenario, one map of an archive, or all.
  if ((request.plane >= 0) + request.all + request.offsetGiven > 1) return refuseUsage(plotshotHelp);
  return 0;
}

// Reads the input as its options and its length say and makes its picture
// (a contact sheet's pictures are made as they are written); prints why and
// returns the exit code when the input is refused.
int pictureOf(const ShotRequest& request, FILE* input, Plane& cells, Planes& planes, ArchiveMaps& archive,
              IndexedPicture& picture) {
  const char* name = request.input;
  if (request.all || request.offsetGiven) {
    if (!readArchiveMaps(input, name, archive)) return exitFailure;
    if (request.all) return 0;
    for (uint32_t record : archive.mapRecords) {
      if (archiveOffset(archive.header, archive.index[record]) != request.offset) continue;
      if (seekFile(input, request.offset, SEEK_SET) != 0 || !readPlane(input, cells)) {
        sayError("Can't read file %s.\n", name);
        return exitFailure;
      }
      picture = mapViewPicture(cells);
      return 0;
    }
    sayError("No map of %s starts at offset 0x%lx.\n", name, static_cast<unsigned long>(request.offset));
    return exitFailure;
  }

  const long long length = streamLength(input);
  if (length == planeBytes) {
    if (request.plane > 0) {
      sayError("File %s is a map file: it has no %s plane.\n", name, planeNames[request.plane]);
      return exitUsage;
    }
    if (seekFile(input, 0, SEEK_SET) != 0 || !readPlane(input, cells)) {
      sayError("Can't read file %s.\n", name);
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
    sayError(scenarioRefusal(check, StartUpWording), name);
    return exitFailure;
  }
  picture = scenarioViewPicture(planes, request.plane < 0 ? 0 : request.plane);
  return 0;
}

// The pictures a contact sheet of `maps` maps goes to: the name given when
// one picture holds them all, else that name numbered from 1 before its
// ".png" (sheet-1.png, sheet-2.png, ...), the numbers padded to one width so
// that the names sort in order.
std::vector<std::string> sheetNames(const std::string& output, int maps, int perSheet) {
  const int pictures = (maps + perSheet - 1) / perSheet;
  if (pictures <= 1) return {output};
  const size_t dot = output.size() >= 4 && strcasecmp(output.c_str() + output.size() - 4, ".png") == 0
                         ? output.size() - 4
                         : output.size();
  const int width = static_cast<int>(std::to_string(pictures).size());
  std::vector<std::string> names;
  for (int number = 1; number <= pictures; ++number)
    names.push_back(output.substr(0, dot) + formatted("-%0*d", width, number) + output.substr(dot));
  return names;
}

// Writes one picture; prints why and returns false when it could not.
bool writePicture(const char* output, const IndexedPicture& picture, int scale) {
  std::string error;
  switch (writeWholeFile(output, [&](FILE* file) { return writePng(file, picture, scale, error); })) {
    case WholeFileWritten:
      return true;
    case FileNotCreated:
      sayError("Couldn't create file %s.\n", output);
      return false;
    case FileNotWritten:
      break;
  }
  if (error.empty())
    sayError("Couldn't write file %s.\n", output);
  else
    sayError("Couldn't write file %s: %s.\n", output, error.c_str());
  return false;
}

}  // namespace

static int runPlotshot(CommandLine& line) {
  ShotRequest request;
  if (const int code = readRequest(line, request)) return code;

  FileHandle input(openFileOrSayInUse(request.input, "rb"));
  if (!input) {
    sayError("Can't open file %s.\n", request.input);
    return exitFailure;
  }
  if (isFileAt(input.get(), request.output)) {
    sayError("The picture would be written over its input %s.\n", request.input);
    return exitFailure;
  }
  static Plane cells;
  static Planes planes;
  ArchiveMaps archive;
  IndexedPicture picture;
  if (const int code = pictureOf(request, input.get(), cells, planes, archive, picture)) return code;

  std::vector<std::string> outputs{request.output};
  const int mapCount = static_cast<int>(archive.mapRecords.size());
  const int perSheet = mapsPerSheet(request.scale);
  if (request.all) outputs = sheetNames(request.output, mapCount, perSheet);
  for (const std::string& output : outputs) {
    if (isFileAt(input.get(), output.c_str())) {
      sayError("The picture would be written over its input %s.\n", request.input);
      return exitFailure;
    }
  }

  // Nothing is created before the input has been found sound; a picture
  // whose write fails leaves no file, or the old one, behind.
  bool written = true;
  for (size_t number = 0; number < outputs.size() && written; ++number) {
    if (request.all) {
      const int first = static_cast<int>(number) * perSheet;
      picture = contactSheet(input.get(), archive, first, std::min(perSheet, mapCount - first));
    }
    written = writePicture(outputs[number].c_str(), picture, request.scale);
  }
  restoreTextMode();
  return written ? exitSuccess : exitFailure;
}

int plotshotMain(int argc, char** argv) {
  // A program of the suite's own: its refusals go where a shell expects them.
  sendErrorsToStandardError();
  CommandLine line = readCommandLine(argc, argv, plotshotHelp);
  return finishConsole(line.ended() ? line.exitCode : runPlotshot(line));
}
