// The real window: the kit's backend on SDL2, and the only file of the
// project that speaks SDL.
//
// The 640 x 480 byte framebuffer is converted through a 256-entry ARGB lookup
// into a streaming texture whenever the screen is shown; SDL scales it by a
// whole factor with black bars. The screen is shown when the program waits
// (for input, or in a delay) and when the window system asks for it, never
// by a drawing. Mouse state is built from button events, not read back from
// the window system, so quick clicks are not lost (kit.h keeps each press
// until it has been reported).
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "graphics.h"
#include "keyboard.h"
#include "kit.h"
#include "platform.h"

namespace {

bool videoReady = false;
SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
std::string title;
Uint32 lastPresentTicks = 0;
bool desktopCursorShown = true;

// While a button is held the program polls without waiting; the picture is
// then shown at most this often so the pointer and any drawing still follow.
constexpr Uint32 heldRefreshMs = 16;

// Room left for a window frame and title bar when choosing the scale.
constexpr int frameAllowance = 48;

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
  // The software renderer keeps the window it was given (an OpenGL one may
  // re-create it); SDL_RENDER_DRIVER in the environment still overrides it.
  SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  videoReady = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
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
  const int scale = std::min(usable.w / screenWidth, (usable.h - frameAllowance) / screenHeight);
  return std::max(scale, 1);
}

// Shows the picture when something in it changed since it was last shown,
// or always when the window system lost it (exposed, resized).
void present(bool force = false) {
  if (!renderer || !texture || (!force && !kit::screenChanged())) return;
  uint32_t lookup[256];
  kit::buildColourLookup(lookup);
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
    kit::renderArgb(lookup, static_cast<uint32_t*>(pixels), pitch / 4);
    SDL_UnlockTexture(texture);
  }
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  SDL_RenderPresent(renderer);
  lastPresentTicks = SDL_GetTicks();
}

bool insidePicture(int x, int y) { return x >= 0 && x < screenWidth && y >= 0 && y < screenHeight; }

// The kit draws its own arrow over the picture; the desktop's shows only
// over the black bars, where the kit's cannot go.
void showDesktopCursor(bool shown) {
  if (shown == desktopCursorShown) return;
  SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
  desktopCursorShown = shown;
}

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

// The event before this one was the window's close button. SDL follows it
// with a quit event of its own when the hint below is not honoured; a quit
// event that does not follow it is a signal (SIGINT, SIGTERM), which ends
// the program at once.
bool closeJustPressed = false;

void handle(const SDL_Event& event) {
  const bool afterClose = closeJustPressed;
  closeJustPressed = false;
  switch (event.type) {
    case SDL_QUIT:
      if (!afterClose) kit::endRequested();
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          present(true);
          break;
        case SDL_WINDOWEVENT_CLOSE:
          kit::closeRequested();
          closeJustPressed = true;
          break;
        case SDL_WINDOWEVENT_LEAVE:
          showDesktopCursor(true);
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEMOTION:
      // Positions arrive in picture pixels; over the black bars they lie
      // outside it and are clamped to its edge.
      showDesktopCursor(!insidePicture(event.motion.x, event.motion.y));
      kit::pointerMoved(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
      // A press over the black bars is not a press on the picture.
      if (const int bit = buttonBit(event.button.button); bit && insidePicture(event.button.x, event.button.y))
        kit::buttonPressed(event.button.x, event.button.y, bit);
      break;
    case SDL_MOUSEBUTTONUP:
      if (const int bit = buttonBit(event.button.button)) kit::buttonReleased(bit);
      break;
    case SDL_KEYDOWN:
      // Key repeats are the BIOS's typematic repeat and count as keys.
      if (const uint16_t code = biosKeyCode(event.key.keysym.scancode, modifiersOf(event.key.keysym.mod)))
        kit::keyTyped(code, (event.key.repeat ? kit::KeyRepeated : 0u) |
                                ((event.key.keysym.mod & KMOD_SHIFT) ? kit::KeyShifted : 0u));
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

void drainEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) handle(event);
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
  const int scale = chooseScale();
  window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, screenWidth * scale,
                            screenHeight * scale, SDL_WINDOW_RESIZABLE);
  if (!window) return;
  SDL_SetWindowMinimumSize(window, screenWidth, screenHeight);
  renderer = SDL_CreateRenderer(window, -1, 0);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) return;
  SDL_RenderSetLogicalSize(renderer, screenWidth, screenHeight);
  SDL_RenderSetIntegerScale(renderer, SDL_TRUE);
  texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, screenWidth,
                              screenHeight);
  // Keys are read as keys; no text input method is wanted.
  SDL_StopTextInput();
  showDesktopCursor(false);
}

void closeWindow() {
  if (texture) SDL_DestroyTexture(texture);
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  texture = nullptr;
  renderer = nullptr;
  window = nullptr;
  if (videoReady) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  videoReady = false;
  desktopCursorShown = true;
}

void setTitle(const char* text) {
  title = text;
  if (window) SDL_SetWindowTitle(window, title.c_str());
}

void mouseStarted() {
  // Start from where the pointer really is, if it is over the window.
  if (!window || !renderer || SDL_GetMouseFocus() != window) return;
  int x = 0, y = 0;
  SDL_GetMouseState(&x, &y);
  float logicalX = 0, logicalY = 0;
  SDL_RenderWindowToLogical(renderer, x, y, &logicalX, &logicalY);
  kit::pointerMoved(static_cast<int>(logicalX), static_cast<int>(logicalY));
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
  if (SDL_WaitEvent(&event)) handle(event);
  drainEvents();
}

void delay(int milliseconds) {
  present();
  SDL_Delay(static_cast<Uint32>(milliseconds));
}

}  // namespace platform
