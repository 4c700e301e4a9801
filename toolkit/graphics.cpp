// The kit's services of graphics.h over a plain framebuffer, and the inner
// state of kit.h. There is only one screen, one mouse and one keyboard per
// process, so the state is a set of file-level variables.
#include "graphics.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "font.h"
#include "kit.h"
#include "platform.h"
#include "vga_palette.h"

namespace {

uint8_t pixels[screenWidth * screenHeight];
uint8_t palette[paletteBytes];

// Addresses worked out in pointer-sized arithmetic.
uint8_t* pixelAddress(int x, int y) { return pixels + static_cast<std::ptrdiff_t>(y) * screenWidth + x; }
template <typename Byte>
Byte* paletteEntry(Byte* entries, int index) { return entries + 3 * static_cast<std::ptrdiff_t>(index); }

// Mouse. The position and buttons come from the window system's events, not
// from a query of its current state, so no press is lost (see presses).
bool mouseEntered = false;
bool cursorShown = false;
int pointerPosX = screenWidth / 2;
int pointerPosY = screenHeight / 2;
int buttonsHeld = 0;

// A press waits here until a mouseStatus call has reported it, so a click
// whose press and release both fall between two polls is still seen once, at
// the place where it was pressed. A press while the buttons of the pending
// entry are still down joins that entry (left then right gives 3); once a
// button has been released the next press starts a new entry, so two quick
// clicks stay two.
struct PendingPress {
  int16_t x, y, buttons;
  bool open;
};
constexpr int maxPendingPresses = 16;
PendingPress pending[maxPendingPresses];
int pendingCount = 0;
// Presses mouseStatus has reported, and whether its last report was a held
// button seen again rather than a press: the widgets let such a repeat act
// only where its press began.
unsigned pressesReported = 0;
bool statusRepeatsPress = false;

// Keyboard: the BIOS buffer holds 15 keys; further keys are lost. Each key
// keeps the flags it was typed with (kit::KeyRepeated, kit::KeyShifted).
constexpr int keyBufferSize = 15;
uint16_t keyBuffer[keyBufferSize];
unsigned keyFlagBuffer[keyBufferSize];
int keyHead = 0;
int keyCount = 0;
unsigned lastKeyFlags = 0;

bool quitFlag = false;   // asked to end (a signal): stays set
int closesWaiting = 0;   // presses of the window's close button not yet taken
int wheelWaiting = 0;    // wheel notches not yet taken, positive towards the user

inline bool onScreen(int x, int y) {
  return static_cast<unsigned>(x) < static_cast<unsigned>(screenWidth) &&
         static_cast<unsigned>(y) < static_cast<unsigned>(screenHeight);
}

inline void plot(int x, int y, uint8_t colour) {
  if (onScreen(x, y)) pixels[y * screenWidth + x] = colour;
}

void horizontalSpan(int y, int x1, int x2, uint8_t colour) {
  if (y < 0 || y >= screenHeight) return;
  if (x1 > x2) std::swap(x1, x2);
  x1 = std::max(x1, 0);
  x2 = std::min(x2, screenWidth - 1);
  if (x1 > x2) return;
  std::memset(pixelAddress(x1, y), colour, static_cast<size_t>(x2) - static_cast<size_t>(x1) + 1);
}

void verticalSpan(int x, int y1, int y2, uint8_t colour) {
  if (x < 0 || x >= screenWidth) return;
  if (y1 > y2) std::swap(y1, y2);
  y1 = std::max(y1, 0);
  y2 = std::min(y2, screenHeight - 1);
  for (int y = y1; y <= y2; ++y) pixels[y * screenWidth + x] = colour;
}

void clampRange(int& first, int& last) {
  first = std::max(first, 0);
  last = std::min(last, 255);
}

void clampPointer(int& x, int& y) {
  x = std::clamp(x, 0, screenWidth - 1);
  y = std::clamp(y, 0, screenHeight - 1);
}

}  // namespace

// ---- Display and mode ----

int detectCard() { return platform::openDisplay() ? 1 : 0; }

int videoMemoryKB() { return platform::videoMemoryKB(); }

int setGraphicsMode() {
  platform::openWindow();
  std::memcpy(palette, vgaDefaultPalette, paletteBytes);
  std::memset(pixels, 0, sizeof pixels);
  kit::touchedEverything();
  return 1;
}

void restoreTextMode() { platform::closeWindow(); }

void setWindowTitle(const char* title) { platform::setTitle(title ? title : ""); }

// ---- Palette ----

void readPalette(uint8_t* buffer, int first, int last) {
  clampRange(first, last);
  for (int i = first; i <= last; ++i) std::memcpy(paletteEntry(buffer, i), paletteEntry(palette, i), 3);
}

void copyPalette(const uint8_t* source, uint8_t* destination, int first, int last) {
  clampRange(first, last);
  if (first > last) return;
  std::memmove(paletteEntry(destination, first), paletteEntry(source, first),
               3 * (static_cast<size_t>(last) - static_cast<size_t>(first) + 1));
}

