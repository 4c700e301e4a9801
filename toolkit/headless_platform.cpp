// The scripted backend of headless.h: no window; input comes from a script
// whose steps are taken as the program waits for input.
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "graphics.h"
#include "headless.h"
#include "keyboard.h"
#include "kit.h"
#include "platform.h"

namespace {

enum class StepKind { Click, Press, Hold, Release, Move, Key, Close, End, Wheel };

struct Step {
  StepKind kind;
  int x = 0, y = 0, buttons = 0, polls = 0;
  uint16_t code = 0;
  unsigned keyFlags = 0;
  int notches = 0;
  int signal = 0;
};

struct Machine {
  bool displayAvailable = true;
  int videoMemoryKB = 4096;
  bool mouseAvailable = true;
  bool windowOpen = false;
  std::string title;
  long delayTotalMs = 0;
  int presents = 0;
  std::vector<kit::Rect> lastShown;
  std::deque<Step> script;
  int holdPollsLeft = 0;
};

// Built on first use, not before main: its queues allocate.
Machine& machine() {
  static Machine state;
  return state;
}

void take(const Step& step) {
  switch (step.kind) {
    case StepKind::Click:
      kit::modifiersHeld(step.keyFlags);
      kit::buttonPressed(step.x, step.y, step.buttons);
      kit::buttonReleased(step.buttons);
      break;
    case StepKind::Press:
      kit::modifiersHeld(step.keyFlags);
      kit::buttonPressed(step.x, step.y, step.buttons);
      break;
    case StepKind::Hold:
      // The poll that takes this step is the first of its polls.
      machine().holdPollsLeft = step.polls > 0 ? step.polls - 1 : 0;
      break;
    case StepKind::Release:
      kit::buttonReleased(kit::heldButtons());
      break;
    case StepKind::Move:
      kit::pointerMoved(step.x, step.y);
      break;
    case StepKind::Key:
      kit::keyTyped(step.code, step.keyFlags);
      break;
    case StepKind::Close:
      kit::closeRequested();
      break;
    case StepKind::End:
      kit::endRequested(step.signal);
      break;
    case StepKind::Wheel:
      kit::wheelTurned(step.notches);
      break;
  }
}

// As a window system's queue does: while the kit's key buffer is full a key
// step waits in the script, and the first step after it that is no key is
// taken instead, so that no key is dropped.
void takeNextStep() {
  std::deque<Step>& script = machine().script;
  auto next = script.begin();
  if (kit::keyBufferFull())
    while (next != script.end() && next->kind == StepKind::Key) ++next;
  if (next == script.end()) throw headless::ScriptExhausted();
  const Step step = *next;
  script.erase(next);
  take(step);
}

void add(Step step) { machine().script.push_back(step); }

// What a window would update, as the real backend takes it.
void present() {
  ++machine().presents;
  kit::Rect rects[kit::maxChangedRects];
  const int count = kit::takeChangedRects(rects);
  machine().lastShown.assign(rects, rects + count);
}

}  // namespace

namespace platform {

bool openDisplay() { return machine().displayAvailable; }
int videoMemoryKB() { return machine().videoMemoryKB; }
bool mouseAvailable() { return machine().mouseAvailable; }
void openWindow() { machine().windowOpen = true; }
void closeWindow() { machine().windowOpen = false; }
void setTitle(const char* title) { machine().title = title; }
void mouseStarted() {}

void pollEvents(bool mousePoll) {
  // While a button is held the program never blocks: each poll after the
  // one that reports the press stands for a wait and takes a step, unless a
  // hold step still has polls to give.
  if (!mousePoll || kit::heldButtons() == 0 || kit::pressPending()) return;
  if (machine().holdPollsLeft > 0) {
    --machine().holdPollsLeft;
    return;
  }
  takeNextStep();
}

void waitForInput() {
  present();
  takeNextStep();
}

void delay(int milliseconds) {
  present();
  machine().delayTotalMs += milliseconds;
}

// No system clipboard: the kit keeps the program's own.
bool putClipboardText(const std::string&) { return false; }
bool takeClipboardText(std::string&) { return false; }

}  // namespace platform

namespace headless {

void reset() {
  kit::resetState();
  machine() = Machine{};
}

void setDisplayAvailable(bool available) { machine().displayAvailable = available; }
void setVideoMemoryKB(int kilobytes) { machine().videoMemoryKB = kilobytes; }
void setMouseAvailable(bool available) { machine().mouseAvailable = available; }

void click(int x, int y, int buttons, unsigned modifiers) {
  add({StepKind::Click, x, y, buttons, 0, 0, modifiers});
}
void press(int x, int y, int buttons, unsigned modifiers) {
  add({StepKind::Press, x, y, buttons, 0, 0, modifiers});
}
void hold(int polls) { add({StepKind::Hold, 0, 0, 0, polls}); }
void release() { add({StepKind::Release}); }
void move(int x, int y) { add({StepKind::Move, x, y}); }
void key(uint16_t code, unsigned flags) { add({StepKind::Key, 0, 0, 0, 0, code, flags}); }

void type(const std::string& text) {
  for (const char c : text) {
    const uint16_t code = biosKeyForChar(c);
    if (code == 0) throw std::invalid_argument("headless::type: no key types this character");
    key(code);
  }
}

void closeWindow() { add({StepKind::Close}); }
void endProgram(int signal) { add({StepKind::End, 0, 0, 0, 0, 0, 0, 0, signal}); }
void wheel(int notches) { add({StepKind::Wheel, 0, 0, 0, 0, 0, 0, notches}); }
int stepsLeft() { return static_cast<int>(machine().script.size()); }

bool windowOpen() { return machine().windowOpen; }
std::string windowTitle() { return machine().title; }

const uint8_t* palette() {
  static uint8_t copy[paletteBytes];
  readPalette(copy, 0, 255);
  return copy;
}

void setClipboardText(const std::string& text) { kit::keepClipboardText(text); }
std::string clipboardText() { return kit::keptClipboardText(); }

long delayTotalMs() { return machine().delayTotalMs; }
int presents() { return machine().presents; }
std::vector<kit::Rect> shownAtLastPresent() { return machine().lastShown; }

}  // namespace headless
