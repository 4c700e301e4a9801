// The real window: the kit's backend on SDL2, and the only file of the
// project that speaks SDL.
//
// The 640 x 480 byte framebuffer is shown through the window's own surface:
// the rectangles that changed since the last showing are converted through
// a 256-entry colour lookup and scaled by a whole factor straight into it,
// and only they are sent to the window system. The screen is shown when the
// program waits (for input, or in a delay) and when the window system asks
// for it, never by a drawing. The pointer is the window system's cursor in
// the kit's arrow, so moving it costs no showing at all. Mouse state is
// built from button events, not read back from the window system, so quick
// clicks are not lost (kit.h keeps each press until it has been reported).
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics.h"
#include "keyboard.h"
#include "kit.h"
#include "platform.h"
#include "system_files.h"
#include "window_program.h"

// Last: with the X11 driver this brings in Xlib, whose macros nothing above
// should see.
#include <SDL_syswm.h>
#include <signal.h>
#if defined(SDL_VIDEO_DRIVER_X11) && defined(__linux__)
#include <poll.h>
#endif

namespace {

bool videoReady = false;
SDL_Window* window = nullptr;
std::string title;
Uint32 lastPresentTicks = 0;

// The window's surface and where the picture sits in it. `canvas` stands in
// for a surface whose pixels are not 32 bits: the picture is scaled into it
// and blitted across.
SDL_Surface* surface = nullptr;
SDL_Surface* canvas = nullptr;
int scale = 1;
int pictureLeft = 0, pictureTop = 0;
int shownWidth = screenWidth, shownHeight = screenHeight;  // picture pixels that fit the window
bool wholeWindowPending = false;                           // the black bars too

// The pointer: the kit's arrow as the window's cursor at `cursorScale`, or,
// where none could be made, drawn by the kit into the picture.
SDL_Cursor* arrowCursor = nullptr;
int cursorScale = 0;
bool pointerOverPicture = false;
bool desktopCursorShown = true;

// While a button is held the program polls without waiting; the picture is
// then shown at most this often so that drawing still follows.
constexpr Uint32 heldRefreshMs = 16;

// Room left for a window frame and title bar when choosing the scale.
constexpr int frameAllowance = 48;

// The signal that asks the program to end (SIGINT, SIGTERM, SIGHUP), noted
// by a handler of our own: SDL's would turn only two of them into a quit
// event, which cannot be told from the one that follows the window's close
// button. The wait below lets them in only inside its poll, so one that
// comes just before still cuts the wait short.
volatile sig_atomic_t caughtSignal = 0;

extern "C" void noteSignal(int number) { caughtSignal = number; }

void catchEndingSignals() {
  struct sigaction action {};
  action.sa_handler = noteSignal;
  sigemptyset(&action.sa_mask);
  for (const int number : {SIGINT, SIGTERM, SIGHUP}) sigaction(number, &action, nullptr);
}

void passOnSignal() {
  if (caughtSignal != 0) kit::endRequested(caughtSignal);
}

bool initVideo() {
  if (videoReady) return true;
#if defined(__linux__)
  // No display server to talk to: say so before SDL probes its drivers, one
  // of which would print a complaint of its own.
  if (!SDL_getenv("SDL_VIDEODRIVER") && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY"))
    return false;
#endif
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // The window's close button is one press of CLOSE, not a quit.
  SDL_SetHint("SDL_QUIT_ON_LAST_WINDOW_CLOSE", "0");  // from SDL 2.0.22; see handle()
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  catchEndingSignals();
  videoReady = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  // Where the window system has a surface of its own (shared memory on X11,
  // a DIB on Windows), show through it: SDL would otherwise put a renderer
  // behind the window's surface, which costs more than our scaling where
  // there is no GPU and may re-create the window. Elsewhere (Wayland, macOS)
  // SDL's renderer is the only way. SDL_FRAMEBUFFER_ACCELERATION in the
  // environment still overrides it.
  if (const char* driver = videoReady ? SDL_GetCurrentVideoDriver() : nullptr;
      driver && (SDL_strcmp(driver, "x11") == 0 || SDL_strcmp(driver, "windows") == 0))
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  // With no display server SDL falls back to drivers that show nothing; a
  // window nobody can see is no display, unless it was asked for by name.
  if (videoReady && !SDL_getenv("SDL_VIDEODRIVER")) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      videoReady = false;
    }
  }
  return videoReady;
}

// The largest whole scale at which the window fits the desktop's usable area.
int chooseScale() {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  return kit::fittingScale(usable.w, usable.h, 0, frameAllowance);
}

