// The web page: the kit's backend on the browser's canvas, and the only file
// of the project that speaks emscripten.
//
// The 640 x 480 byte framebuffer is shown on a canvas of exactly that many
// pixels; the browser scales the canvas by the whole factor chosen here
// (CSS size, nearest-neighbour), with the page's black around it as the bars.
// Only the rectangles that changed since the last showing are converted and
// put on the canvas. The screen is shown when the program waits (for input,
// or in a delay), never by a drawing. The pointer is a CSS cursor made from
// the kit's arrow, so moving it costs no showing at all.
//
// The program's loops stay as they are: a wait is an ASYNCIFY sleep on a
// promise that the next event resolves, so an idle page runs no timer and no
// animation frame. Events feed the kit from the browser's handlers while the
// program sleeps; mouse state is built from button events, as on the desktop.
//
// The page's clipboard is reached only through the browser's own copy and
// paste, the one way every browser allows without asking: a copy is a `copy`
// command made while the key that asked for it still counts as the user's
// gesture; a paste key (Ctrl+V, Shift+Insert) waits in the key queue until
// the browser's `paste` event it causes has brought the clipboard's text.
//
// The page's files (packaging/web/page.js) are bridged here too: formats'
// file calls report a file written whole (pageFileReplacing,
// pageFileSynced), and the page writes it back to the user's file or offers
// it as a download.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "graphics.h"
#include "keyboard.h"
#include "kit.h"
#include "platform.h"
#include "window_program.h"

namespace {

constexpr const char* canvasTarget = "#canvas";
constexpr const char* screenTarget = "#screen";

bool windowOpen = false;
bool callbacksSet = false;
bool eventSinceWait = false;  // an event arrived since the last wait ended
double lastPresentMs = 0;
double lastYieldMs = 0;

// The picture as RGBA bytes, the canvas's own layout.
std::vector<uint32_t> rgba(static_cast<size_t>(screenWidth) * screenHeight);

// Where the canvas sits in the page, in CSS pixels, and the scale it is shown at.
double canvasLeft = 0, canvasTop = 0, canvasCssWidth = screenWidth, canvasCssHeight = screenHeight;
int scale = 1;
int cursorScale = 0;
int cursorShown = -1;  // as the canvas shows it: 1 the arrow, 0 none, -1 not set yet

// Keys the kit's 15-key buffer had no room for yet, in the order typed. The
// desktop backends leave such keys in the window system's queue; the page
// hands each key over once, so they wait here and none is dropped however
// fast they come.
struct WaitingKey {
  uint16_t code;
  unsigned flags;
};
std::deque<WaitingKey> keysWaiting;
// A paste key waits for the browser's paste event; the keys after it too.
bool pasteAwaited = false;
// The page clipboard's text as the last paste event brought it; forgotten
// when the program copies, its own text being the newer.
std::optional<std::string> pastedText;
std::string pasteBuffer;

// While a button is held the program polls without waiting; the picture is
// then shown, and the browser given its turn, at most this often.
constexpr double heldRefreshMs = 16;
// A program that polls in a loop of its own still lets the page live.
constexpr double longestWithoutYieldMs = 50;

// ---- The page's side ----

EM_JS(void, jsPutRect, (const uint32_t* pixels, int x, int y, int width, int height), {
  const canvas = document.getElementById('canvas');
  if (!canvas) return;
  if (!Module.suiteContext) Module.suiteContext = canvas.getContext('2d', {alpha: false});
  const bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, 640 * 480 * 4);
  Module.suiteContext.putImageData(new ImageData(bytes, 640, 480), 0, 0, x, y, width, height);
  if (Module.suiteFirstFrame) {
    Module.suiteFirstFrame();
    Module.suiteFirstFrame = null;
  }
});