void writePalette(const uint8_t* buffer, int first, int last) {
  clampRange(first, last);
  for (int i = 3 * first; i < 3 * (last + 1); ++i) palette[i] = buffer[i] & 63;
  if (first <= last) kit::touchedEverything();
}

uint8_t shownLevel(uint8_t v) {
  v &= 63;
  return static_cast<uint8_t>((v << 2) | (v >> 4));
}

// ---- Drawing ----
// Only mode 1 (replace) is used by the programs; every mode replaces.

void fillBox(int, int colour, int x1, int y1, int x2, int y2) {
  if (y1 > y2) std::swap(y1, y2);
  y1 = std::max(y1, 0);
  y2 = std::min(y2, screenHeight - 1);
  for (int y = y1; y <= y2; ++y) horizontalSpan(y, x1, x2, static_cast<uint8_t>(colour));
  kit::touched(x1, y1, x2, y2);
}

void drawLine(int, int colour, int x1, int y1, int x2, int y2) {
  const auto c = static_cast<uint8_t>(colour);
  kit::touched(x1, y1, x2, y2);
  if (y1 == y2) return horizontalSpan(y1, x1, x2, c);
  if (x1 == x2) return verticalSpan(x1, y1, y2, c);
  // Bresenham, from (x1, y1) to (x2, y2), both ends drawn.
  const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    plot(x1, y1, c);
    if (x1 == x2 && y1 == y2) break;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x1 += sx;
    }
    if (twice <= dx) {
      error += dx;
      y1 += sy;
    }
  }
}

void drawBox(int mode, int colour, int x1, int y1, int x2, int y2) {
  drawLine(mode, colour, x1, y1, x2, y1);
  drawLine(mode, colour, x1, y2, x2, y2);
  drawLine(mode, colour, x1, y1, x1, y2);
  drawLine(mode, colour, x2, y1, x2, y2);
}

void drawText(int, int foreground, int background, const char* text, int x, int y) {
  const auto fg = static_cast<uint8_t>(foreground), bg = static_cast<uint8_t>(background);
  static const uint8_t blank[fontCellHeight] = {};
  const int left = x;
  for (; *text; ++text, x += fontCellWidth) {
    if (x >= screenWidth || y >= screenHeight) break;
    if (x + fontCellWidth <= 0 || y + fontCellHeight <= 0) continue;
    const int index = static_cast<unsigned char>(*text) - fontFirstChar;
    // Characters outside the font show as an empty cell.
    const uint8_t* glyph = index >= 0 && index < fontGlyphCount ? fontGlyphs[index] : blank;
    for (int row = 0; row < fontCellHeight; ++row) {
      const uint8_t bits = glyph[row];
      for (int column = 0; column < fontCellWidth; ++column)
        plot(x + column, y + row, (bits & (0x80 >> column)) ? fg : bg);
    }
  }
  if (x > left) kit::touched(left, y, x - 1, y + fontCellHeight - 1);
}

// Block layout: width and height as 16-bit little-endian numbers, then the
// rows top to bottom. Pixels off the screen are saved as 0.
void saveBlock(int x1, int y1, int x2, int y2, uint8_t* buffer) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const int width = x2 - x1 + 1, height = y2 - y1 + 1;
  buffer[0] = static_cast<uint8_t>(width);
  buffer[1] = static_cast<uint8_t>(width >> 8);
  buffer[2] = static_cast<uint8_t>(height);
  buffer[3] = static_cast<uint8_t>(height >> 8);
  uint8_t* out = buffer + 4;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) *out++ = onScreen(x, y) ? pixels[y * screenWidth + x] : 0;
}

void putBlock(int, int x, int y, const uint8_t* buffer) {
  const int width = buffer[0] | (buffer[1] << 8);
  const int height = buffer[2] | (buffer[3] << 8);
  const uint8_t* in = buffer + 4;
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column) plot(x + column, y + row, *in++);
  if (width > 0 && height > 0) kit::touched(x, y, x + width - 1, y + height - 1);
}

// ---- Mouse ----

int detectMouse() { return platform::mouseAvailable() ? 1 : 0; }

void enterMouse() {
  // Like a driver reset: cursor hidden, nothing pending.
  mouseEntered = true;
  cursorShown = false;
  pendingCount = 0;
  platform::mouseStarted();
}

void defaultCursor() {}  // the arrow is the only cursor

void hideCursor() {
  if (mouseEntered) cursorShown = false;
}

void showCursor() {
  if (mouseEntered) cursorShown = true;
}

