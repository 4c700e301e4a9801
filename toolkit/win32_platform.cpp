// The real window on Windows: the kit's backend on the Win32 API, and the
// only file of the project that speaks the Windows window API.
//
// The 640 x 480 byte framebuffer is painted as it stands: an 8-bit DIB whose
// colour table is the palette, stretched by a whole factor with black bars
// around it; only the rectangles that changed since the last showing are
// painted. The screen is shown when the program waits (for input, or in a
// delay) and when Windows asks for it, never by a drawing. The pointer is a
// system cursor made from the kit's arrow, so moving it costs no painting.
// Mouse state is built from button messages, not read back from the window
// system, so quick clicks are not lost (kit.h keeps each press until it has
// been reported); keys come from their set-1 scan codes through the kit's
// key map. The process is per-monitor DPI aware: Windows does not stretch
// (and blur) the picture, and the whole-factor scale is ours.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "console.h"
#include "graphics.h"
#include "keyboard.h"
#include "kit.h"
#include "platform.h"
#include "system_files.h"
#include "window_program.h"

namespace {

const wchar_t* const windowClassName = L"KorvathMapSuiteWindow";

HWND window = nullptr;
HCURSOR arrowCursor = nullptr;
int arrowScale = 0;  // the scale `arrowCursor` was made for
bool pointerOverPicture = false;
std::wstring title;
ULONGLONG lastPresentTicks = 0;
bool dpiAwarenessSet = false;
int wheelRest = 0;  // wheel movement short of a whole notch
// Set by the console's Ctrl+C or close, on a thread of its own, to the
// number of the signal that stands for it elsewhere; the window's thread
// ends the program as that signal does.
std::atomic<int> endSignal{0};
constexpr int hangUpSignal = 1, interruptSignal = 2, terminateSignal = 15;

// While a button is held the program polls without waiting; the picture is
// then shown at most this often so any drawing still follows.
constexpr ULONGLONG heldRefreshMs = 16;
constexpr UINT_PTR delayTimerId = 1;
constexpr DWORD windowStyle = WS_OVERLAPPEDWINDOW;

struct Placement {
  int scale, left, top;
};

// Before any window or metric: a window that is not DPI aware is painted at
// 96 dpi and stretched by Windows, which blurs every pixel.
void becomeDpiAware() {
  if (dpiAwarenessSet) return;
  dpiAwarenessSet = true;
  using SetContext = BOOL(WINAPI*)(HANDLE);
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  const auto setContext =
      user32 ? reinterpret_cast<SetContext>(reinterpret_cast<void*>(
                   GetProcAddress(user32, "SetProcessDpiAwarenessContext")))
             : nullptr;
  // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2 (Windows 10 1703 and later).
  if (setContext && setContext(reinterpret_cast<HANDLE>(static_cast<intptr_t>(-4)))) return;
  SetProcessDPIAware();
}

// Where the picture sits in a client area of the given size: the largest
// whole scale that fits, centred, the rest black.
Placement placementFor(int width, int height) {
  const int scale = std::max(1, std::min(width / screenWidth, height / screenHeight));
  return {scale, (width - screenWidth * scale) / 2, (height - screenHeight * scale) / 2};
}

Placement currentPlacement() {
  RECT client{};
  if (!window || !GetClientRect(window, &client)) return {1, 0, 0};
  return placementFor(client.right, client.bottom);
}

SIZE frameFor(int clientWidth, int clientHeight) {
  RECT rect{0, 0, clientWidth, clientHeight};
  AdjustWindowRectEx(&rect, windowStyle, FALSE, 0);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

// The largest whole scale at which the window fits the desktop's work area.
int chooseScale() {
  RECT work{};
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) return 1;
  const SIZE frame = frameFor(screenWidth, screenHeight);
  return kit::fittingScale(work.right - work.left, work.bottom - work.top, frame.cx - screenWidth,
                           frame.cy - screenHeight);
}

// The kit's arrow as a cursor, at the picture's scale.
HCURSOR makeArrowCursor(int scale) {
  const int width = kit::arrowWidth * scale, height = kit::arrowHeight * scale;
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  kit::renderArrow(scale, pixels.data());
  const int cursorWidth = (width + 15) / 16 * 16;  // monochrome rows are whole words
  const int rowBytes = cursorWidth / 8;
  // The AND mask above the XOR mask: AND 1 keeps the screen, AND 0 with
  // XOR 0 is black, AND 0 with XOR 1 is white (the arrow has no other colour).
  std::vector<uint8_t> bits(static_cast<size_t>(rowBytes) * static_cast<size_t>(height) * 2, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < cursorWidth; ++x) {
      const uint32_t argb = x < width ? pixels[static_cast<size_t>(y) * width + x] : 0;
      const size_t byte = static_cast<size_t>(y) * rowBytes + x / 8;
      const auto bit = static_cast<uint8_t>(0x80 >> (x % 8));
      if ((argb >> 24) < 0x80) bits[byte] |= bit;
      else if ((argb & 0xFF) >= 0x80) bits[static_cast<size_t>(rowBytes) * height + byte] |= bit;
    }
  }
  const HBITMAP mask = CreateBitmap(cursorWidth, height * 2, 1, 1, bits.data());
  if (!mask) return nullptr;
  ICONINFO info{};
  info.fIcon = FALSE;
  info.hbmMask = mask;
  const HCURSOR cursor = CreateIconIndirect(&info);
  DeleteObject(mask);
  return cursor;
}