// The screen area in device pixels, and a scale the page fixed (0: none).
EM_JS(int, jsScreenArea, (double* area), {
  const screen = document.getElementById('screen');
  const ratio = window.devicePixelRatio || 1;
  const box = screen ? screen.getBoundingClientRect() : {width: 640, height: 480};
  HEAPF64[(area >> 3) + 0] = box.width * ratio;
  HEAPF64[(area >> 3) + 1] = box.height * ratio;
  return Module.suiteScale || 0;
});

// Shows the canvas at `scale` device pixels a picture pixel; reports its
// place in CSS pixels.
EM_JS(void, jsPlaceCanvas, (int scale, double* place), {
  const canvas = document.getElementById('canvas');
  if (!canvas) return;
  const ratio = window.devicePixelRatio || 1;
  canvas.style.width = (640 * scale / ratio) + 'px';
  canvas.style.height = (480 * scale / ratio) + 'px';
  const box = canvas.getBoundingClientRect();
  HEAPF64[(place >> 3) + 0] = box.left;
  HEAPF64[(place >> 3) + 1] = box.top;
  HEAPF64[(place >> 3) + 2] = box.width;
  HEAPF64[(place >> 3) + 3] = box.height;
});

// The arrow as the canvas's cursor; `pixels` are ARGB8888, 0 transparent.
EM_JS(void, jsMakeCursor, (const uint32_t* pixels, int width, int height), {
  const image = document.createElement('canvas');
  image.width = width;
  image.height = height;
  const context = image.getContext('2d');
  const data = context.createImageData(width, height);
  for (let i = 0; i < width * height; ++i) {
    const argb = HEAPU32[(pixels >> 2) + i];
    data.data[i * 4] = (argb >>> 16) & 255;
    data.data[i * 4 + 1] = (argb >>> 8) & 255;
    data.data[i * 4 + 2] = argb & 255;
    data.data[i * 4 + 3] = (argb >>> 24) & 255;
  }
  context.putImageData(data, 0, 0);
  Module.suiteCursor = 'url(' + image.toDataURL('image/png') + ') 0 0, default';
});

EM_JS(void, jsShowCursor, (int shown), {
  const canvas = document.getElementById('canvas');
  if (canvas) canvas.style.cursor = shown && Module.suiteCursor ? Module.suiteCursor : 'none';
});

EM_JS(void, jsWake, (), {
  if (Module.suiteWake) {
    const wake = Module.suiteWake;
    Module.suiteWake = null;
    wake();
  }
});

EM_ASYNC_JS(void, jsWaitForEvent, (), {
  await new Promise(resolve => { Module.suiteWake = resolve; });
});

EM_JS(void, jsWindowOpened, (int open), {
  if (Module.suiteWindowOpened) Module.suiteWindowOpened(!!open);
});

// Puts `text` on the page's clipboard through a copy command; 1 when the
// browser let it (only within a user's gesture).
EM_JS(int, jsCopyText, (const char* text), {
  const copied = UTF8ToString(text);
  let put = false;
  const onCopy = event => {
    event.clipboardData.setData('text/plain', copied);
    event.preventDefault();
    put = true;
  };
  document.addEventListener('copy', onCopy, true);
  let done = false;
  try {
    done = document.execCommand('copy');
  } catch (error) {
  }
  document.removeEventListener('copy', onCopy, true);
  return done && put ? 1 : 0;
});

// The paste event a paste key causes hands its text to pageClipboardPasted;
// when none comes (the browser pastes nothing there), the key goes on alone.
EM_JS(void, jsListenForPaste, (int listening), {
  if (Module.suiteOnPaste) document.removeEventListener('paste', Module.suiteOnPaste, true);
  Module.suiteOnPaste = null;
  if (!listening) return;
  Module.suiteOnPaste = event => {
    if (!Module.suitePasteAwaited) return;
    Module.suitePasteAwaited = false;
    event.preventDefault();
    const text = event.clipboardData ? event.clipboardData.getData('text/plain') : "";
    const length = lengthBytesUTF8(text);
    stringToUTF8(text, _pageClipboardBuffer(length), length + 1);
    _pageClipboardPasted(1);
  };
  document.addEventListener('paste', Module.suiteOnPaste, true);
});