// The kit's arrow at `newScale` as the window's cursor; the kit draws it
// instead when the window system cannot take it.
void makeCursor(int newScale) {
  const int width = kit::arrowWidth * newScale, height = kit::arrowHeight * newScale;
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  kit::renderArrow(newScale, pixels.data());
  SDL_Cursor* made = nullptr;
  if (SDL_Surface* image = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, width * 4,
                                                              SDL_PIXELFORMAT_ARGB8888)) {
    made = SDL_CreateColorCursor(image, 0, 0);
    SDL_FreeSurface(image);
  }
  if (made) SDL_SetCursor(made);
  if (arrowCursor) SDL_FreeCursor(arrowCursor);  // SDL's default comes back if it was still in use
  if (made && cursorScale == 0) kit::setArrowDrawn(false);
  if (!made && cursorScale != 0) kit::setArrowDrawn(true);
  arrowCursor = made;
  cursorScale = made ? newScale : 0;
}

// The window system's cursor is seen over the black bars always, and over
// the picture while the kit's cursor is visible, if it is the arrow.
void showDesktopCursor() {
  const bool shown = !pointerOverPicture || (arrowCursor && cursorVisible());
  if (shown == desktopCursorShown) return;
  SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
  desktopCursorShown = shown;
}

// The window's surface as it is now (a resize makes a new one): the scale
// and place of the picture, bars cleared, the whole picture to be shown.
void layOut() {
  surface = SDL_GetWindowSurface(window);
  if (canvas) SDL_FreeSurface(canvas);
  canvas = nullptr;
  if (!surface) return;
  scale = std::max(1, std::min(surface->w / screenWidth, surface->h / screenHeight));
  pictureLeft = std::max(0, (surface->w - screenWidth * scale) / 2);
  pictureTop = std::max(0, (surface->h - screenHeight * scale) / 2);
  shownWidth = std::min(screenWidth, (surface->w - pictureLeft) / scale);
  shownHeight = std::min(screenHeight, (surface->h - pictureTop) / scale);
  if (surface->format->BytesPerPixel != 4)
    canvas = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  kit::changeEverything();
  wholeWindowPending = true;
  if (scale != cursorScale) makeCursor(scale);
}

// The colour lookup in the pixel format the picture is written in.
void buildLookup(const SDL_PixelFormat* format, uint32_t lookup[256]) {
  kit::buildColourLookup(lookup);
  if (format->format == SDL_PIXELFORMAT_ARGB8888 || format->format == SDL_PIXELFORMAT_RGB888) return;
  for (int i = 0; i < 256; ++i)
    lookup[i] = SDL_MapRGB(format, static_cast<Uint8>(lookup[i] >> 16), static_cast<Uint8>(lookup[i] >> 8),
                           static_cast<Uint8>(lookup[i]));
}

// Shows what changed in the picture since it was last shown.
void present() {
  if (!window) return;
  showDesktopCursor();
  if (SDL_GetWindowSurface(window) != surface) layOut();  // resized meanwhile
  if (!surface) return;
  kit::Rect changed[kit::maxChangedRects];
  const int count = kit::takeChangedRects(changed);
  if (count == 0 && !wholeWindowPending) return;
  SDL_Surface* target = canvas ? canvas : surface;
  uint32_t lookup[256];
  buildLookup(target->format, lookup);
  SDL_Rect updates[kit::maxChangedRects];
  int updateCount = 0;
  if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
  const int pitch = target->pitch / 4;
  uint32_t* picture = static_cast<uint32_t*>(target->pixels) + static_cast<std::ptrdiff_t>(pictureTop) * pitch +
                      pictureLeft;
  for (int i = 0; i < count; ++i) {
    // Only the part of the picture that fits the window.
    kit::Rect r = changed[i];
    r.width = std::min(r.x + r.width, shownWidth) - r.x;
    r.height = std::min(r.y + r.height, shownHeight) - r.y;
    if (r.width <= 0 || r.height <= 0) continue;
    kit::renderScaled(lookup, r, scale, picture, pitch);
    updates[updateCount++] = {pictureLeft + r.x * scale, pictureTop + r.y * scale, r.width * scale,
                              r.height * scale};
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  if (canvas)
    for (int i = 0; i < updateCount; ++i) SDL_BlitSurface(canvas, &updates[i], surface, &updates[i]);
  if (wholeWindowPending)
    SDL_UpdateWindowSurface(window);
  else
    SDL_UpdateWindowSurfaceRects(window, updates, updateCount);
  wholeWindowPending = false;
  lastPresentTicks = SDL_GetTicks();
}

// A window position (in the window system's units) as a picture pixel;
// outside the picture over the black bars.
void toPicture(int windowX, int windowY, int& x, int& y) {
  int windowWidth = 0, windowHeight = 0;
  SDL_GetWindowSize(window, &windowWidth, &windowHeight);
  if (!surface || windowWidth <= 0 || windowHeight <= 0) {
    x = windowX;
    y = windowY;
    return;
  }
  // Window units may be larger than pixels (high DPI).
  const long pixelX = static_cast<long>(windowX) * surface->w / windowWidth - pictureLeft;
  const long pixelY = static_cast<long>(windowY) * surface->h / windowHeight - pictureTop;
  x = static_cast<int>(pixelX < 0 ? -1 : pixelX / scale);
  y = static_cast<int>(pixelY < 0 ? -1 : pixelY / scale);
}

bool insidePicture(int x, int y) { return x >= 0 && x < screenWidth && y >= 0 && y < screenHeight; }

// SDL numbers the buttons left 1, middle 2, right 3; the kit's mask has
// left 1, right 2, middle 4.
int buttonBit(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 1;
    case SDL_BUTTON_RIGHT:
      return 2;
    case SDL_BUTTON_MIDDLE:
      return 4;
    default:
      return 0;
  }
}

