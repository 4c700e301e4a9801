// The input event layer of input.h, over the input state of input_state.cpp.
#include "input.h"

#include "graphics.h"
#include "kit.h"
#include "platform.h"

bool initMouse() {
  if (detectMouse() == 0) return false;
  enterMouse();
  defaultCursor();
  return true;
}

int pollMouse() {
  mouseStatus(mouseX, mouseY, mouseButtons);
  return mouseButtons != 0 ? 1 : 0;
}

int pollKey() { return biosKeyWaiting() ? biosReadKey() : 0; }

// The record's Shift and Ctrl flags from the kit's.
static int modifierFlags(unsigned keyFlags) {
  return ((keyFlags & kit::KeyShifted) ? ShiftedInput : 0) | ((keyFlags & kit::KeyCtrl) ? CtrlInput : 0);
}

void waitEvent(InputEvent& event) {
  // The mouse first, then the keyboard; rather than spinning over the two
  // polls, this sleeps in the window system until something arrives. A
  // key is written into the record only when it is the event, so a mouse
  // event always leaves `key` as the caller had it. The window's close
  // button comes before both, so that a button held down cannot keep it
  // waiting; the wheel after them.
  const auto other = [&event](InputKind kind) {
    event.kind = kind;
    event.x = event.y = -1;
    event.buttons = 0;
    event.flags = 0;
    event.wheel = 0;
  };
  for (;;) {
    if (quitRequested()) return other(NoInput);
    if (closeWaiting()) {
      takeClose();
      return other(CloseInput);
    }
    if (pollMouse()) break;
    if (const int key = pollKey(); key != 0) {
      event.key = static_cast<int16_t>(key);
      break;
    }
    if (const int notch = takeWheelNotch(); notch != 0) {
      other(WheelInput);
      event.x = mouseX;
      event.y = mouseY;
      event.wheel = static_cast<int16_t>(notch);
      return;
    }
    platform::waitForInput();
  }
  event.buttons = mouseButtons;
  event.wheel = 0;
  if (event.buttons != 0) {
    event.kind = MouseInput;
    event.x = mouseX;
    event.y = mouseY;
    event.flags = static_cast<int16_t>((kit::repeatsPress() ? RepeatedInput : 0) | modifierFlags(kit::pressModifiers()));
  } else {
    const unsigned flags = kit::readKeyFlags();
    event.kind = KeyInput;
    event.x = event.y = -1;
    event.flags = static_cast<int16_t>(((flags & kit::KeyRepeated) ? RepeatedInput : 0) | modifierFlags(flags));
  }
}

bool mouseButtonHeld() {
  platform::pollEvents(false);
  return kit::heldButtons() != 0;
}

void waitForRelease() {
  for (;;) {
    platform::pollEvents(true);
    if (kit::heldButtons() == 0 || quitRequested() || closeWaiting()) break;
    platform::waitForInput();
  }
  // The press being waited out, and any made meanwhile, are not reported later.
  kit::dropPendingPresses();
  mouseX = static_cast<int16_t>(kit::pointerX());
  mouseY = static_cast<int16_t>(kit::pointerY());
  mouseButtons = static_cast<int16_t>(kit::heldButtons());
}
