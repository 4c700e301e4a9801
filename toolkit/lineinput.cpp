// The console of lineinput.h: a line typed into the window, then scanned
// with scanf's rules for "%x" and "%d".
#include "lineinput.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "graphics.h"
#include "kit.h"
#include "platform.h"

namespace {

constexpr size_t maxLineLength = 40;

std::string line;  // the line last typed, without its Enter
size_t next = 0;   // where the next scan starts in it

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

char at(size_t i) { return i < line.size() ? line[i] : '\0'; }

bool restIsBlank() {
  for (size_t i = next; i < line.size(); ++i)
    if (!isBlank(line[i])) return false;
  return true;
}

int digitValue(char c, bool hex) {
  if (c >= '0' && c <= '9') return c - '0';
  if (!hex) return -1;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The next key typed; 0 when the program is asked to end or the window's
// close button was pressed (which stays waiting for the program's loop).
uint16_t nextKey() {
  for (;;) {
    if (quitRequested() || closeWaiting()) return 0;
    if (biosKeyWaiting()) return biosReadKey();
    platform::waitForInput();
  }
}

// Reads one line from the keyboard, echoing it at (x, y) with a caret.
// False when it was abandoned (Esc or the window's close button).
bool readLine(int x, int y, int foreground, int background) {
  std::string typed;
  size_t shownCells = 0;
  const bool cursorWasVisible = cursorVisible();
  // Cells that held more text before are blanked by drawing spaces.
  const auto show = [&](const std::string& text) {
    std::string cells = text;
    if (cells.size() < shownCells) cells.resize(shownCells, ' ');
    shownCells = text.size();
    hideCursor();
    drawText(1, foreground, background, cells.c_str(), x, y);
    if (cursorWasVisible) showCursor();
  };

  bool ended = false;
  for (;;) {
    show(typed + "_");
    const uint16_t key = nextKey();
    const char c = static_cast<char>(key & 0xFF);
    if (key == 0 || c == 0x1B) {
      show("");
      break;
    }
    if (c == '\r') {
      show(typed);
      ended = true;
      break;
    }
    if (c == '\b') {
      if (!typed.empty()) typed.pop_back();
    } else if (c >= 0x20 && c <= 0x7E && typed.size() < maxLineLength) {
      typed += c;
    }
  }
  // Clicks made while typing belong to no widget.
  kit::dropPendingPresses();
  if (ended) {
    line = typed;
    next = 0;
  }
  return ended;
}

// One "%d" or "%x" conversion. The value saturates: a decimal beyond the int
// range gives INT_MAX or INT_MIN, a hexadecimal number beyond 32 bits 0xFFFFFFFF
// (before a '-' negates it, as strtoul does).
int scanNumber(bool hex, int64_t& value, int x, int y, int foreground, int background) {
  while (restIsBlank()) {
    if (!readLine(x, y, foreground, background)) {
      discardLine();
      return ScanAbandoned;
    }
  }
  while (isBlank(at(next))) ++next;
  size_t p = next;
  bool negative = false;
  if (at(p) == '+' || at(p) == '-') negative = at(p++) == '-';
  // "0x" counts only when a hexadecimal digit follows; otherwise the 0 is
  // the number and the x stays in the line.
  if (hex && at(p) == '0' && (at(p + 1) == 'x' || at(p + 1) == 'X') && digitValue(at(p + 2), true) >= 0)
    p += 2;
  if (digitValue(at(p), hex) < 0) return ScanNotANumber;

  const int64_t limit = hex ? 0xFFFFFFFFLL : (negative ? -static_cast<int64_t>(INT_MIN) : INT_MAX);
  int64_t magnitude = 0;
  for (int d; (d = digitValue(at(p), hex)) >= 0; ++p)
    magnitude = std::min(magnitude * (hex ? 16 : 10) + d, limit);
  next = p;
  value = negative ? -magnitude : magnitude;
  return ScanNumber;
}

}  // namespace

int scanHex(unsigned int& value, int x, int y, int foreground, int background) {
  int64_t number = 0;
  const int result = scanNumber(true, number, x, y, foreground, background);
  if (result == ScanNumber) value = static_cast<unsigned int>(number);
  return result;
}

int scanDecimal(int& value, int x, int y, int foreground, int background) {
  int64_t number = 0;
  const int result = scanNumber(false, number, x, y, foreground, background);
  if (result == ScanNumber) value = static_cast<int>(number);
  return result;
}

void discardLine() {
  line.clear();
  next = 0;
}

void kit::resetConsoleLine() { discardLine(); }