unsigned modifiersOf(Uint16 mod) {
  unsigned held = 0;
  if (mod & KMOD_SHIFT) held |= modShift;
  if (mod & KMOD_CTRL) held |= modCtrl;
  if (mod & KMOD_ALT) held |= modAlt;
  if (mod & KMOD_CAPS) held |= modCapsLock;
  if (mod & KMOD_NUM) held |= modNumLock;
  return held;
}

// Shift and Ctrl as the kit's key flags.
unsigned shiftAndCtrl(Uint16 mod) {
  return ((mod & KMOD_SHIFT) ? kit::KeyShifted : 0u) | ((mod & KMOD_CTRL) ? kit::KeyCtrl : 0u);
}

// The event before this one was the window's close button. SDL follows it
// with a quit event of its own when the hint below is not honoured; a quit
// event that does not follow it (the system ending the session) ends the
// program at once, as SIGTERM does.
bool closeJustPressed = false;

void handle(const SDL_Event& event) {
  const bool afterClose = closeJustPressed;
  closeJustPressed = false;
  switch (event.type) {
    case SDL_QUIT:
      if (!afterClose) kit::endRequested(SIGTERM);
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
          // The surface still holds the picture as last shown.
          if (surface && SDL_GetWindowSurface(window) == surface) SDL_UpdateWindowSurface(window);
          present();
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          layOut();
          present();
          break;
        case SDL_WINDOWEVENT_CLOSE:
          kit::closeRequested();
          closeJustPressed = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          // Modifiers pressed or released while another window had the keys.
          kit::modifiersHeld(shiftAndCtrl(static_cast<Uint16>(SDL_GetModState())));
          break;
        case SDL_WINDOWEVENT_LEAVE:
          pointerOverPicture = false;
          showDesktopCursor();
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEMOTION: {
      // Over the black bars a position lies outside the picture; the kit
      // clamps it to the edge.
      int x = 0, y = 0;
      toPicture(event.motion.x, event.motion.y, x, y);
      pointerOverPicture = insidePicture(x, y);
      showDesktopCursor();
      kit::pointerMoved(x, y);
      break;
    }
    case SDL_MOUSEBUTTONDOWN: {
      // A press over the black bars is not a press on the picture.
      int x = 0, y = 0;
      toPicture(event.button.x, event.button.y, x, y);
      if (const int bit = buttonBit(event.button.button); bit && insidePicture(x, y)) kit::buttonPressed(x, y, bit);
      break;
    }
    case SDL_MOUSEBUTTONUP:
      if (const int bit = buttonBit(event.button.button)) kit::buttonReleased(bit);
      break;
    case SDL_KEYDOWN:
      // Key repeats are the BIOS's typematic repeat and count as keys.
      kit::modifiersHeld(shiftAndCtrl(event.key.keysym.mod));
      if (const uint16_t code = biosKeyCode(event.key.keysym.scancode, modifiersOf(event.key.keysym.mod)))
        kit::keyTyped(code, (event.key.repeat ? kit::KeyRepeated : 0u) | shiftAndCtrl(event.key.keysym.mod));
      break;
    case SDL_KEYUP:
      kit::modifiersHeld(shiftAndCtrl(event.key.keysym.mod));
      break;
    case SDL_MOUSEWHEEL: {
      // SDL counts a turn away from the user as positive, unless the system
      // flips it ("natural" scrolling), which it reports.
      const int away = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      if (away != 0) kit::wheelTurned(-away);
      break;
    }
    default:
      break;
  }
}

// The next event SDL holds. While the kit's 15-key buffer is full a key
// stays in SDL's queue, so that none is dropped however fast keys come;
// the events after it (a button released, say) are taken meanwhile.
bool takeEvent(SDL_Event& event) {
  if (!kit::keyBufferFull()) return SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
  return SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_KEYDOWN - 1) > 0 ||
         SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_KEYDOWN + 1, SDL_LASTEVENT) > 0;
}

