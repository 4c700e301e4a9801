// What the window shows of the framebuffer (kit.h): the rectangles drawing
// touched since the picture was last shown, narrowed to the bands of rows
// that really differ from a copy of what was shown; the conversion of a
// rectangle to window pixels at a whole scale, and the window's first scale;
// and the arrow, as the window system's cursor or drawn into the picture.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "graphics.h"
#include "kit.h"

namespace {

using kit::Rect;

// The framebuffer as it was last shown.
uint8_t shown[screenWidth * screenHeight];

// What drawing touched since then. Few rectangles: each new one joins the
// one it grows least, so a repainted area becomes one rectangle.
constexpr int maxTouched = 8;
Rect touchedRects[maxTouched];
int touchedCount = 0;
bool everythingChanged = true;

bool arrowDrawn = true;
struct ArrowPlace {
  bool visible;
  int x, y;
  bool operator==(const ArrowPlace&) const = default;
};
ArrowPlace arrowShown = {false, 0, 0};

// The arrow, hot spot at its tip: 'X' outline, '.' fill.
constexpr const char* arrowImage[kit::arrowHeight] = {
    "X          ", "XX         ", "X.X        ", "X..X       ", "X...X      ", "X....X     ",
    "X.....X    ", "X......X   ", "X.......X  ", "X........X ", "X.....XXXXX", "X..X..X    ",
    "X.X X..X   ", "XX  X..X   ", "X    X..X  ", "     X..X  ", "      XX   ",
};
constexpr uint32_t arrowOutline = 0xFF000000;
constexpr uint32_t arrowFill = 0xFFFFFFFF;

long area(const Rect& r) { return static_cast<long>(r.width) * r.height; }

Rect unite(const Rect& a, const Rect& b) {
  const int x = std::min(a.x, b.x), y = std::min(a.y, b.y);
  return {x, y, std::max(a.x + a.width, b.x + b.width) - x, std::max(a.y + a.height, b.y + b.height) - y};
}

Rect intersect(const Rect& a, const Rect& b) {
  const int x = std::max(a.x, b.x), y = std::max(a.y, b.y);
  const int right = std::min(a.x + a.width, b.x + b.width), bottom = std::min(a.y + a.height, b.y + b.height);
  return {x, y, std::max(right - x, 0), std::max(bottom - y, 0)};
}

constexpr Rect wholeScreen = {0, 0, screenWidth, screenHeight};

bool holds(const Rect& outer, const Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

// Adds `r` to a list of at most `capacity` rectangles: dropped when one
// already holds it, else a new entry while there is room, else joined to the
// entry it grows least.
void addRect(Rect* list, int& count, int capacity, const Rect& r) {
  for (int i = 0; i < count; ++i)
    if (holds(list[i], r)) return;
  if (count < capacity) {
    list[count++] = r;
    return;
  }
  int best = 0;
  long bestGrowth = -1;
  for (int i = 0; i < count; ++i) {
    const long growth = area(unite(list[i], r)) - area(list[i]);
    if (bestGrowth < 0 || growth < bestGrowth) {
      best = i;
      bestGrowth = growth;
    }
  }
  list[best] = unite(list[best], r);
}

// The parts of `r` whose pixels differ from what was shown, added to `list`,
// and then taken as shown: one rectangle for each band of rows next to each
// other that differ, so that rows left as they were, such as the map's grid
// lines under a whole-map change, are not shown again.
void addDiffering(const Rect& r, Rect* list, int& count) {
  const uint8_t* frame = frameBuffer();
  Rect band = {0, 0, 0, 0};
  int right = 0;
  const auto closeBand = [&] {
    if (band.height == 0) return;
    band.width = right - band.x + 1;
    addRect(list, count, kit::maxChangedRects, band);
    band.height = 0;
  };
  for (int y = r.y; y < r.y + r.height; ++y) {
    const std::ptrdiff_t start = static_cast<std::ptrdiff_t>(y) * screenWidth + r.x;
    const uint8_t* now = frame + start;
    uint8_t* before = shown + start;
    if (std::memcmp(now, before, static_cast<size_t>(r.width)) == 0) {
      closeBand();
      continue;
    }
    int first = 0, last = r.width - 1;
    while (now[first] == before[first]) ++first;
    while (now[last] == before[last]) --last;
    std::memcpy(before + first, now + first, static_cast<size_t>(last) - static_cast<size_t>(first) + 1);
    if (band.height == 0) {
      band = {r.x + first, y, 0, 0};
      right = r.x + last;
    }
    band.x = std::min(band.x, r.x + first);
    right = std::max(right, r.x + last);
    ++band.height;
  }
  closeBand();
}

Rect arrowRect(const ArrowPlace& place) {
  return intersect({place.x, place.y, kit::arrowWidth, kit::arrowHeight}, wholeScreen);
}

ArrowPlace arrowNow() { return {cursorVisible(), kit::pointerX(), kit::pointerY()}; }

// One row of `area` scaled across: `scale` copies of each pixel.
template <int Scale>
void expandRow(const uint32_t lookup[256], const uint8_t* source, int width, uint32_t* target, int scale) {
  const int copies = Scale > 0 ? Scale : scale;
  for (int x = 0; x < width; ++x) {
    const uint32_t value = lookup[source[x]];
    for (int k = 0; k < copies; ++k) *target++ = value;
  }
}

}  // namespace

namespace kit {

void touched(int x1, int y1, int x2, int y2) {
  if (everythingChanged) return;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const Rect r = intersect({x1, y1, x2 - x1 + 1, y2 - y1 + 1}, wholeScreen);
  if (r.width > 0 && r.height > 0) addRect(touchedRects, touchedCount, maxTouched, r);
}

void touchedEverything() {
  everythingChanged = true;
  touchedCount = 0;
}

void changeEverything() { touchedEverything(); }

int takeChangedRects(Rect rects[maxChangedRects]) {
  int count = 0;
  if (everythingChanged) {
    std::memcpy(shown, frameBuffer(), sizeof shown);
    rects[count++] = wholeScreen;
    everythingChanged = false;
  } else {
    for (int i = 0; i < touchedCount; ++i) addDiffering(touchedRects[i], rects, count);
  }
  touchedCount = 0;
  if (arrowDrawn && arrowNow() != arrowShown) {
    if (arrowShown.visible) addRect(rects, count, maxChangedRects, arrowRect(arrowShown));
    arrowShown = arrowNow();
    if (arrowShown.visible) addRect(rects, count, maxChangedRects, arrowRect(arrowShown));
  }
  return count;
}

void renderScaled(const uint32_t lookup[256], const Rect& where, int scale, uint32_t* picture, int pitch) {
  const Rect r = intersect(where, wholeScreen);
  if (r.width <= 0 || r.height <= 0 || scale < 1) return;
  const uint8_t* frame = frameBuffer();
  const ArrowPlace arrow = arrowNow();
  const bool withArrow = arrowDrawn && arrow.visible;
  const size_t rowBytes = static_cast<size_t>(r.width) * static_cast<size_t>(scale) * sizeof(uint32_t);
  for (int y = r.y; y < r.y + r.height; ++y) {
    const uint8_t* source = frame + static_cast<std::ptrdiff_t>(y) * screenWidth + r.x;
    uint32_t* target = picture + static_cast<std::ptrdiff_t>(y) * scale * pitch + static_cast<std::ptrdiff_t>(r.x) * scale;
    switch (scale) {
      case 1:
        expandRow<1>(lookup, source, r.width, target, 1);
        break;
      case 2:
        expandRow<2>(lookup, source, r.width, target, 2);
        break;
      case 3:
        expandRow<3>(lookup, source, r.width, target, 3);
        break;
      case 4:
        expandRow<4>(lookup, source, r.width, target, 4);
        break;
      default:
        expandRow<0>(lookup, source, r.width, target, scale);
        break;
    }
    if (withArrow && y >= arrow.y && y < arrow.y + arrowHeight) {
      const char* row = arrowImage[y - arrow.y];
      for (int column = 0; column < arrowWidth; ++column) {
        const int x = arrow.x + column;
        if (row[column] == ' ' || x < r.x || x >= r.x + r.width) continue;
        std::fill_n(target + static_cast<std::ptrdiff_t>(x - r.x) * scale, scale,
                    row[column] == 'X' ? arrowOutline : arrowFill);
      }
    }
    // The other rows of the block are copies of the first.
    for (int k = 1; k < scale; ++k) std::memcpy(target + static_cast<std::ptrdiff_t>(k) * pitch, target, rowBytes);
  }
}

void renderArrow(int scale, uint32_t* pixels) {
  const int width = arrowWidth * scale;
  for (int y = 0; y < arrowHeight * scale; ++y)
    for (int x = 0; x < width; ++x) {
      const char c = arrowImage[y / scale][x / scale];
      pixels[static_cast<std::ptrdiff_t>(y) * width + x] = c == 'X' ? arrowOutline : c == '.' ? arrowFill : 0;
    }
}

void setArrowDrawn(bool drawn) {
  arrowDrawn = drawn;
  arrowShown = {false, 0, 0};
  changeEverything();
}

int fittingScale(int areaWidth, int areaHeight, int frameWidth, int frameHeight) {
  const int fitting = std::min((areaWidth - frameWidth) / screenWidth, (areaHeight - frameHeight) / screenHeight);
  return std::clamp(fitting, 1, maxWindowScale);
}

}  // namespace kit
