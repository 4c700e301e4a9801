// archswap's offset from standard input: scanHexOffset against scanf's
// "%lx" on the same text, within the saturation archswap.h documents, and
// the input left just after the number as scanf leaves it.
#include <string>

#include "archswap.h"
#include "fuzz_support.h"

using namespace fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* in = readStream(data, size);
  const uint32_t value = scanHexOffset(in);
  const int after = std::getc(in);
  closeStream(in);

  // scanf stops at a NUL byte, as scanHexOffset does at any byte that is
  // no blank and no digit.
  const std::string text(reinterpret_cast<const char*>(data), size);
  const RefScan reference = referenceScan(text.c_str(), true);
  if (reference.result != RefNumber) {
    require(value == 0, "no number must give 0");
    return 0;
  }
  require(value == static_cast<uint32_t>(reference.value), "value differs from scanf");
  const int expectedAfter = reference.consumed < size ? data[reference.consumed] : EOF;
  require(after == expectedAfter, "input not left where scanf leaves it");
  return 0;
}
