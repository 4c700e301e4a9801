// Tells what the X server shows as the pointer now, for the window tests:
//   xvfb_cursor SCALE
// prints "arrow" when it is the kit's arrow at SCALE with its hot spot at
// the tip, "hidden" when every pixel is transparent, else its size and hot
// spot. Exit code 1 when the display or its XFixes extension is missing.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "kit.h"

int main(int argc, char** argv) {
  const int scale = argc > 1 ? std::atoi(argv[1]) : 1;
  if (scale < 1) return 2;
  Display* display = XOpenDisplay(nullptr);
  int eventBase = 0, errorBase = 0;
  if (!display || !XFixesQueryExtension(display, &eventBase, &errorBase)) {
    std::puts("no display with XFixes");
    return 1;
  }
  XFixesCursorImage* image = XFixesGetCursorImage(display);
  if (!image) {
    std::puts("no cursor image");
    return 1;
  }
  const int width = kit::arrowWidth * scale, height = kit::arrowHeight * scale;
  std::vector<uint32_t> arrow(static_cast<size_t>(width) * height);
  kit::renderArrow(scale, arrow.data());
  const size_t count = static_cast<size_t>(image->width) * image->height;
  bool hidden = true, isArrow = image->width == width && image->height == height && image->xhot == 0 &&
                                image->yhot == 0;
  for (size_t i = 0; i < count; ++i) {
    // Each pixel is premultiplied ARGB in the low 32 bits of a long.
    const auto pixel = static_cast<uint32_t>(image->pixels[i]);
    if (pixel >> 24 != 0) hidden = false;
    if (isArrow && pixel != arrow[i]) isArrow = false;
  }
  if (isArrow)
    std::puts("arrow");
  else if (hidden)
    std::puts("hidden");
  else
    std::printf("%dx%d, hot spot %d,%d\n", image->width, image->height, image->xhot, image->yhot);
  XFree(image);
  XCloseDisplay(display);
  return 0;
}