void mouseStatus(int16_t& x, int16_t& y, int16_t& buttons) {
  platform::pollEvents(true);
  if (pendingCount > 0) {
    x = pending[0].x;
    y = pending[0].y;
    buttons = pending[0].buttons;
    std::copy(pending + 1, pending + pendingCount, pending);
    --pendingCount;
    ++pressesReported;
    statusRepeatsPress = false;
    return;
  }
  statusRepeatsPress = buttonsHeld != 0;
  x = static_cast<int16_t>(pointerPosX);
  y = static_cast<int16_t>(pointerPosY);
  buttons = static_cast<int16_t>(buttonsHeld);
}

void exitMouse() {
  hideCursor();
  mouseEntered = false;
}

void delayMs(int milliseconds) { platform::delay(std::max(milliseconds, 0)); }

// ---- Keyboard ----

int biosKeyWaiting() {
  platform::pollEvents(false);
  return keyCount > 0 ? 1 : 0;
}

uint16_t biosReadKey() {
  // Service 0 waits for a key; the program being asked to end, or the
  // window's close button, ends the wait with 0.
  while (!biosKeyWaiting()) {
    if (quitFlag || closesWaiting > 0) return 0;
    platform::waitForInput();
  }
  const uint16_t code = keyBuffer[keyHead];
  lastKeyFlags = keyFlagBuffer[keyHead];
  keyHead = (keyHead + 1) % keyBufferSize;
  --keyCount;
  return code;
}

bool quitRequested() {
  if (!quitFlag) platform::pollEvents(false);
  return quitFlag;
}

bool closeWaiting() {
  if (closesWaiting == 0) platform::pollEvents(false);
  return closesWaiting > 0;
}

void takeClose() {
  if (closesWaiting > 0) --closesWaiting;
}

int takeWheelNotch() {
  if (wheelWaiting == 0) platform::pollEvents(false);
  if (wheelWaiting == 0) return 0;
  const int notch = wheelWaiting > 0 ? 1 : -1;
  wheelWaiting -= notch;
  return notch;
}

// ---- Read-back ----

uint8_t pixelAt(int x, int y) { return onScreen(x, y) ? pixels[y * screenWidth + x] : 0; }

const uint8_t* frameBuffer() { return pixels; }

bool cursorVisible() { return mouseEntered && cursorShown; }

// ---- Inner state (kit.h) ----

namespace kit {

void pointerMoved(int x, int y) {
  clampPointer(x, y);
  pointerPosX = x;
  pointerPosY = y;
}

void buttonPressed(int x, int y, int button) {
  pointerMoved(x, y);
  buttonsHeld |= button;
  if (pendingCount > 0 && pending[pendingCount - 1].open) {
    pending[pendingCount - 1].buttons = static_cast<int16_t>(pending[pendingCount - 1].buttons | button);
    return;
  }
  if (pendingCount == maxPendingPresses) return;
  pending[pendingCount++] = {static_cast<int16_t>(pointerPosX), static_cast<int16_t>(pointerPosY),
                             static_cast<int16_t>(buttonsHeld), true};
}

void buttonReleased(int button) {
  buttonsHeld &= ~button;
  if (pendingCount > 0) pending[pendingCount - 1].open = false;
}

void keyTyped(uint16_t code, unsigned flags) {
  if (keyCount == keyBufferSize) return;
  keyBuffer[(keyHead + keyCount) % keyBufferSize] = code;
  keyFlagBuffer[(keyHead + keyCount) % keyBufferSize] = flags;
  ++keyCount;
}

unsigned readKeyFlags() { return lastKeyFlags; }

void closeRequested() { ++closesWaiting; }
void endRequested() { quitFlag = true; }
void wheelTurned(int notches) { wheelWaiting += notches; }

int heldButtons() { return buttonsHeld; }
int pointerX() { return pointerPosX; }
int pointerY() { return pointerPosY; }

bool pressPending() { return pendingCount > 0; }
void dropPendingPresses() { pendingCount = 0; }
unsigned pressNumber() { return pressesReported; }
bool repeatsPress() { return statusRepeatsPress; }

uint32_t argbOf(const uint8_t rgb[3]) {
  return 0xFF000000u | uint32_t{shownLevel(rgb[0])} << 16 | uint32_t{shownLevel(rgb[1])} << 8 |
         shownLevel(rgb[2]);
}

void buildColourLookup(uint32_t lookup[256]) {
  for (int i = 0; i < 256; ++i) lookup[i] = argbOf(paletteEntry(palette, i));
}

void resetState() {
  std::memset(pixels, 0, sizeof pixels);
  std::memset(palette, 0, sizeof palette);
  changeEverything();
  setArrowDrawn(true);
  mouseEntered = false;
  cursorShown = false;
  pointerPosX = screenWidth / 2;
  pointerPosY = screenHeight / 2;
  buttonsHeld = 0;
  pendingCount = 0;
  pressesReported = 0;
  statusRepeatsPress = false;
  keyHead = keyCount = 0;
  lastKeyFlags = 0;
  quitFlag = false;
  closesWaiting = 0;
  wheelWaiting = 0;
  resetConsoleLine();
  resetWidgetStyle();
}

}  // namespace kit