// The cursor for the picture at `scale`; where none can be made, Windows'
// own arrow (the kit never draws one into the picture here).
void useArrowFor(int scale) {
  if (scale == arrowScale && arrowCursor) return;
  if (const HCURSOR made = makeArrowCursor(scale)) {
    if (arrowCursor) DestroyCursor(arrowCursor);
    arrowCursor = made;
    arrowScale = scale;
  }
}

HCURSOR wantedCursor() {
  const HCURSOR arrow = arrowCursor ? arrowCursor : LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  // Hidden over the picture while the kit's cursor is hidden.
  return !pointerOverPicture || cursorVisible() ? arrow : nullptr;
}

struct PaletteDib {
  BITMAPINFOHEADER header;
  RGBQUAD colours[256];
};

// The framebuffer's description: 8 bits a pixel, rows top down, the palette
// as its colour table.
void describeFrame(PaletteDib& info) {
  info = PaletteDib{};
  info.header.biSize = sizeof info.header;
  info.header.biWidth = screenWidth;
  info.header.biHeight = -screenHeight;  // rows top down, as the framebuffer holds them
  info.header.biPlanes = 1;
  info.header.biBitCount = 8;
  info.header.biCompression = BI_RGB;
  info.header.biClrUsed = 256;
  uint32_t lookup[256];
  kit::buildColourLookup(lookup);
  for (int i = 0; i < 256; ++i) {
    info.colours[i].rgbRed = static_cast<BYTE>(lookup[i] >> 16);
    info.colours[i].rgbGreen = static_cast<BYTE>(lookup[i] >> 8);
    info.colours[i].rgbBlue = static_cast<BYTE>(lookup[i]);
  }
}

// Paints `area` of the picture, each pixel a scale x scale block. The
// source's y counts from the bottom row even for a top-down DIB (as Windows
// has always done it, and Wine with it).
void paintArea(HDC dc, const PaletteDib& info, const Placement& at, const kit::Rect& area) {
  StretchDIBits(dc, at.left + area.x * at.scale, at.top + area.y * at.scale, area.width * at.scale,
                area.height * at.scale, area.x, screenHeight - area.y - area.height, area.width, area.height,
                frameBuffer(),
                reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCCOPY);
}

// The whole client area: the black bars and the whole picture.
void paintAll(HDC dc) {
  RECT client{};
  GetClientRect(window, &client);
  const Placement at = placementFor(client.right, client.bottom);
  const int width = screenWidth * at.scale, height = screenHeight * at.scale;
  const auto black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  const RECT bars[4] = {{0, 0, client.right, at.top},
                        {0, at.top + height, client.right, client.bottom},
                        {0, at.top, at.left, at.top + height},
                        {at.left + width, at.top, client.right, at.top + height}};
  for (const RECT& bar : bars)
    if (bar.right > bar.left && bar.bottom > bar.top) FillRect(dc, &bar, black);
  PaletteDib info;
  describeFrame(info);
  SetStretchBltMode(dc, COLORONCOLOR);
  paintArea(dc, info, at, {0, 0, screenWidth, screenHeight});
}

