// The editor's constant tables: catalogues, palettes, stamps, colours and
// where the widgets stand.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "catalogues.h"
#include "editor_colours.h"
#include "widget_registry.h"
#include "type_choices.h"

namespace {

// Checks each catalogue's size and that its entry 0 is "None". Structure numbers 23 to 59 are
// built by a rule rather than listed.
TEST(Catalogues, SizesAndRuleBuiltEntries) {
  EXPECT_EQ(std::size(overlayNames), 29u);
  EXPECT_EQ(std::size(terrainNames), 33u);
  EXPECT_EQ(std::size(structureNames), 62u);
  EXPECT_EQ(std::size(unitNames), 23u);
  EXPECT_EQ(std::size(smudgeNames), 16u);
  for (auto names : {std::span<const char* const>(overlayNames), std::span<const char* const>(terrainNames),
                     std::span<const char* const>(structureNames), std::span<const char* const>(unitNames),
                     std::span<const char* const>(smudgeNames)})
    EXPECT_STREQ(names[0], "None");
  // 22 + n is "V" and n in two digits.
  for (int n = 1; n <= 37; ++n) {
    char expected[16];  // room for any int: -O1 cannot tell that n stays below 100
    std::snprintf(expected, sizeof expected, "V%02d", n);
    EXPECT_STREQ(structureNames[22 + n], expected);
  }
  // 60 is the last named structure. Entry 61 is null, which nameFor shows as its number.
  EXPECT_STREQ(structureNames[60], "MISS");
  EXPECT_EQ(structureNames[61], nullptr);
}

TEST(Catalogues, SampledNames) {
  struct Case {
    std::span<const char* const> names;
    unsigned number;
    const char* name;
  } const cases[] = {
      {planeNames, 3, "STRUCTURES"}, {ownerNames, 4, "Special"},  {ownerNames, 0, "None"},
      {overlayNames, 7, "TI1"},      {overlayNames, 18, "TI12"},  {overlayNames, 19, "V12"},
      {overlayNames, 28, "SCRATE"},  {terrainNames, 19, "SPLIT2"}, {terrainNames, 26, "ROCK1"},
      {structureNames, 17, "HSOP"},  {structureNames, 22, "FIX"}, {unitNames, 22, "STEG"},
      {unitNames, 7, "MHQ"},         {smudgeNames, 13, "BIB1"},   {smudgeNames, 12, "CR6"},
  };
  for (const Case& c : cases) EXPECT_EQ(nameFor(c.names, c.number), c.name);
}

// A number past a table's end (62 structures, 23 units, 65535 overlays) or on its null entry
// (structure 61) comes back as decimal text.
TEST(Catalogues, NumbersWithoutANameAreShownAsNumbers) {
  EXPECT_EQ(nameFor(structureNames, 61), "61");
  EXPECT_EQ(nameFor(structureNames, 62), "62");
  EXPECT_EQ(nameFor(ownerNames, 5), "5");
  EXPECT_EQ(nameFor(overlayNames, 65535), "65535");
  EXPECT_EQ(nameFor(unitNames, 23), "23");
}

// Each object palette offers a subset of its catalogue under its own labels.
TEST(Palettes, LabelsDifferFromTheCatalogueOnlyWhereMeant) {
  struct Plane {
    std::span<const TypeChoice> palette;
    std::span<const char* const> names;
    size_t size;
  } const planes[] = {{overlayChoices, overlayNames, 20},
                      {terrainChoices, terrainNames, 32},
                      {structureChoices, structureNames, 23},
                      {unitChoices, unitNames, 22},
                      {smudgeChoices, smudgeNames, 12}};
  const std::set<std::string> ownSpellings = {"TI 1", "TI 2", "TI 3", "TI 4",  "TI 5",  "TI 6", "TI 7",
                                              "TI 8", "TI 9", "TI 10", "TI 11", "TI 12", "HOSP"};
  // Counts the labels that differ from their catalogue name. The expected 13 matches the number of
  // spellings listed in ownSpellings.
  int differing = 0;
  for (const Plane& p : planes) {
    // Each palette offers fewer boxes than its catalogue has names: 20 of 29 overlays, 32 of 33
    // terrains, 23 of 62 structures, 22 of 23 units and 12 of 16 smudges.
    ASSERT_EQ(p.palette.size(), p.size);
    for (const TypeChoice& e : p.palette) {
      std::string name = p.names[e.type];
      if (name == e.label) continue;
      ++differing;
      EXPECT_TRUE(ownSpellings.count(e.label)) << e.label << " for " << name;
    }
  }
  EXPECT_EQ(differing, 13);
}

TEST(Palettes, TypesWrittenByEachBox) {
  // Box k writes type k + 1, except for a few boxes at the end. The last two overlay boxes jump to
  // 27 and 28, skipping 19 to 26, and the last structure box writes 60.
  for (int k = 0; k < 18; ++k) EXPECT_EQ(overlayChoices[k].type, k + 1);
  EXPECT_EQ(overlayChoices[18].type, 27);
  EXPECT_EQ(overlayChoices[19].type, 28);
  for (int k = 0; k < 32; ++k) EXPECT_EQ(terrainChoices[k].type, k + 1);
  for (int k = 0; k < 22; ++k) EXPECT_EQ(structureChoices[k].type, k + 1);
  EXPECT_EQ(structureChoices[22].type, 60);
  for (int k = 0; k < 22; ++k) EXPECT_EQ(unitChoices[k].type, k + 1);
  for (int k = 0; k < 12; ++k) EXPECT_EQ(smudgeChoices[k].type, k + 1);
}

// stampValue gives the word a stamp writes at offset (dx, dy) from its corner. NW Bridge, the
// largest stamp at 6x4, is sampled at three corners and inside.
TEST(TemplateStamps, ValuesFollowTheRuleExceptTheirExceptions) {
  struct Case {
    const char* label;
    int dx, dy;
    uint16_t value;
  } const cases[] = {
      {"Bush1", 1, 1, 0x033E},     {"Bush3", 2, 1, 0x0540},     {"Rock1", 2, 0, 0x0254},
      {"Rock2", 1, 0, 0x0154},     {"TaperR", 0, 1, 0x0121},    {"TaperU1", 1, 0, 0x0122},
      {"EW Fjord", 2, 2, 0x08A1},  {"NW Bridge", 0, 0, 0x0276}, {"NW Bridge", 5, 3, 0x0177},
      {"NW Bridge", 1, 0, 0x01AB}, {"NW Bridge", 4, 3, 0x16AB}, {"NW Bridge", 0, 3, 0x12AB},
      {"Up RL", 1, 1, 0x00FF},     {"Up RL", 0, 1, 0x022C},     {"TaperD1", 1, 1, 0x00FF},
      {"TaperD1", 1, 0, 0x011A},   {"SlopeRLdown", 2, 1, 0x0519}, {"UFO2", 0, 0, 0x0045},
  };
  for (const Case& c : cases) {
    const TemplateStamp* stamp = nullptr;
    for (const TemplateStamp& s : templateStamps)
      if (std::string(s.label) == c.label) stamp = &s;
    ASSERT_NE(stamp, nullptr) << c.label;
    EXPECT_EQ(stampValue(*stamp, c.dx, c.dy), c.value) << c.label << " " << c.dx << ", " << c.dy;
  }
}

// There are 40 stamps, listed as width x height in box order. The eighteenth, 6x4, is NW Bridge,
// the box placed at y = 360 in the layout test.
TEST(TemplateStamps, SizesInBoxOrder) {
  const char* const sizes =
      "2x2 2x2 3x2 3x1 2x1 1x1 2x1 1x1 1x1 2x2 2x2 2x2 2x2 2x2 2x2 2x2 2x2 6x4 3x3 2x2 "
      "2x2 2x2 2x2 2x2 2x2 2x2 2x2 2x2 2x2 2x2 1x2 2x2 2x2 2x1 2x2 2x2 3x2 3x2 3x2 3x2";
  std::string shown;
  for (const TemplateStamp& s : templateStamps)
    shown += (shown.empty() ? "" : " ") + std::to_string(s.width) + "x" + std::to_string(s.height);
  EXPECT_EQ(shown, sizes);
}

TEST(EditorColours, EditorPaletteKeepsEveryOtherEntry) {
  uint8_t saved[768];
  uint8_t editor[768];
  // i * 7 % 64 keeps every component in 0 to 63 and makes neighbouring entries differ, so a copied
  // entry cannot match by chance.
  for (int i = 0; i < 768; ++i) saved[i] = static_cast<uint8_t>(i * 7 % 64);
  buildEditorPalette(saved, editor);
  std::set<int> set;
  for (const PaletteColour& c : screenColours) set.insert(c.entry);
  for (const PaletteColour& c : planePaletteColours) set.insert(c.entry);
  // Entries named in either colour table are set by buildEditorPalette and skipped here. Every
  // other entry must be copied unchanged.
  for (int entry = 0; entry < 256; ++entry) {
    if (set.count(entry)) continue;
    EXPECT_EQ(std::memcmp(saved + 3 * entry, editor + 3 * entry, 3), 0) << entry;
  }
  // Entry 72 starts at byte 216, and its first and third components are pinned.
  EXPECT_EQ(editor[3 * 72], 61);
  EXPECT_EQ(editor[3 * 72 + 2], 22);
}

// Twelve buttons, each 55 pixels wide, stand in columns at x 490 and 550. Each widget keeps the
// label with its '^'.
TEST(Layout, MainButtonsInBuildOrder) {
  createWidgets();
  const char* const expected =
      "^CLOSE 550,170 ^EDIT 490,170 ^SAVE 550,200 ^RELOAD 490,200 ^KILL 490,230 MAP 490,280 "
      "OVER. 550,280 TERR. 490,310 STRUCT 550,310 UNITS 490,340 SMDGE 550,340 ^OWNER 490,380";
  std::string shown;
  for (const ButtonPlace& b : mainButtons) {
    if (!shown.empty()) shown += ' ';
    shown += std::string(b.label) + " " + std::to_string(b.x) + "," + std::to_string(b.y);
    EXPECT_STREQ((*b.widget)->label, b.label);
    EXPECT_EQ((*b.widget)->x, b.x);
    EXPECT_EQ((*b.widget)->width, 55);
  }
  EXPECT_EQ(shown, expected);
  // 448 = 64 cells of 7 pixels.
  EXPECT_EQ(mapTile->width, 448);
  EXPECT_EQ(mapTile->height, 448);
  EXPECT_EQ(chooserFrame->innerFrame, 1);
  EXPECT_EQ(chooserFrame->saveBackground, 0);
}

TEST(Layout, PaletteGridColumns) {
  createWidgets();
  // Last box of each palette, and where each palette starts its second column.
  struct Case {
    int plane;
    int lastX, lastY;
    int secondColumnBox;
  } const cases[] = {
      {0, 240, 40, 19}, {1, 130, 40, 18}, {2, 130, 260, 19}, {3, 130, 80, 19}, {4, 130, 60, 19}, {5, 20, 240, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plane);
    auto boxes = chooserBoxes(c.plane);
    ASSERT_EQ(static_cast<int>(boxes.size()), choiceCount(c.plane));
    EXPECT_EQ(boxes[0]->x, 20);
    EXPECT_EQ(boxes[0]->y, 20);
    EXPECT_EQ(boxes.back()->x, c.lastX);
    EXPECT_EQ(boxes.back()->y, c.lastY);
    // Plane 5's 12 boxes fit in one column, so secondColumnBox equals the box count and this check
    // is skipped. Its last box is at 20 + 20 * 11 = 240.
    if (c.secondColumnBox < static_cast<int>(boxes.size())) {
      EXPECT_EQ(boxes[c.secondColumnBox]->x, 130);
      EXPECT_EQ(boxes[c.secondColumnBox]->y, 20);
      // Boxes step 20 pixels down from y = 20. For plane 0, box 18 is at 20 + 20 * 18 = 380.
      EXPECT_EQ(boxes[c.secondColumnBox - 1]->y, 20 + 20 * (c.secondColumnBox - 1));
    }
    for (SmallButton* b : boxes) EXPECT_EQ(b->width, 10);
  }
  // Box 17 of the first column sits at 20 + 20 * 17 = 360.
  EXPECT_EQ(templateBoxes[17]->y, 360);  // NW Bridge
  EXPECT_EQ(ownerBoxes[3]->y, 180);
}

}  // namespace
