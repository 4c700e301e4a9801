// What the fuzz targets share: streams over the fuzz input, a failure that
// libFuzzer reports as a crash, the file formats' numbers read straight from
// the bytes, and scanf itself as the reference for typed numbers.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace fuzz {

using Bytes = std::vector<uint8_t>;

// Called before a failed check aborts, when libFuzzer's exit handlers no
// longer run: a target that leaves files behind removes them here.
inline void (*cleanUpBeforeFailing)() = nullptr;

[[noreturn]] inline void fail(const char* what) {
  (void)std::fprintf(stderr, "fuzz check failed: %s\n", what);  // aborting either way
  if (cleanUpBeforeFailing) cleanUpBeforeFailing();
  std::abort();
}

inline void require(bool condition, const char* what) {
  if (!condition) fail(what);
}

inline void closeStream(FILE* file) { require(std::fclose(file) == 0, "fclose"); }

// The formats' little-endian numbers, read without the library under test.
inline uint32_t le16(const uint8_t* p) { return p[0] | p[1] << 8; }
inline uint32_t le32(const uint8_t* p) { return le16(p) | le16(p + 2) << 16; }

// A read-only stream over the input itself. fmemopen wants a buffer even for
// no bytes.
inline FILE* readStream(const uint8_t* data, size_t size) {
  static uint8_t none = 0;
  FILE* file = fmemopen(size ? const_cast<uint8_t*>(data) : &none, size, "rb");
  require(file != nullptr, "fmemopen");
  return file;
}

// A memory file with a real descriptor holding `bytes`, positioned at 0:
// what the writers need, since they fsync (fmemopen has no descriptor), and
// without the cost of a disk.
inline FILE* memoryFile(const uint8_t* data, size_t size) {
  const int fd = memfd_create("fuzz", MFD_CLOEXEC);
  require(fd >= 0, "memfd_create");
  FILE* file = fdopen(fd, "w+b");
  require(file != nullptr, "fdopen");
  if (size) require(std::fwrite(data, 1, size, file) == size, "memory file write");
  std::rewind(file);
  return file;
}

inline Bytes contents(FILE* file) {
  require(std::fflush(file) == 0 && std::fseek(file, 0, SEEK_END) == 0, "seek to end");
  Bytes bytes(static_cast<size_t>(std::ftell(file)));
  std::rewind(file);
  require(std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size(), "read back");
  return bytes;
}

enum RefResult { RefNumber, RefNotANumber, RefNothing };

// What scanf's "%x" or "%d" makes of `text` (a C string), within the
// saturation rules of lineinput.cpp and archswap.cpp: a hexadecimal
// magnitude beyond 32 bits is 0xFFFFFFFF before a '-' negates it; a decimal
// beyond int is INT_MAX or INT_MIN (plain scanf wraps both through long).
struct RefScan {
  RefResult result = RefNothing;
  int64_t value = 0;        // hex: the 32-bit result; decimal: the int
  size_t consumed = 0;      // characters of `text` scanf took
  // A "0x" that no hexadecimal digit follows: scanf has taken the x, which
  // it cannot put back with the 0; the kit's line keeps it.
  bool bareZeroX = false;
};

inline RefScan referenceScan(const char* text, bool hex) {
  RefScan scan;
  size_t blanks = 0;
  while (text[blanks] && std::isspace(static_cast<unsigned char>(text[blanks]))) ++blanks;
  if (!text[blanks]) return scan;
  const char* number = text + blanks;
  int length = 0;
  long long decimal = 0;
  unsigned long long ignored = 0;
  // scanf itself is the reference here, conversion rules and all.
  const int matched = hex ? std::sscanf(number, "%llx%n", &ignored, &length)  // NOLINT(cert-err34-c)
                          : std::sscanf(number, "%lld%n", &decimal, &length);  // NOLINT(cert-err34-c)
  if (matched != 1) {
    scan.result = RefNotANumber;
    scan.consumed = blanks;
    return scan;
  }
  scan.result = RefNumber;
  scan.consumed = blanks + static_cast<size_t>(length);
  const bool negative = number[0] == '-';
  const char* digits = number + (number[0] == '-' || number[0] == '+');
  if (!hex) {
    scan.value = decimal < INT32_MIN ? INT32_MIN : decimal > INT32_MAX ? INT32_MAX : decimal;
    return scan;
  }
  unsigned long long magnitude = 0;
  require(std::sscanf(digits, "%llx", &magnitude) == 1, "reference magnitude");  // NOLINT(cert-err34-c)
  const uint32_t saturated = magnitude > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(magnitude);
  scan.value = negative ? 0u - saturated : saturated;
  scan.bareZeroX = digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X') &&
                   !std::isxdigit(static_cast<unsigned char>(digits[2]));
  return scan;
}

}  // namespace fuzz