// Shows what changed in the picture since it was last shown.
void present() {
  if (!window) return;
  if (pointerOverPicture) SetCursor(wantedCursor());
  kit::Rect changed[kit::maxChangedRects];
  const int count = kit::takeChangedRects(changed);
  if (count == 0) return;
  if (const HDC dc = GetDC(window)) {
    PaletteDib info;
    describeFrame(info);
    SetStretchBltMode(dc, COLORONCOLOR);
    const Placement at = currentPlacement();
    for (int i = 0; i < count; ++i) paintArea(dc, info, at, changed[i]);
    ReleaseDC(window, dc);
  }
  lastPresentTicks = GetTickCount64();
}

// Client coordinates to picture pixels; false over the black bars.
bool toPicture(LPARAM lParam, int& x, int& y) {
  const Placement at = currentPlacement();
  const int clientX = static_cast<short>(LOWORD(lParam)), clientY = static_cast<short>(HIWORD(lParam));
  const int dx = clientX - at.left, dy = clientY - at.top;
  x = dx >= 0 ? dx / at.scale : -1;
  y = dy >= 0 ? dy / at.scale : -1;
  return x >= 0 && x < screenWidth && y >= 0 && y < screenHeight;
}

unsigned heldModifiers() {
  unsigned held = 0;
  if (GetKeyState(VK_SHIFT) & 0x8000) held |= modShift;
  if (GetKeyState(VK_CONTROL) & 0x8000) held |= modCtrl;
  if (GetKeyState(VK_MENU) & 0x8000) held |= modAlt;
  if (GetKeyState(VK_CAPITAL) & 1) held |= modCapsLock;
  if (GetKeyState(VK_NUMLOCK) & 1) held |= modNumLock;
  return held;
}

unsigned shiftAndCtrl(unsigned modifiers) {
  return ((modifiers & modShift) ? kit::KeyShifted : 0u) | ((modifiers & modCtrl) ? kit::KeyCtrl : 0u);
}

void buttonDown(LPARAM lParam, int bit) {
  int x = 0, y = 0;
  // A press over the black bars is not a press on the picture.
  if (!toPicture(lParam, x, y)) return;
  if (kit::heldButtons() == 0) SetCapture(window);
  kit::modifiersHeld(shiftAndCtrl(heldModifiers()));
  kit::buttonPressed(x, y, bit);
}

void buttonUp(int bit) {
  kit::buttonReleased(bit);
  if (kit::heldButtons() == 0) ReleaseCapture();
}

LRESULT CALLBACK windowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      // The program ends as CLOSE does and closes the window itself.
      kit::closeRequested();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // painting covers the whole client area
    case WM_PAINT: {
      PAINTSTRUCT ps;
      if (const HDC dc = BeginPaint(hwnd, &ps)) {
        paintAll(dc);
        EndPaint(hwnd, &ps);
      }
      return 0;
    }
    case WM_SIZE:
      useArrowFor(currentPlacement().scale);
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_GETMINMAXINFO: {
      const SIZE frame = frameFor(screenWidth, screenHeight);
      reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = {frame.cx, frame.cy};
      return 0;
    }
    case 0x02E0: {  // WM_DPICHANGED: take the size Windows suggests for the new monitor
      const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(hwnd, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_SETCURSOR:
      if (LOWORD(lParam) == HTCLIENT) {
        SetCursor(wantedCursor());
        return TRUE;
      }
      break;
    case WM_MOUSEMOVE: {
      int x = 0, y = 0;
      // Over the black bars a position lies outside the picture; the kit
      // clamps it to the edge.
      pointerOverPicture = toPicture(lParam, x, y);
      kit::pointerMoved(x, y);
      return 0;
    }
    case WM_MOUSEWHEEL: {
      // Positive is a turn away from the user, 120 to a notch.
      wheelRest += GET_WHEEL_DELTA_WPARAM(wParam);
      const int notches = wheelRest / WHEEL_DELTA;
      wheelRest -= notches * WHEEL_DELTA;
      if (notches != 0) kit::wheelTurned(-notches);
      return 0;
    }
    case WM_LBUTTONDOWN:
      buttonDown(lParam, 1);
      return 0;
    case WM_RBUTTONDOWN:
      buttonDown(lParam, 2);
      return 0;
    case WM_MBUTTONDOWN:
      buttonDown(lParam, 4);
      return 0;
    case WM_LBUTTONUP:
      buttonUp(1);
      return 0;
    case WM_RBUTTONUP:
      buttonUp(2);
      return 0;
    case WM_MBUTTONUP:
      buttonUp(4);
      return 0;
    case WM_CAPTURECHANGED:
      // Capture taken away (another window, a system dialog): the buttons
      // will not be seen going up.
      if (reinterpret_cast<HWND>(lParam) != hwnd) kit::buttonReleased(kit::heldButtons());
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      // Alt+F4 stays the window's close; every other key is the program's.
      if (message == WM_SYSKEYDOWN && wParam == VK_F4) break;
      // Auto-repeats are the BIOS's typematic repeat and count as keys.
      const int scan = static_cast<int>((lParam >> 16) & 0xFF);
      const bool extended = (lParam >> 24) & 1;
      const unsigned modifiers = heldModifiers();
      if (const uint16_t code = biosKeyCodeOfScan(scan, extended, modifiers))
        kit::keyTyped(code, (((lParam >> 30) & 1) ? kit::KeyRepeated : 0u) | shiftAndCtrl(modifiers));
      return 0;
    }
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
      // Kept from Windows, which would open the (absent) window menu on Alt.
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

bool registerWindowClass() {
  static bool registered = false;
  if (registered) return true;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = windowProcedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  // The program's own icon (resource 1, from packaging/windows), else
  // Windows' plain one.
  windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(1));
  if (!windowClass.hIcon) windowClass.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
  windowClass.lpszClassName = windowClassName;
  registered = RegisterClassExW(&windowClass) != 0;
  return registered;
}