EM_JS(void, jsAwaitPaste, (), {
  Module.suitePasteAwaited = true;
  setTimeout(() => {
    // Not when the window has closed meanwhile (the program may have ended).
    if (!Module.suitePasteAwaited || !Module.suiteOnPaste) return;
    Module.suitePasteAwaited = false;
    _pageClipboardPasted(0);
  }, 0);
});

// Written files, for the page to write back (packaging/web/page.js); 0 on success.
EM_ASYNC_JS(int, jsFileReplacing, (const char* from, const char* to), {
  if (!Module.suiteFileWritten) return 0;
  return await Module.suiteFileWritten(UTF8ToString(from), UTF8ToString(to));
});

EM_ASYNC_JS(int, jsFileSynced, (int descriptor), {
  if (!Module.suiteFileWritten) return 0;
  const stream = FS.getStream(descriptor);
  if (!stream) return 0;
  return await Module.suiteFileWritten(stream.path, stream.path);
});

// ---- Showing the picture ----

void makeCursor(int newScale) {
  const int width = kit::arrowWidth * newScale, height = kit::arrowHeight * newScale;
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  kit::renderArrow(newScale, pixels.data());
  jsMakeCursor(pixels.data(), width, height);
  cursorScale = newScale;
  cursorShown = -1;  // set by the next present
}

// The largest whole scale that fits the page's screen area (no frame
// around it), unless the page fixed one.
void layOut() {
  double area[2];
  const int fixed = jsScreenArea(area);
  scale = fixed > 0 ? fixed : kit::fittingScale(static_cast<int>(area[0]), static_cast<int>(area[1]), 0, 0);
  double place[4];
  jsPlaceCanvas(scale, place);
  canvasLeft = place[0];
  canvasTop = place[1];
  canvasCssWidth = place[2] > 0 ? place[2] : screenWidth;
  canvasCssHeight = place[3] > 0 ? place[3] : screenHeight;
  // The cursor's image is in CSS pixels: one arrow pixel per picture pixel.
  const int arrowScale = std::max(1, static_cast<int>(std::lround(canvasCssWidth / screenWidth)));
  if (arrowScale != cursorScale) makeCursor(arrowScale);
}

// The colour lookup in the canvas's byte order (R, G, B, A in memory).
void buildLookup(uint32_t lookup[256]) {
  kit::buildColourLookup(lookup);
  for (int i = 0; i < 256; ++i) {
    const uint32_t argb = lookup[i];
    lookup[i] = 0xFF000000u | (argb & 0x00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16);
  }
}

void present() {
  if (!windowOpen) return;
  if (const int shown = cursorVisible() ? 1 : 0; shown != cursorShown) {
    cursorShown = shown;
    jsShowCursor(shown);
  }
  kit::Rect changed[kit::maxChangedRects];
  const int count = kit::takeChangedRects(changed);
  lastPresentMs = emscripten_get_now();
  if (count == 0) return;
  uint32_t lookup[256];
  buildLookup(lookup);
  for (int i = 0; i < count; ++i) {
    const kit::Rect& r = changed[i];
    kit::renderScaled(lookup, r, 1, rgba.data(), screenWidth);
    jsPutRect(rgba.data(), r.x, r.y, r.width, r.height);
  }
}

// ---- Input ----

void woken() {
  eventSinceWait = true;
  jsWake();
}

// Moves waiting keys into the kit's buffer while it has room; true when any moved.
bool passWaitingKeys() {
  bool passed = false;
  while (!pasteAwaited && !keysWaiting.empty() && !kit::keyBufferFull()) {
    kit::keyTyped(keysWaiting.front().code, keysWaiting.front().flags);
    keysWaiting.pop_front();
    passed = true;
  }
  return passed;
}

