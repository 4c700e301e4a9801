// A small program on the kit's real window, for the Xvfb test and the idle
// processor figure: it draws a known picture, then reports every input
// event on standard output, one line each.
//
//   ready                   the picture is drawn and the program waits
//   left X Y / right X Y    a left or right click on the tile (0, 80)-(448, 448)
//   mouse X Y BUTTONS       any other mouse event
//   key 0xCODE              a key no button takes
//   edit, then number N | not a number | abandoned   EDIT read a decimal number
//   close                   CLOSE (or Esc, Ctrl+C); exit code 1
//   quit                    the window was closed; exit code 1
#include <cstdarg>
#include <cstdio>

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

}  // namespace

int main() {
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
      report("left %d %d", event.x, event.y);
    } else if (tile->hitRight(event)) {
      report("right %d %d", event.x, event.y);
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