void dispatch(const MSG& message) {
  if (const int signal = endSignal.exchange(0)) kit::endRequested(signal);
  if (message.message == WM_QUIT) {
    kit::endRequested(terminateSignal);
    return;
  }
  DispatchMessageW(&message);
}

BOOL WINAPI consoleControl(DWORD type) {
  endSignal = type == CTRL_C_EVENT || type == CTRL_BREAK_EVENT ? interruptSignal
              : type == CTRL_CLOSE_EVENT                       ? hangUpSignal
                                                               : terminateSignal;
  // Wakes the window's thread from its wait.
  if (window) PostMessageW(window, WM_NULL, 0, 0);
  return TRUE;
}

// The next message. While the kit's 15-key buffer is full a key stays in
// the queue, so that none is dropped however fast keys come; the messages
// after it (a button released, say) are taken meanwhile.
bool takeMessage(MSG& message) {
  if (!kit::keyBufferFull()) return PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);
  return PeekMessageW(&message, nullptr, 0, WM_KEYFIRST - 1, PM_REMOVE) ||
         PeekMessageW(&message, nullptr, WM_KEYLAST + 1, 0xFFFFFFFF, PM_REMOVE);
}

// Blocks until a message can be taken.
void waitMessage(MSG& message) {
  while (!takeMessage(message)) WaitMessage();
}

void drainMessages() {
  MSG message;
  while (takeMessage(message)) dispatch(message);
}

}  // namespace