void drainEvents() {
  SDL_PumpEvents();
  SDL_Event event;
  while (takeEvent(event)) handle(event);
  passOnSignal();
}

// SDL's own wait, when it reads an event from the X server, sends the window
// a wake-up message over a second connection. If the window is destroyed
// before the server gets to that message (a loaded machine, the program
// ending on that very event), the error is reported when SDL closes that
// connection, and Xlib ends the program with 1. So on X11 we wait on the
// connection ourselves and SDL never sends one. False: no event (not X11,
// or an error); the caller falls back to SDL's wait.
bool waitOnConnection(SDL_Event& event) {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(__linux__)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  pollfd connection{ConnectionNumber(info.info.x11.display), POLLIN, 0};
  // The ending signals are let in only inside the poll (see caughtSignal).
  sigset_t ending, before;
  sigemptyset(&ending);
  for (const int number : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&ending, number);
  pthread_sigmask(SIG_BLOCK, &ending, &before);
  bool got = false;
  for (;;) {
    SDL_PumpEvents();  // reads all the connection holds, so the poll below sees only what is new
    got = takeEvent(event);
    if (got || caughtSignal != 0) break;
    ppoll(&connection, 1, nullptr, &before);
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return got;
#else
  (void)event;
  return false;
#endif
}

}  // namespace

namespace platform {

bool openDisplay() { return initVideo(); }

int videoMemoryKB() {
  SDL_DisplayMode mode;
  if (!initVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0) return 0;
  const long bytes = static_cast<long>(mode.w) * mode.h * SDL_BYTESPERPIXEL(mode.format);
  return static_cast<int>(bytes / 1024);
}

bool mouseAvailable() { return initVideo(); }

void openWindow() {
  if (window || !initVideo()) return;
  const int initialScale = chooseScale();
  window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, screenWidth * initialScale,
                            screenHeight * initialScale, SDL_WINDOW_RESIZABLE);
  if (!window) return;
  SDL_SetWindowMinimumSize(window, screenWidth, screenHeight);
  layOut();
  // Keys are read as keys; no text input method is wanted.
  SDL_StopTextInput();
}

void closeWindow() {
  if (canvas) SDL_FreeSurface(canvas);
  if (window) SDL_DestroyWindow(window);  // frees its surface
  if (arrowCursor) SDL_FreeCursor(arrowCursor);
  canvas = nullptr;
  surface = nullptr;
  window = nullptr;
  arrowCursor = nullptr;
  cursorScale = 0;
  if (videoReady) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  videoReady = false;
  desktopCursorShown = true;
  pointerOverPicture = false;
  kit::setArrowDrawn(true);
}

void setTitle(const char* text) {
  title = text;
  if (window) SDL_SetWindowTitle(window, title.c_str());
}

void mouseStarted() {
  // Start from where the pointer really is, if it is over the window.
  if (!window || SDL_GetMouseFocus() != window) return;
  int windowX = 0, windowY = 0, x = 0, y = 0;
  SDL_GetMouseState(&windowX, &windowY);
  toPicture(windowX, windowY, x, y);
  pointerOverPicture = insidePicture(x, y);
  kit::pointerMoved(x, y);
}

void pollEvents(bool) {
  if (!videoReady) return;
  drainEvents();
  if (kit::heldButtons() != 0 && SDL_GetTicks() - lastPresentTicks >= heldRefreshMs) present();
}

void waitForInput() {
  if (!videoReady) {
    // Nothing to wait on: do not spin.
    SDL_Delay(10);
    return;
  }
  present();
  SDL_Event event;
  if (waitOnConnection(event))
    handle(event);
  else if (caughtSignal == 0)
    // Elsewhere SDL waits; a signal, or a key waiting for room in the
    // kit's buffer, is seen within this time.
    (void)SDL_WaitEventTimeout(nullptr, 100);
  drainEvents();
}

void delay(int milliseconds) {
  present();
  SDL_Delay(static_cast<Uint32>(milliseconds));
}

bool putClipboardText(const std::string& text) { return videoReady && SDL_SetClipboardText(text.c_str()) == 0; }

bool takeClipboardText(std::string& text) {
  if (!videoReady) return false;
  // SDL gives an empty string, never null, for an empty clipboard or a
  // failure; the X11 request waits for the owner's answer.
  char* got = SDL_GetClipboardText();
  if (!got) return false;
  text = got;
  SDL_free(got);
  return true;
}

}  // namespace platform

int runWindowProgram(int argc, char** argv, int (*program)(int, char**)) {
  return withUtf8Arguments(argc, argv, program);
}
