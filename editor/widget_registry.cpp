/*
 * Defines the editor's widget pointers and builds them all in createWidgets: the twelve main
 * buttons from the mainButtons table, the map tile, the chooser's frame, one box per palette entry
 * laid out in columns, and four owner boxes.
 */
#include "widget_registry.h"

#include "map_screen.h"

Button* editButton = nullptr;
Button* reloadButton = nullptr;
Button* killButton = nullptr;
Button* mapButton = nullptr;
Button* overlayButton = nullptr;
Button* terrainButton = nullptr;
Button* structuresButton = nullptr;
Button* unitsButton = nullptr;
Button* smudgeButton = nullptr;
Button* ownerButton = nullptr;

Windw* chooserFrame = nullptr;
SmallButton* templateBoxes[40] = {};
SmallButton* overlayBoxes[20] = {};
SmallButton* terrainBoxes[32] = {};
SmallButton* structureBoxes[23] = {};
SmallButton* unitBoxes[22] = {};
SmallButton* smudgeBoxes[12] = {};
SmallButton* ownerBoxes[4] = {};

const ButtonPlace mainButtons[mainButtonCount] = {
    {&closeButton, 550, 170, "^CLOSE"},    {&editButton, 490, 170, "^EDIT"},
    {&saveButton, 550, 200, "^SAVE"},      {&reloadButton, 490, 200, "^RELOAD"},
    {&killButton, 490, 230, "^KILL"},      {&mapButton, 490, 280, "MAP"},
    {&overlayButton, 550, 280, "OVER."},   {&terrainButton, 490, 310, "TERR."},
    {&structuresButton, 550, 310, "STRUCT"}, {&unitsButton, 490, 340, "UNITS"},
    {&smudgeButton, 550, 340, "SMDGE"},    {&ownerButton, 490, 380, "^OWNER"},
};

// Indexed by plane 0 to 5: MAP's 40 boxes take three columns of 19, and SMUDGE's 12 fit in a
// single column.
const int chooserColumnRows[6] = {19, 18, 19, 19, 19, 12};

static std::span<SmallButton*> boxesOf(int plane) {
  switch (plane) {
    case 0: return templateBoxes;
    case 1: return overlayBoxes;
    case 2: return terrainBoxes;
    case 3: return structureBoxes;
    case 4: return unitBoxes;
    // Every plane above 4, and any negative one, gets the SMUDGE boxes.
    default: return smudgeBoxes;
  }
}

std::span<SmallButton* const> chooserBoxes(int plane) { return boxesOf(plane); }

void createWidgets() {
  // closeButton is the first entry of mainButtons and is set first, so once it is set everything
  // has been built.
  if (closeButton) return;
  for (const ButtonPlace& place : mainButtons) *place.widget = new Button(place.x, place.y, place.label);
  mapTile = new Tile(0, 0, mapViewPixels, mapViewPixels);
  chooserFrame = new Windw(5, 5, 440, 440, 1, 0);
  for (int plane = 0; plane < 6; ++plane) {
    std::span<SmallButton*> boxes = boxesOf(plane);
    for (int k = 0; k < static_cast<int>(boxes.size()); ++k) {
      int column = k / chooserColumnRows[plane];
      int row = k % chooserColumnRows[plane];
      // Box 25 of MAP lands in column 1, row 6, at (130, 140).
      boxes[k] = new SmallButton(20 + 110 * column, 20 + 20 * row);
    }
  }
  // The owner boxes stand in one column of four, 20 pixels apart.
  for (int i = 0; i < 4; ++i) ownerBoxes[i] = new SmallButton(120, 120 + 20 * i);
}