// A page position (CSS pixels from the viewport's corner) as a picture
// pixel; outside the picture over the black bars.
void toPicture(double clientX, double clientY, int& x, int& y) {
  x = static_cast<int>(std::floor((clientX - canvasLeft) * screenWidth / canvasCssWidth));
  y = static_cast<int>(std::floor((clientY - canvasTop) * screenHeight / canvasCssHeight));
}

bool insidePicture(int x, int y) { return x >= 0 && x < screenWidth && y >= 0 && y < screenHeight; }

// The page numbers the buttons left 0, middle 1, right 2; the kit's mask has
// left 1, right 2, middle 4.
int buttonBit(unsigned short button) {
  switch (button) {
    case 0: return 1;
    case 2: return 2;
    case 1: return 4;
    default: return 0;
  }
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void*) {
  int x = 0, y = 0;
  toPicture(event->clientX, event->clientY, x, y);
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
      kit::pointerMoved(x, y);
      break;
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      // A press over the black bars, or on the page around, is not a press on the picture.
      if (!insidePicture(x, y)) return EM_FALSE;
      kit::pointerMoved(x, y);
      kit::modifiersHeld((event->shiftKey ? kit::KeyShifted : 0u) | (event->ctrlKey ? kit::KeyCtrl : 0u));
      if (const int bit = buttonBit(event->button)) kit::buttonPressed(x, y, bit);
      break;
    case EMSCRIPTEN_EVENT_MOUSEUP:
      if (const int bit = buttonBit(event->button); bit && (kit::heldButtons() & bit)) kit::buttonReleased(bit);
      break;
    default:
      return EM_FALSE;
  }
  woken();
  return type == EMSCRIPTEN_EVENT_MOUSEDOWN;  // no text selection, no focus change
}

EM_BOOL onWheel(int, const EmscriptenWheelEvent* event, void*) {
  int x = 0, y = 0;
  toPicture(event->mouse.clientX, event->mouse.clientY, x, y);
  if (!insidePicture(x, y)) return EM_FALSE;
  // A notch is 100 pixels or 3 lines in every browser we know; a page is one.
  static double rest = 0;
  const double perNotch = event->deltaMode == DOM_DELTA_PIXEL ? 100 : event->deltaMode == DOM_DELTA_LINE ? 3 : 1;
  rest += event->deltaY / perNotch;
  const int notches = static_cast<int>(rest);  // towards zero
  rest -= notches;
  if (notches != 0) {
    kit::wheelTurned(notches);
    woken();
  }
  return EM_TRUE;
}

// KeyboardEvent.code of each USB HID usage from 0x04 to 0x63 (the numbering
// keyboard.h takes), in order.
constexpr const char* keyCodeNames[] = {
    "KeyA", "KeyB", "KeyC", "KeyD", "KeyE", "KeyF", "KeyG", "KeyH", "KeyI", "KeyJ", "KeyK", "KeyL",
    "KeyM", "KeyN", "KeyO", "KeyP", "KeyQ", "KeyR", "KeyS", "KeyT", "KeyU", "KeyV", "KeyW", "KeyX",
    "KeyY", "KeyZ", "Digit1", "Digit2", "Digit3", "Digit4", "Digit5", "Digit6", "Digit7", "Digit8",
    "Digit9", "Digit0", "Enter", "Escape", "Backspace", "Tab", "Space", "Minus", "Equal", "BracketLeft",
    "BracketRight", "Backslash", "IntlHash", "Semicolon", "Quote", "Backquote", "Comma", "Period", "Slash",
    "CapsLock", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "PrintScreen", "ScrollLock", "Pause", "Insert", "Home", "PageUp", "Delete", "End", "PageDown",
    "ArrowRight", "ArrowLeft", "ArrowDown", "ArrowUp", "NumLock", "NumpadDivide", "NumpadMultiply",
    "NumpadSubtract", "NumpadAdd", "NumpadEnter", "Numpad1", "Numpad2", "Numpad3", "Numpad4", "Numpad5",
    "Numpad6", "Numpad7", "Numpad8", "Numpad9", "Numpad0", "NumpadDecimal",
};
constexpr int firstKeyUsage = 0x04;

