// A small program on the kit's real window, for the Xvfb test and the idle
// processor figure: it draws a known picture, then reports every input
// event on standard output, one line each.
//
//   toolkit_window_demo [FRAME.ppm]
//
//   ready                   the picture is drawn and the program waits
//   left X Y / right X Y    a left or right click on the tile (0, 80)-(448, 448);
//                           a left click leaves a 5 x 5 orange mark there
//   frame written           F2 wrote the framebuffer, through the palette,
//                           to FRAME.ppm (binary PPM, 640 x 480)
//   mouse X Y BUTTONS       any other mouse event
//   key 0xCODE              a key no button takes
//   edit, then number N | not a number | abandoned   EDIT read a decimal number
//   close                   CLOSE (or Esc, Ctrl+C); exit code 1
//   quit                    the window was closed; exit code 1
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "graphics.h"
#include "input.h"
#include "lineinput.h"
#include "widgets.h"

namespace {

[[gnu::format(printf, 1, 2)]] void report(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::vprintf(format, arguments);
  va_end(arguments);
  std::printf("\n");
  std::fflush(stdout);
}

// The picture the program means to show, as the window should show it.
bool writeFrame(const char* path) {
  uint8_t palette[paletteBytes];
  readPalette(palette, 0, 255);
  std::vector<uint8_t> rgb;
  rgb.reserve(3 * screenWidth * screenHeight);
  for (int i = 0; i < screenWidth * screenHeight; ++i)
    for (int channel = 0; channel < 3; ++channel) {
      const int v = palette[3 * frameBuffer()[i] + channel];
      rgb.push_back(static_cast<uint8_t>((v << 2) | (v >> 4)));
    }
  FILE* out = std::fopen(path, "wb");
  if (!out) return false;
  const bool written = std::fprintf(out, "P6\n%d %d\n255\n", screenWidth, screenHeight) > 0 &&
                       std::fwrite(rgb.data(), 1, rgb.size(), out) == rgb.size();
  return std::fclose(out) == 0 && written;
}

constexpr uint16_t keyF2 = 0x3C00;

}  // namespace

int main(int argc, char** argv) {
  const char* framePath = argc > 1 ? argv[1] : nullptr;
  setWindowTitle("toolkit window demo");
  if (detectCard() == 0) {
    report("no display");
    return 0;
  }
  setGraphicsMode();
  uint8_t palette[paletteBytes];
  readPalette(palette, 0, 255);
  palette[3 * 200] = 63;
  palette[3 * 200 + 1] = 32;
  palette[3 * 200 + 2] = 0;
  writePalette(palette, 200, 200);

  fillBox(1, 40, 10, 10, 109, 59);    // VGA red
  fillBox(1, 1, 120, 10, 219, 59);    // EGA blue
  fillBox(1, 200, 230, 10, 329, 59);  // our own orange
  drawLine(1, 15, 0, 79, 447, 79);
  auto* close = new Button(550, 170, "^CLOSE");
  auto* edit = new Button(490, 170, "^EDIT");
  auto* tile = new Tile(0, 80, 448, 368);
  close->draw();
  edit->draw();
  tile->paint();
  initMouse();
  showCursor();
  report("ready");

  InputEvent event;
  for (;;) {
    waitEvent(event);
    if (event.kind == NoInput || event.kind == CloseInput) {
      report("quit");
      break;
    }
    if (close->hit(event)) {
      report("close");
      break;
    }
    if (edit->hit(event)) {
      report("edit");
      int value = 0;
      const int result = scanDecimal(value, 480, 250, 15, 0);
      discardLine();
      if (result == ScanNumber)
        report("number %d", value);
      else
        report("%s", result == ScanAbandoned ? "abandoned" : "not a number");
      continue;
    }
    if (tile->hitLeft(event)) {
      hideCursor();
      fillBox(1, 200, event.x - 2, event.y - 2, event.x + 2, event.y + 2);
      showCursor();
      report("left %d %d", event.x, event.y);
    } else if (tile->hitRight(event)) {
      report("right %d %d", event.x, event.y);
    } else if (event.kind == KeyInput && static_cast<uint16_t>(event.key) == keyF2 && framePath) {
      report(writeFrame(framePath) ? "frame written" : "frame not written");
    } else if (event.kind == MouseInput) {
      report("mouse %d %d %d", event.x, event.y, event.buttons);
    } else {
      report("key 0x%04x", static_cast<uint16_t>(event.key));
    }
  }
  hideCursor();
  exitMouse();
  restoreTextMode();
  return 1;
}
