#include "last_file.h"

#include <cstdio>

#include "folders.h"
#include "locked_file.h"
#include "system_files.h"

// One line: the path in UTF-8. A path holds no line end on any system the
// suite runs on, so a longer file is damaged and is not trusted.
std::string rememberedFile(const char* key) {
  const std::string folder = configFolder();
  if (folder.empty()) return "";
  FILE* file = openFile(joinPath(folder, key).c_str(), "rb");
  if (!file) return "";
  char text[4096];
  const size_t length = std::fread(text, 1, sizeof text, file);
  (void)std::fclose(file);  // only read
  std::string path(text, length);
  const size_t end = path.find('\n');
  if (end == std::string::npos || end + 1 != path.size()) return "";
  path.resize(end);
  return isAbsolutePath(path) ? path : "";
}

void rememberFile(const char* key, const std::string& path) {
  const std::string folder = configFolder();
  if (folder.empty() || !makeFolders(folder)) return;
  const std::string target = joinPath(folder, key);
  const std::string scratch = target + ".new";
  FILE* file = openFile(scratch.c_str(), "wb");
  if (!file) return;
  const std::string line = path + "\n";
  const bool written = std::fwrite(line.data(), 1, line.size(), file) == line.size();
  if (std::fclose(file) != 0 || !written || !renameOver(scratch.c_str(), target.c_str()))
    (void)removeFile(scratch.c_str());  // nothing remembered: the old line stays
}