int hidUsageOf(const char* code) {
  for (size_t i = 0; i < sizeof keyCodeNames / sizeof keyCodeNames[0]; ++i)
    if (std::strcmp(code, keyCodeNames[i]) == 0) return firstKeyUsage + static_cast<int>(i);
  return 0;
}

// The page reports no lock states; they show in what a key types: a letter
// typed in the other case than Shift says, a keypad key typing its digit.
unsigned lockStatesOf(const EmscriptenKeyboardEvent& event) {
  unsigned locks = 0;
  const std::string code = event.code, key = event.key;
  if (code.rfind("Key", 0) == 0 && key.size() == 1 && std::isalpha(static_cast<unsigned char>(key[0])) &&
      (std::isupper(static_cast<unsigned char>(key[0])) != 0) != (event.shiftKey != 0))
    locks |= modCapsLock;
  if (code.rfind("Numpad", 0) == 0 && key.size() == 1 && (std::isdigit(static_cast<unsigned char>(key[0])) || key == "."))
    locks |= event.shiftKey ? 0 : modNumLock;
  return locks;
}

// The keys the browser pastes with (the page's own, whatever the program
// makes of them).
bool isPasteKey(int usage, unsigned modifiers) {
  constexpr int usageV = 0x19, usageInsert = 0x49;
  const unsigned held = modifiers & (modShift | modCtrl | modAlt);
  return (usage == usageV && held == modCtrl) || (usage == usageInsert && held == modShift);
}

EM_BOOL onKey(int, const EmscriptenKeyboardEvent* event, void*) {
  // Keys with the system's own modifier stay the browser's (copy, reload, ...).
  if (event->metaKey) return EM_FALSE;
  const int usage = hidUsageOf(event->code);
  if (usage == 0) return EM_FALSE;
  unsigned modifiers = lockStatesOf(*event);
  if (event->shiftKey) modifiers |= modShift;
  if (event->ctrlKey) modifiers |= modCtrl;
  if (event->altKey) modifiers |= modAlt;
  const uint16_t code = biosKeyCode(usage, modifiers);
  if (code == 0) return EM_FALSE;  // a modifier alone, a combination the BIOS drops
  // Key repeats are the BIOS's typematic repeat and count as keys.
  keysWaiting.push_back({code, (event->repeat ? kit::KeyRepeated : 0u) | (event->shiftKey ? kit::KeyShifted : 0u) |
                                   (event->ctrlKey ? kit::KeyCtrl : 0u)});
  if (isPasteKey(usage, modifiers)) {
    // The browser's paste follows this event, unless it is prevented.
    pasteAwaited = true;
    jsAwaitPaste();
    return EM_FALSE;
  }
  passWaitingKeys();
  woken();
  return EM_TRUE;  // not the browser's: Tab, Backspace, F1 ...
}

EM_BOOL onResize(int, const EmscriptenUiEvent*, void*) {
  layOut();
  return EM_FALSE;
}

void setCallbacks() {
  if (callbacksSet) return;
  callbacksSet = true;
  // Motion and release anywhere in the page: a drag may leave the picture.
  const char* page = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  emscripten_set_mousemove_callback(page, nullptr, EM_FALSE, onMouse);
  emscripten_set_mouseup_callback(page, nullptr, EM_FALSE, onMouse);
  emscripten_set_mousedown_callback(screenTarget, nullptr, EM_FALSE, onMouse);
  emscripten_set_wheel_callback(screenTarget, nullptr, EM_FALSE, onWheel);
  emscripten_set_keydown_callback(page, nullptr, EM_FALSE, onKey);
  emscripten_set_resize_callback(page, nullptr, EM_FALSE, onResize);
}

