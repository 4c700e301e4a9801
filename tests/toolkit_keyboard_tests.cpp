// Physical keys to BIOS key codes, and the BIOS key buffer.
#include <gtest/gtest.h>

#include <cstdint>

#include "graphics.h"
#include "headless.h"
#include "keyboard.h"
#include "keys.h"
#include "kit.h"

namespace {

// USB HID usages of the keys used below.
enum Usage : int {
  // The letters run contiguously from A at 0x04 to Z at 0x1D, and EveryLetterFollowsTheBiosRule
  // relies on that.
  A = 0x04, C = 0x06, E = 0x08, H = 0x0B, O = 0x12, T = 0x17, Z = 0x1D,
  Digit1 = 0x1E, Digit2 = 0x1F, Digit6 = 0x23, Digit0 = 0x27,
  Enter = 0x28, Esc = 0x29, Backspace = 0x2A, Tab = 0x2B, Space = 0x2C, Minus = 0x2D,
  Equals = 0x2E, Semicolon = 0x33, Slash = 0x38, CapsLock = 0x39,
  F1 = 0x3A, F10 = 0x43, F12 = 0x45, Insert = 0x49, Home = 0x4A, Delete = 0x4C, Right = 0x4F, Left = 0x50, Down = 0x51, Up = 0x52,
  KeypadSlash = 0x54, KeypadEnter = 0x58, Keypad4 = 0x5C, Keypad5 = 0x5D,
  LeftCtrl = 0xE0, LeftShift = 0xE1, LeftAlt = 0xE2,
};

// A code holds the scan code in its high byte and the character in its low byte; 0 means the key
// gives nothing. The field what labels a failing row.
struct KeyCase {
  int usage;
  unsigned modifiers;
  uint16_t code;
  const char* what;
};

// Alt wins over Ctrl, and Ctrl wins over Shift. Caps Lock swaps case for letters only. For
// example, Ctrl+E keeps E's scan byte 0x12 and gets character 5, since e is the fifth letter,
// giving 0x1205.
TEST(KeyMapping, GivesTheCodesOfBiosService0) {
  const KeyCase cases[] = {
      {E, 0, 0x1265, "e"},
      {E, modShift, 0x1245, "Shift+E"},
      {E, modCapsLock, 0x1245, "E with Caps Lock"},
      {E, modCapsLock | modShift, 0x1265, "Shift with Caps Lock gives lower case"},
      {E, modCtrl, 0x1205, "Ctrl+E"},
      {E, modAlt, 0x1200, "Alt+E: no character"},
      {T, 0, 0x1474, "t"},
      {C, modCtrl, 0x2E03, "Ctrl+C"},
      {C, modCtrl | modShift, 0x2E03, "Ctrl wins over Shift"},
      {C, modCtrl | modAlt, 0x2E00, "Alt wins over Ctrl"},
      {A, modCtrl, 0x1E01, "Ctrl+A is 1"},
      {Z, modCtrl, 0x2C1A, "Ctrl+Z is 26"},
      {O, 0, 0x186F, "o"},
      {O, modCtrl, 0x180F, "Ctrl+O"},
      {H, modCtrl, 0x2308, "Ctrl+H"},
      {Digit1, 0, 0x0231, "1"},
      {Digit1, modShift, 0x0221, "!"},
      {Digit1, modCapsLock, 0x0231, "Caps Lock leaves digits alone"},
      {Digit1, modCtrl, 0, "Ctrl+1 gives nothing"},
      {Digit1, modAlt, 0x7800, "Alt+1"},
      {Digit2, modCtrl, 0x0300, "Ctrl+2 is NUL"},
      {Digit6, modShift, 0x075E, "^"},
      {Digit0, modShift, 0x0B29, ")"},
      {Minus, 0, 0x0C2D, "-"},
      {Minus, modShift, 0x0C5F, "_"},
      {Equals, modShift, 0x0D2B, "+"},
      {Semicolon, modShift, 0x273A, ":"},
      {Slash, modShift, 0x353F, "?"},
      {Space, modCtrl, 0x3920, "Ctrl+Space"},
      {Enter, 0, keyEnter, "Enter"},
      {Enter, modCtrl, 0x1C0A, "Ctrl+Enter"},
      {Esc, 0, keyEscape, "Esc"},
      {Backspace, 0, keyBackspace, "Backspace"},
      {Backspace, modCtrl, 0x0E7F, "Ctrl+Backspace"},
      {Tab, 0, keyTab, "Tab"},
      {Tab, modShift, 0x0F00, "Shift+Tab"},
      {F1, 0, 0x3B00, "F1"},
      {F1, modShift, 0x5400, "Shift+F1"},
      {F1, modCtrl, 0x5E00, "Ctrl+F1"},
      {F10, modAlt, 0x7100, "Alt+F10"},
      {F12, 0, 0, "F12 is an enhanced key that service 0 drops"},
      {Right, 0, keyRight, "Right"},
      {Left, 0, keyLeft, "Left"},
      {Up, 0, keyUp, "Up"},
      {Down, 0, keyDown, "Down"},
      {Right, modShift | modNumLock, keyRight, "grey arrows ignore Shift and Num Lock"},
      {Left, modCtrl, 0x7300, "Ctrl+Left"},
      {Up, modCtrl, 0, "Ctrl+Up is enhanced"},
      {Home, 0, 0x4700, "Home"},
      {Insert, 0, 0x5200, "Insert"},
      {Insert, modShift, 0x5200, "Shift+Insert: Shift is in the flags only"},
      {Insert, modCtrl, 0x9200, "Ctrl+Insert, as the enhanced service gives it"},
      {Delete, modShift, 0x5300, "Shift+Delete"},
      {Delete, modCtrl, 0x9300, "Ctrl+Delete"},
      {Home, modCtrl, 0x7700, "Ctrl+Home stays as service 0 gives it"},
      {Keypad4, 0, keyLeft, "keypad 4 without Num Lock"},
      {Keypad4, modNumLock, 0x4B34, "keypad 4 with Num Lock"},
      {Keypad4, modNumLock | modShift, keyLeft, "Shift undoes Num Lock"},
      {Keypad5, 0, 0, "keypad 5 without Num Lock"},
      {KeypadEnter, 0, keyEnter, "keypad Enter"},
      {KeypadSlash, modShift, 0x352F, "keypad / ignores Shift"},
      {LeftCtrl, modCtrl, 0, "Ctrl alone is not a key"},
      {LeftShift, modShift, 0, "Shift alone"},
      {LeftAlt, modAlt, 0, "Alt alone"},
      {CapsLock, modCapsLock, 0, "Caps Lock"},
      {0x200, 0, 0, "a usage beyond the keyboard"},
  };
  // Each failing row is reported with its label, so one bad mapping does not hide the others.
  for (const KeyCase& c : cases) EXPECT_EQ(biosKeyCode(c.usage, c.modifiers), c.code) << c.what;
}

TEST(KeyMapping, EveryLetterFollowsTheBiosRule) {
  // Letters a..z are usages 4..29; with Ctrl they give 1..26, with Alt no
  // character, and the scan code is the same in every form.
  for (int letter = 0; letter < 26; ++letter) {
    const int usage = A + letter;
    // The scan code is taken from the plain form's high byte; for A, the table's Ctrl+A row 0x1E01
    // shows the scan byte 0x1E.
    const uint16_t plain = biosKeyCode(usage, 0);
    const uint16_t scan = plain & 0xFF00;
    EXPECT_EQ(plain, scan | ('a' + letter));
    EXPECT_EQ(biosKeyCode(usage, modShift), scan | ('A' + letter));
    EXPECT_EQ(biosKeyCode(usage, modCtrl), scan | (letter + 1));
    EXPECT_EQ(biosKeyCode(usage, modAlt), scan);
  }
}

// Newline, backspace and escape map to their keys. Other control characters, such as 0x01 and
// 0x7F, give 0.
TEST(KeyMapping, TypedCharactersUseTheUsKeyboard) {
  const struct {
    char c;
    uint16_t code;
  } cases[] = {
      {'e', 0x1265}, {'E', 0x1245}, {'0', 0x0B30}, {'-', 0x0C2D}, {'+', 0x0D2B}, {'*', 0x092A},
      {' ', 0x3920}, {'x', 0x2D78}, {'~', 0x297E}, {'\n', keyEnter}, {'\b', keyBackspace},
      {'\x1b', keyEscape}, {'\x01', 0}, {'\x7f', 0},
  };
  // The character is cast to int so a failure prints its number rather than an unprintable char.
  for (const auto& c : cases) EXPECT_EQ(biosKeyForChar(c.c), c.code) << static_cast<int>(c.c);
  // Every printable character can be typed, and types itself.
  for (int c = 0x20; c <= 0x7E; ++c) EXPECT_EQ(biosKeyForChar(static_cast<char>(c)) & 0xFF, c) << c;
}

// This is a plain test, so reset empties the buffer. Twenty distinct codes are typed, only the
// first fifteen come back in order, and after them nothing is waiting.
TEST(KeyBuffer, HoldsFifteenKeysInOrder) {
  headless::reset();
  for (int i = 0; i < 20; ++i) kit::keyTyped(static_cast<uint16_t>(0x1E61 + i));
  for (int i = 0; i < 15; ++i) {
    ASSERT_NE(biosKeyWaiting(), 0);
    EXPECT_EQ(biosReadKey(), 0x1E61 + i);
  }
  EXPECT_EQ(biosKeyWaiting(), 0);
}

}  // namespace