namespace platform {

// The window is made here, hidden, and shown by openWindow: where no window
// can be made (Wine without an X display, a session without a desktop)
// there is no display to use.
bool openDisplay() {
  becomeDpiAware();
  if (window) return true;
  if (GetSystemMetrics(SM_CXSCREEN) <= 0 || !registerWindowClass()) return false;
  const int scale = chooseScale();
  const SIZE frame = frameFor(screenWidth * scale, screenHeight * scale);
  window = CreateWindowExW(0, windowClassName, title.c_str(), windowStyle, CW_USEDEFAULT, CW_USEDEFAULT, frame.cx,
                           frame.cy, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  return window != nullptr;
}

int videoMemoryKB() {
  becomeDpiAware();
  const long long bytes = 4LL * GetSystemMetrics(SM_CXVIRTUALSCREEN) * GetSystemMetrics(SM_CYVIRTUALSCREEN);
  return static_cast<int>(bytes / 1024);
}

bool mouseAvailable() { return GetSystemMetrics(SM_MOUSEPRESENT) != 0; }

void openWindow() {
  if (!openDisplay() || IsWindowVisible(window)) return;
  useArrowFor(currentPlacement().scale);
  kit::setArrowDrawn(false);  // Windows draws the pointer
  kit::changeEverything();
  SetConsoleCtrlHandler(consoleControl, TRUE);
  SetWindowTextW(window, title.c_str());
  ShowWindow(window, SW_SHOWNORMAL);
  SetForegroundWindow(window);
}

void closeWindow() {
  if (window) DestroyWindow(window);
  window = nullptr;
  if (arrowCursor) DestroyCursor(arrowCursor);
  arrowCursor = nullptr;
  arrowScale = 0;
  pointerOverPicture = false;
  kit::setArrowDrawn(true);
  SetConsoleCtrlHandler(consoleControl, FALSE);
  // Messages for the destroyed window go with it.
  drainMessages();
}

void setTitle(const char* text) {
  title = widened(text);
  if (window) SetWindowTextW(window, title.c_str());
}

void mouseStarted() {
  // Start from where the pointer really is, if it is over the picture.
  POINT at{};
  if (!window || !GetCursorPos(&at) || !ScreenToClient(window, &at)) return;
  int x = 0, y = 0;
  pointerOverPicture = toPicture(MAKELPARAM(at.x, at.y), x, y);
  if (pointerOverPicture) kit::pointerMoved(x, y);
}

void pollEvents(bool) {
  drainMessages();
  if (kit::heldButtons() != 0 && GetTickCount64() - lastPresentTicks >= heldRefreshMs) present();
}

void waitForInput() {
  if (!window) {
    Sleep(10);  // nothing to wait on: do not spin
    return;
  }
  present();
  MSG message;
  waitMessage(message);
  dispatch(message);
  drainMessages();
}

void delay(int milliseconds) {
  present();
  if (milliseconds <= 0) return;
  if (!window || !SetTimer(window, delayTimerId, static_cast<UINT>(milliseconds), nullptr)) {
    Sleep(static_cast<DWORD>(milliseconds));
    return;
  }
  // The window keeps answering (painting, input queued for later) while the
  // timer runs.
  MSG message;
  for (;;) {
    waitMessage(message);
    if (message.message == WM_TIMER && message.hwnd == window && message.wParam == delayTimerId) break;
    dispatch(message);
    if (message.message == WM_QUIT) break;
  }
  KillTimer(window, delayTimerId);
}

// CF_UNICODETEXT, with the CR LF line ends Windows programs expect.
bool putClipboardText(const std::string& text) {
  std::string crlf;
  for (const char c : text) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  const std::wstring wide = widened(crlf.c_str());
  const size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
  if (!window || !OpenClipboard(window)) return false;
  bool put = false;
  if (EmptyClipboard()) {
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
      if (void* locked = GlobalLock(memory)) {
        std::memcpy(locked, wide.c_str(), bytes);
        GlobalUnlock(memory);
        put = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
      }
      if (!put) GlobalFree(memory);  // the clipboard owns it once put
    }
  }
  CloseClipboard();
  return put;
}

bool takeClipboardText(std::string& text) {
  if (!window || !OpenClipboard(window)) return false;
  text.clear();
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(data))) {
      const int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
      if (length > 1) {
        text.resize(static_cast<size_t>(length));
        WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), length, nullptr, nullptr);
        text.resize(static_cast<size_t>(length) - 1);
      }
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return true;
}

}  // namespace platform

// Started from Explorer, a console program gets a console of its own, which
// only this process uses: it is given up at once (its window would stand
// behind the program's), and the messages go to a message box instead.
int runWindowProgram(int argc, char** argv, int (*program)(int, char**)) {
  DWORD processes[2];
  const bool ownConsole = GetConsoleProcessList(processes, 2) == 1;
  std::string messages;
  if (ownConsole) {
    FreeConsole();
    if (!std::freopen("NUL", "w", stdout)) return 1;
    copyMessagesTo(&messages);
  }
  const int code = withUtf8Arguments(argc, argv, program);
  copyMessagesTo(nullptr);
  if (ownConsole && code != 0 && !messages.empty()) {
    const std::wstring name = widened(argc > 0 ? lastPathComponent(argv[0]).c_str() : "");
    MessageBoxW(nullptr, widened(messages.c_str()).c_str(), name.c_str(), MB_OK | MB_ICONERROR);
  }
  return code;
}
