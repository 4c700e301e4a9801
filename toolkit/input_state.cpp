// The kit's input state: the mouse, the keyboard, the window's close button
// and the wheel, as the backends feed them in (kit.h) and graphics.h and
// input.h report them, and the program's own clipboard (clipboard.h). There is only one mouse and one keyboard per process,
// so the state is a set of file-level variables.
#include <algorithm>
#include <cstdint>
#include <string>

#include "graphics.h"
#include "input.h"
#include "kit.h"
#include "platform.h"

// The last mouse poll (input.h).
int16_t mouseX = 0;
int16_t mouseY = 0;
int16_t mouseButtons = 0;

namespace {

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
  unsigned modifiers;  // Shift and Ctrl held when it was made
};
constexpr int maxPendingPresses = 16;
PendingPress pending[maxPendingPresses];
int pendingCount = 0;
// Presses mouseStatus has reported, and whether its last report was a held
// button seen again rather than a press: the widgets let such a repeat act
// only where its press began.
unsigned pressesReported = 0;
bool statusRepeatsPress = false;
unsigned modifiersNow = 0;       // Shift and Ctrl held, as last reported
unsigned reportedModifiers = 0;  // those of the press last reported

std::string clipboardKept;  // the program's own clipboard

// Keyboard: the BIOS buffer holds 15 keys; further keys are lost. Each key
// keeps the flags it was typed with (kit::KeyRepeated, kit::KeyShifted).
constexpr int keyBufferSize = 15;
uint16_t keyBuffer[keyBufferSize];
unsigned keyFlagBuffer[keyBufferSize];
int keyHead = 0;
int keyCount = 0;
unsigned lastKeyFlags = 0;

int endingSignalNumber = 0;  // asked to end by this signal: stays set
int closesWaiting = 0;   // presses of the window's close button not yet taken
int wheelWaiting = 0;    // wheel notches not yet taken, positive towards the user

void clampPointer(int& x, int& y) {
  x = std::clamp(x, 0, screenWidth - 1);
  y = std::clamp(y, 0, screenHeight - 1);
}

}  // namespace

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
    reportedModifiers = pending[0].modifiers;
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

// ---- Keyboard ----

int biosKeyWaiting() {
  platform::pollEvents(false);
  return keyCount > 0 ? 1 : 0;
}

uint16_t biosReadKey() {
  // Service 0 waits for a key; the program being asked to end, or the
  // window's close button, ends the wait with 0.
  while (!biosKeyWaiting()) {
    if (endingSignalNumber != 0 || closesWaiting > 0) return 0;
    platform::waitForInput();
  }
  const uint16_t code = keyBuffer[keyHead];
  lastKeyFlags = keyFlagBuffer[keyHead];
  keyHead = (keyHead + 1) % keyBufferSize;
  --keyCount;
  return code;
}

bool quitRequested() {
  if (endingSignalNumber == 0) platform::pollEvents(false);
  return endingSignalNumber != 0;
}

int endingSignal() {
  quitRequested();
  return endingSignalNumber;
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
                             static_cast<int16_t>(buttonsHeld), true, modifiersNow};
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

void modifiersHeld(unsigned flags) { modifiersNow = flags & (KeyShifted | KeyCtrl); }
unsigned pressModifiers() { return reportedModifiers; }

void keepClipboardText(const std::string& text) { clipboardKept = text; }
const std::string& keptClipboardText() { return clipboardKept; }

void closeRequested() { ++closesWaiting; }
void endRequested(int signal) {
  if (endingSignalNumber == 0) endingSignalNumber = signal;
}
bool keyBufferFull() { return keyCount == keyBufferSize; }
void wheelTurned(int notches) { wheelWaiting += notches; }

int heldButtons() { return buttonsHeld; }
int pointerX() { return pointerPosX; }
int pointerY() { return pointerPosY; }

bool pressPending() { return pendingCount > 0; }
void dropPendingPresses() { pendingCount = 0; }
unsigned pressNumber() { return pressesReported; }
bool repeatsPress() { return statusRepeatsPress; }

void resetInputState() {
  mouseX = mouseY = mouseButtons = 0;
  mouseEntered = false;
  cursorShown = false;
  pointerPosX = screenWidth / 2;
  pointerPosY = screenHeight / 2;
  buttonsHeld = 0;
  pendingCount = 0;
  pressesReported = 0;
  statusRepeatsPress = false;
  modifiersNow = reportedModifiers = 0;
  clipboardKept.clear();
  keyHead = keyCount = 0;
  lastKeyFlags = 0;
  endingSignalNumber = 0;
  closesWaiting = 0;
  wheelWaiting = 0;
}

}  // namespace kit
