// Physical keys to BIOS key codes; see keyboard.h.
#include "keyboard.h"

#include <initializer_list>

namespace {

struct Set1Code {
  uint8_t code;
  bool extended;
};

// USB HID usages 0x00..0x63 (keyboard page) to PC set-1 scan codes, from the
// HID usage tables' column of PC-AT key positions.
constexpr Set1Code hidToSet1[0x64] = {
    {0, false}, {0, false}, {0, false}, {0, false},
    // 0x04..0x1D: A..Z
    {0x1E, false}, {0x30, false}, {0x2E, false}, {0x20, false}, {0x12, false}, {0x21, false},
    {0x22, false}, {0x23, false}, {0x17, false}, {0x24, false}, {0x25, false}, {0x26, false},
    {0x32, false}, {0x31, false}, {0x18, false}, {0x19, false}, {0x10, false}, {0x13, false},
    {0x1F, false}, {0x14, false}, {0x16, false}, {0x2F, false}, {0x11, false}, {0x2D, false},
    {0x15, false}, {0x2C, false},
    // 0x1E..0x27: 1..9, 0
    {0x02, false}, {0x03, false}, {0x04, false}, {0x05, false}, {0x06, false},
    {0x07, false}, {0x08, false}, {0x09, false}, {0x0A, false}, {0x0B, false},
    // 0x28..0x38: Enter Esc Backspace Tab Space - = [ ] \ (non-US #) ; ' ` , . /
    {0x1C, false}, {0x01, false}, {0x0E, false}, {0x0F, false}, {0x39, false},
    {0x0C, false}, {0x0D, false}, {0x1A, false}, {0x1B, false}, {0x2B, false},
    {0x2B, false}, {0x27, false}, {0x28, false}, {0x29, false}, {0x33, false},
    {0x34, false}, {0x35, false},
    // 0x39: Caps Lock; 0x3A..0x45: F1..F12
    {0x3A, false}, {0x3B, false}, {0x3C, false}, {0x3D, false}, {0x3E, false},
    {0x3F, false}, {0x40, false}, {0x41, false}, {0x42, false}, {0x43, false},
    {0x44, false}, {0x57, false}, {0x58, false},
    // 0x46..0x48: Print Screen, Scroll Lock, Pause
    {0, false}, {0x46, false}, {0, false},
    // 0x49..0x52: Insert Home PgUp Delete End PgDn Right Left Down Up
    {0x52, true}, {0x47, true}, {0x49, true}, {0x53, true}, {0x4F, true},
    {0x51, true}, {0x4D, true}, {0x4B, true}, {0x50, true}, {0x48, true},
    // 0x53..0x58: Num Lock, keypad / * - + Enter
    {0x45, false}, {0x35, true}, {0x37, false}, {0x4A, false}, {0x4E, false}, {0x1C, true},
    // 0x59..0x63: keypad 1..9, 0, .
    {0x4F, false}, {0x50, false}, {0x51, false}, {0x4B, false}, {0x4C, false},
    {0x4D, false}, {0x47, false}, {0x48, false}, {0x49, false}, {0x52, false},
    {0x53, false},
};

bool isLetter(int scan) {
  return (scan >= 0x10 && scan <= 0x19) || (scan >= 0x1E && scan <= 0x26) ||
         (scan >= 0x2C && scan <= 0x32);
}

// The keypad's two-form keys: digits with Num Lock, cursor keys without.
bool isKeypadPair(int scan) { return scan >= 0x47 && scan <= 0x53 && scan != 0x4A && scan != 0x4E; }

}  // namespace

int set1ScanCode(int hidUsage, bool& extended) {
  extended = false;
  if (hidUsage < 0 || hidUsage >= static_cast<int>(sizeof hidToSet1 / sizeof hidToSet1[0])) return 0;
  extended = hidToSet1[hidUsage].extended;
  return hidToSet1[hidUsage].code;
}

uint16_t biosKeyCode(int hidUsage, unsigned modifiers) {
  bool extended = false;
  const int scan = set1ScanCode(hidUsage, extended);
  return biosKeyCodeOfScan(scan, extended, modifiers);
}

uint16_t biosKeyCodeOfScan(int scan, bool extended, unsigned modifiers) {
  if (scan <= 0 || scan >= biosScanCount) return 0;
  const BiosKeyForms& forms = biosKeyTable[scan];
  const bool shift = modifiers & modShift;

  if (extended) {
    // Grey keys: service 0 reports keypad Enter and / as their main-keyboard
    // twins and the grey cursor keys as the keypad's cursor forms, whatever
    // Shift and Num Lock say; their Alt forms are enhanced codes it drops.
    if (modifiers & modAlt) return 0;
    // Ctrl with the grey Insert or Delete: service 0 would drop these, but
    // the editor copies with Ctrl+Insert, so they come as the enhanced
    // keyboard service (10h) gives them.
    if ((modifiers & modCtrl) && (scan == 0x52 || scan == 0x53)) return scan == 0x52 ? 0x9200 : 0x9300;
    return (modifiers & modCtrl) ? forms.ctrl : forms.plain;
  }
  if (modifiers & modAlt) return forms.alt;
  if (modifiers & modCtrl) return forms.ctrl;
  bool shifted = shift;
  if (isLetter(scan) && (modifiers & modCapsLock)) shifted = !shifted;
  if (isKeypadPair(scan) && (modifiers & modNumLock)) shifted = !shifted;
  return shifted ? forms.shift : forms.plain;
}

uint16_t biosKeyForChar(char c) {
  switch (c) {
    case '\n':
    case '\r':
      return biosKeyTable[0x1C].plain;
    case '\b':
      return biosKeyTable[0x0E].plain;
    case '\t':
      return biosKeyTable[0x0F].plain;
    case 0x1B:
      return biosKeyTable[0x01].plain;
    default:
      break;
  }
  const auto ch = static_cast<unsigned char>(c);
  if (ch < 0x20 || ch > 0x7E) return 0;
  const auto isKeypad = [](int scan) { return scan == 0x37 || scan >= 0x47; };
  for (bool keypad : {false, true}) {
    for (int column = 0; column < 2; ++column) {
      for (int scan = 1; scan < biosScanCount; ++scan) {
        if (isKeypad(scan) != keypad) continue;
        const uint16_t code = column == 0 ? biosKeyTable[scan].plain : biosKeyTable[scan].shift;
        if (code != 0 && (code & 0xFF) == ch) return code;
      }
    }
  }
  return 0;
}