// Gives the browser its turn without waiting for an event.
void yieldToPage() {
  emscripten_sleep(0);
  lastYieldMs = emscripten_get_now();
}

}  // namespace

namespace platform {

bool openDisplay() {
  double width = 0, height = 0;
  return emscripten_get_element_css_size(canvasTarget, &width, &height) == EMSCRIPTEN_RESULT_SUCCESS;
}

int videoMemoryKB() {
  // A canvas has what the page gives it; say what a 32-bit screen of the
  // device would hold, as the desktop does.
  const int width = EM_ASM_INT({ return screen.width * (window.devicePixelRatio || 1); });
  const int height = EM_ASM_INT({ return screen.height * (window.devicePixelRatio || 1); });
  return static_cast<int>(static_cast<long>(width) * height * 4 / 1024);
}

bool mouseAvailable() { return openDisplay(); }

void openWindow() {
  if (windowOpen) return;
  emscripten_set_canvas_element_size(canvasTarget, screenWidth, screenHeight);
  windowOpen = true;
  setCallbacks();
  jsListenForPaste(1);
  jsWindowOpened(1);
  kit::setArrowDrawn(false);
  layOut();
  kit::changeEverything();
}

void closeWindow() {
  if (!windowOpen) return;
  windowOpen = false;
  jsListenForPaste(0);
  jsShowCursor(0);
  cursorShown = -1;
  cursorScale = 0;
  jsWindowOpened(0);
  kit::setArrowDrawn(true);
}

void setTitle(const char* title) { emscripten_set_window_title(title); }

void mouseStarted() {}  // the page reports the pointer only as it moves

void pollEvents(bool) {
  passWaitingKeys();
  const double now = emscripten_get_now();
  if (kit::heldButtons() != 0 && now - lastPresentMs >= heldRefreshMs) {
    present();
    yieldToPage();  // the release comes from the page
  } else if (now - lastYieldMs >= longestWithoutYieldMs) {
    yieldToPage();
  }
}

void waitForInput() {
  present();
  if (passWaitingKeys()) eventSinceWait = true;
  if (!eventSinceWait) jsWaitForEvent();
  eventSinceWait = false;
  lastYieldMs = emscripten_get_now();
}

void delay(int milliseconds) {
  present();
  emscripten_sleep(static_cast<unsigned>(milliseconds));
  lastYieldMs = emscripten_get_now();
}

bool putClipboardText(const std::string& text) {
  pastedText.reset();
  return jsCopyText(text.c_str()) != 0;
}

bool takeClipboardText(std::string& text) {
  if (!pastedText) return false;
  text = *pastedText;
  return true;
}

}  // namespace platform

// The paste event's text: first room for `length` bytes and the NUL, then
// the text's arrival (withText 0: no event came), which lets the keys go on.
extern "C" EMSCRIPTEN_KEEPALIVE char* pageClipboardBuffer(int length) {
  pasteBuffer.assign(static_cast<size_t>(std::max(length, 0)) + 1, '\0');
  return pasteBuffer.data();
}

extern "C" EMSCRIPTEN_KEEPALIVE void pageClipboardPasted(int withText) {
  if (withText) pastedText = std::string(pasteBuffer.c_str());
  pasteAwaited = false;
  passWaitingKeys();
  woken();
}

// formats' file calls on a file written whole (system_files.cpp): the page
// writes it back to the user's file or offers it; false when that failed.
bool pageFileReplacing(const char* from, const char* to) { return jsFileReplacing(from, to) == 0; }
bool pageFileSynced(int descriptor) { return jsFileSynced(descriptor) == 0; }

int runWindowProgram(int argc, char** argv, int (*program)(int, char**)) { return program(argc, argv); }
