/*
 * Checked helpers over C streams and the platform's openFile, seekFile, tellFile and syncFile:
 * they report failure as false or -1. copyStream and streamDigest rewind to the start before
 * reading, and streamLength puts the position back where it was.
 */
#include "fileio.h"

#include <cerrno>

#include "console.h"
#include "system_files.h"

FILE* openFileOrSayInUse(const char* name, const char* mode) {
  FILE* file = openFile(name, mode);
  if (!file) sayIfInUse(name);
  return file;
}

void sayIfInUse(const char* name) {
  if (errno != EBUSY) return;
  sayError("File %s is in use by another program.\n", name);
  // sayError may change errno, so EBUSY is set again for the caller's own message.
  errno = EBUSY;
}

long long streamLength(FILE* file) {
  const long long here = tellFile(file);
  if (here < 0 || seekFile(file, 0, SEEK_END) != 0) return -1;
  const long long end = tellFile(file);
  // A failed return to the old position also gives -1, even though the length is known.
  if (seekFile(file, here, SEEK_SET) != 0) return -1;
  return end;
}

long long fileLength(const char* name) {
  FILE* file = openFile(name, "rb");
  if (!file) return -1;
  long long length = streamLength(file);
  (void)std::fclose(file);  // read only
  return length;
}

bool flushAndSync(FILE* file) {
  if (std::fflush(file) != 0) return false;
  return syncFile(file);
}

uint16_t getLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

uint32_t getLe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void putLe16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

void putLe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

bool copyStream(FILE* from, FILE* to) {
  if (!from) return false;  // a file that could not be opened again
  // Clears an earlier end-of-file or error mark, so the final ferror reflects only this copy.
  std::clearerr(from);
  if (seekFile(from, 0, SEEK_SET) != 0) return false;
  char chunk[65536];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, from)) > 0)
    if (std::fwrite(chunk, 1, got, to) != got) return false;
  return !std::ferror(from);
}

bool streamDigest(FILE* file, uint64_t& digest) {
  std::clearerr(file);
  if (seekFile(file, 0, SEEK_SET) != 0) return false;
  uint64_t hash = 0xcbf29ce484222325u;
  unsigned char chunk[65536];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
    for (size_t i = 0; i < got; ++i) hash = (hash ^ chunk[i]) * 0x100000001b3u;
  digest = hash;
  return !std::ferror(file);
}
