// What a window is given to show (kit.h): the changed rectangles, the
// picture scaled into window pixels, and the arrow.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <vector>

#include "graphics.h"
#include "headless.h"
#include "input.h"
#include "kit.h"
#include "toolkit_support.h"
#include "widgets.h"

namespace kit {
void PrintTo(const Rect& r, std::ostream* out) { *out << r.width << "x" << r.height << " at " << r.x << "," << r.y; }
}  // namespace kit

namespace {

class ShownPicture : public Kit {
 protected:
  void SetUp() override {
    Kit::SetUp();
    kit::setArrowDrawn(false);
    taken();  // the first showing is the whole picture
  }
  void TearDown() override { kit::setArrowDrawn(true); }

  static std::vector<kit::Rect> taken() {
    kit::Rect rects[kit::maxChangedRects];
    const int count = kit::takeChangedRects(rects);
    return {rects, rects + count};
  }
};

bool inside(const kit::Rect& r, int x, int y) { return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height; }

// A window kept up to date as the SDL backend keeps it: whole at first,
// then only the rectangles taken at each showing.
struct Window {
  int scale;
  std::vector<uint32_t> pixels, fresh;
  explicit Window(int s)
      : scale(s), pixels(static_cast<size_t>(screenWidth) * screenHeight * s * s), fresh(pixels.size()) {}
  void render(const kit::Rect& r, std::vector<uint32_t>& into) const {
    uint32_t lookup[256];
    kit::buildColourLookup(lookup);
    kit::renderScaled(lookup, r, scale, into.data(), screenWidth * scale);
  }
  void show(const std::vector<kit::Rect>& rects) {
    for (const kit::Rect& r : rects) render(r, pixels);
  }
  // Whether it holds what a window showing everything afresh would hold.
  bool upToDate() {
    render({0, 0, screenWidth, screenHeight}, fresh);
    return pixels == fresh;
  }
};

TEST_F(ShownPicture, OnlyPixelsThatReallyChangedAreShown) {
  EXPECT_TRUE(taken().empty()) << "nothing drawn, nothing shown";

  fillBox(1, 7, 10, 20, 12, 21);
  EXPECT_EQ(taken(), (std::vector<kit::Rect>{{10, 20, 3, 2}}));
  fillBox(1, 7, 10, 20, 12, 21);
  EXPECT_TRUE(taken().empty()) << "drawn again in the same colour";

  // A box outline over a filled box: only its one changed edge.
  fillBox(1, 9, 100, 100, 199, 199);
  taken();
  fillBox(1, 9, 100, 100, 199, 198);
  drawLine(1, 3, 100, 199, 199, 199);
  drawBox(1, 9, 100, 100, 199, 198);
  EXPECT_EQ(taken(), (std::vector<kit::Rect>{{100, 199, 100, 1}}));

  // A row left as it was between changed ones (a grid line under a map
  // change) is not shown again.
  fillBox(1, 5, 20, 300, 29, 309);
  taken();
  fillBox(1, 6, 20, 300, 29, 309);
  drawLine(1, 5, 20, 305, 29, 305);
  EXPECT_EQ(taken(), (std::vector<kit::Rect>{{20, 300, 10, 5}, {20, 306, 10, 4}}));

  uint8_t block[4 + 20 * 10];
  saveBlock(300, 300, 319, 309, block);
  putBlock(1, 300, 300, block);
  EXPECT_TRUE(taken().empty()) << "a block put back where it was";

  uint8_t palette[paletteBytes];
  readPalette(palette, 0, 255);
  writePalette(palette, 4, 4);
  EXPECT_EQ(taken(), (std::vector<kit::Rect>{{0, 0, screenWidth, screenHeight}})) << "a palette change shows all";

  drawText(1, 15, 1, "AB", 630, 470);  // clipped at the screen's corner
  EXPECT_EQ(taken(), (std::vector<kit::Rect>{{630, 470, 10, 10}}));
}

TEST_F(ShownPicture, APressFeedbackShowsOnlyTheButton) {
  Button button(490, 280, "MAP");
  button.draw();
  taken();
  InputEvent click;
  click.kind = MouseInput;
  click.x = 500;
  click.y = 290;
  click.buttons = 1;
  ASSERT_EQ(button.hit(click), 1);
  // The last showing was the sunken button, during the feedback's delay.
  const std::vector<kit::Rect> shown = headless::shownAtLastPresent();
  ASSERT_FALSE(shown.empty());
  for (const kit::Rect& r : shown) {
    EXPECT_TRUE(inside({490, 280, 55, 24}, r.x, r.y)) << r.x << "," << r.y;
    EXPECT_TRUE(inside({490, 280, 55, 24}, r.x + r.width - 1, r.y + r.height - 1));
  }
}

// Whatever is drawn, a window updated only where the kit says equals one
// drawn afresh, at every scale, with the arrow drawn by the kit or not.
TEST_F(ShownPicture, AWindowUpdatedOnlyWhereToldEqualsOneDrawnAfresh) {
  for (const int scale : {1, 3}) {
    for (const bool arrowDrawn : {false, true}) {
      SCOPED_TRACE(testing::Message() << "scale " << scale << (arrowDrawn ? ", drawn arrow" : ""));
      headless::reset();
      setGraphicsMode();
      enterMouse();
      showCursor();
      kit::setArrowDrawn(arrowDrawn);
      Window window(scale);
      window.show(taken());
      std::mt19937 random(static_cast<unsigned>(scale * 2 + arrowDrawn));
      const auto any = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
      for (int round = 0; round < 40; ++round) {
        for (int drawing = any(12); drawing > 0; --drawing) {
          const int x = any(700) - 30, y = any(540) - 30, colour = any(6);
          switch (any(6)) {
            case 0:
              fillBox(1, colour, x, y, x + any(80), y + any(80));
              break;
            case 1:
              drawLine(1, colour, x, y, any(640), any(480));
              break;
            case 2:
              drawText(1, colour, colour + 1, "Ab", x, y);
              break;
            case 3:
              kit::pointerMoved(x, y);
              break;
            case 4:
              (any(2) ? hideCursor : showCursor)();
              break;
            default:
              if (any(10) == 0) {
                uint8_t entry[paletteBytes] = {};
                entry[3 * colour] = static_cast<uint8_t>(any(64));
                writePalette(entry, colour, colour);
              }
              break;
          }
        }
        const std::vector<kit::Rect> rects = taken();
        ASSERT_LE(rects.size(), static_cast<size_t>(kit::maxChangedRects));
        window.show(rects);
        ASSERT_TRUE(window.upToDate()) << "after round " << round;
      }
    }
  }
}

TEST(ScaledRendering, EachPixelBecomesAScaleByScaleBlockAtItsPlace) {
  headless::reset();
  setGraphicsMode();
  for (int y = 0; y < screenHeight; ++y)
    for (int x = 0; x < screenWidth; x += 7) fillBox(1, (x + 3 * y) & 255, x, y, x + 6, y);
  uint32_t lookup[256];
  kit::buildColourLookup(lookup);
  for (const int scale : {1, 2, 3, 4, 5}) {
    // A wider window: the picture sits 3 pixels in, and only a part is rendered.
    const int pitch = screenWidth * scale + 9;
    std::vector<uint32_t> window(static_cast<size_t>(pitch) * screenHeight * scale, 0);
    const kit::Rect part = {101, 53, 37, 29};
    kit::renderScaled(lookup, part, scale, window.data() + 3, pitch);
    for (int wy = 0; wy < screenHeight * scale; wy += 1 + (wy % 3))
      for (int wx = 0; wx < pitch; ++wx) {
        const int x = (wx - 3) / scale, y = wy / scale;
        const bool rendered = wx >= 3 && inside(part, x, y);
        ASSERT_EQ(window[static_cast<size_t>(wy) * pitch + wx], rendered ? lookup[pixelAt(x, y)] : 0u)
            << "scale " << scale << " window pixel " << wx << "," << wy;
      }
  }
}

TEST(WindowScale, TheLargestWholeFactorThatFitsWithItsFrame) {
  struct Case {
    int areaWidth, areaHeight, frameWidth, frameHeight, scale;
  };
  const Case cases[] = {
      {1920, 1080, 0, 48, 2},       // the height decides once the frame is taken off
      {1920, 1488, 0, 48, 3},       // exactly three pictures high with the frame
      {1920, 1487, 0, 48, 2},       // a pixel short
      {1296, 1000, 16, 39, 2},      // the width decides
      {1295, 1000, 16, 39, 1},
      {320, 200, 0, 0, 1},          // smaller than the picture: still 1
      {100, 100, 200, 200, 1},      // a frame larger than the area
      {100000, 100000, 0, 0, kit::maxWindowScale},
  };
  for (const Case& c : cases)
    EXPECT_EQ(kit::fittingScale(c.areaWidth, c.areaHeight, c.frameWidth, c.frameHeight), c.scale)
        << c.areaWidth << "x" << c.areaHeight << " less " << c.frameWidth << "x" << c.frameHeight;
}

TEST(Arrow, ItsImageScalesWithTheTipAtTheTopLeft) {
  std::vector<uint32_t> one(kit::arrowWidth * kit::arrowHeight);
  kit::renderArrow(1, one.data());
  EXPECT_EQ(one[0], 0xFF000000u) << "the hot spot is the arrow's tip";
  EXPECT_EQ(one[kit::arrowWidth - 1], 0u) << "transparent beside it";
  EXPECT_EQ(one[3 * kit::arrowWidth + 1], 0xFFFFFFFFu) << "white inside";
  for (const int scale : {2, 3}) {
    const int width = kit::arrowWidth * scale;
    std::vector<uint32_t> big(static_cast<size_t>(width) * kit::arrowHeight * scale);
    kit::renderArrow(scale, big.data());
    for (size_t i = 0; i < big.size(); ++i) {
      const int x = static_cast<int>(i) % width, y = static_cast<int>(i) / width;
      ASSERT_EQ(big[i], one[(y / scale) * kit::arrowWidth + x / scale]) << "scale " << scale << " at " << x << "," << y;
    }
  }
}

TEST_F(ShownPicture, TheArrowCostsAShowingOnlyWhenTheKitDrawsIt) {
  enterMouse();
  showCursor();
  kit::pointerMoved(100, 100);
  kit::pointerMoved(200, 150);
  EXPECT_TRUE(taken().empty()) << "the window system shows the arrow";

  kit::setArrowDrawn(true);
  taken();
  kit::pointerMoved(300, 470);
  EXPECT_EQ(taken(), (std::vector<kit::Rect>{{200, 150, kit::arrowWidth, kit::arrowHeight},
                                             {300, 470, kit::arrowWidth, 10}}));
  hideCursor();
  EXPECT_EQ(taken(), (std::vector<kit::Rect>{{300, 470, kit::arrowWidth, 10}}));
  kit::pointerMoved(10, 10);
  EXPECT_TRUE(taken().empty()) << "a hidden arrow moves unseen";
}

}  // namespace
