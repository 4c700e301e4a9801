// The kit's console: lines typed into the window (the fuzz input, one key
// per byte, through the headless backend) scanned with scanHex and
// scanDecimal, against scanf's "%x" and "%d" on the same line within the
// saturation rules of lineinput.cpp. The harness keeps its own copy of the
// typed line to know what scanf is to be given.
#include <string>

#include "fuzz_support.h"
#include "graphics.h"
#include "headless.h"
#include "keyboard.h"
#include "lineinput.h"

using namespace fuzz;

namespace {

enum class Key { Char, Enter, Backspace, Escape, Other, Close };

struct Typed {
  Key kind;
  char c;
};

// The line editor as lineinput.h describes it: printable characters up to
// 40, Backspace, Enter ends, Esc or closing the window abandons.
struct ConsoleModel {
  std::vector<Typed> keys;
  size_t taken = 0;
  bool closed = false;
  std::string line;
  size_t next = 0;

  bool restIsBlank() const { return line.find_first_not_of(' ', next) == std::string::npos; }

  // False: abandoned. Throws nothing: the caller stops when the keys run out.
  bool readLine(bool& outOfKeys) {
    std::string typed;
    for (;;) {
      if (closed) return false;
      if (taken == keys.size()) {
        outOfKeys = true;
        return false;
      }
      const Typed key = keys[taken++];
      switch (key.kind) {
        case Key::Close: closed = true; return false;
        case Key::Escape: return false;
        case Key::Enter: line = typed; next = 0; return true;
        case Key::Backspace: if (!typed.empty()) typed.pop_back(); break;
        case Key::Char: if (typed.size() < 40) typed += key.c; break;
        case Key::Other: break;
      }
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const unsigned hexScans = data[0], discardAfterNumber = data[1];
  headless::reset();
  setGraphicsMode();
  discardLine();
  ConsoleModel model;
  for (size_t i = 2; i < size; ++i) {
    const char c = static_cast<char>(data[i]);
    if (c == 0) {
      headless::closeWindow();
      model.keys.push_back({Key::Close, 0});
      continue;
    }
    const uint16_t code = biosKeyForChar(c);
    if (code == 0) continue;
    headless::key(code);
    const char typed = static_cast<char>(code & 0xFF);
    const Key kind = typed == '\r' ? Key::Enter
                     : typed == '\b' ? Key::Backspace
                     : typed == 0x1B ? Key::Escape
                     : typed >= 0x20 && typed <= 0x7E ? Key::Char
                                                      : Key::Other;
    model.keys.push_back({kind, typed});
  }

  for (int scan = 0; scan < 32 && !model.closed; ++scan) {
    const bool hex = hexScans >> (scan % 8) & 1;
    // The model first: it knows whether the kit is about to run out of keys.
    bool outOfKeys = false, abandoned = false;
    while (model.restIsBlank()) {
      if (!model.readLine(outOfKeys)) {
        abandoned = true;
        break;
      }
    }
    int result = ScanAbandoned;
    int64_t value = 0;
    bool waitedForMoreKeys = false;
    try {
      if (hex) {
        unsigned number = 0;
        result = scanHex(number, 8, 8, 15, 0);
        value = number;
      } else {
        int number = 0;
        result = scanDecimal(number, 8, 8, 15, 0);
        value = number;
      }
    } catch (const headless::ScriptExhausted&) {
      waitedForMoreKeys = true;
    }
    require(waitedForMoreKeys == outOfKeys, "the kit read more or fewer keys than typed lines need");
    if (outOfKeys) break;
    if (abandoned) {
      require(result == ScanAbandoned, "an abandoned line was not reported");
      model.line.clear();
      model.next = 0;
      continue;
    }
    const RefScan reference = referenceScan(model.line.c_str() + model.next, hex);
    if (reference.result != RefNumber) {
      require(result == ScanNotANumber, "scanf found no number here");
      discardLine();
      model.line.clear();
      model.next = 0;
      continue;
    }
    require(result == ScanNumber, "scanf found a number here");
    require(hex ? static_cast<uint32_t>(value) == static_cast<uint32_t>(reference.value) : value == reference.value,
            "value differs from scanf");
    model.next += reference.consumed - (reference.bareZeroX ? 1 : 0);
    if (discardAfterNumber >> (scan % 8) & 1) {
      discardLine();
      model.line.clear();
      model.next = 0;
    }
  }
  require(headless::stepsLeft() == static_cast<int>(model.keys.size() - model.taken), "keys taken differ");
  return 0;
}
