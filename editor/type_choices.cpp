/*
 * Holds the chooser's palettes as constant tables, one per plane, and answers questions about them
 * by plane number: 0 is MAP, with template stamps, and 1 to 5 are OVERLAY, TERRAIN, STRUCTURES,
 * UNITS and SMUDGE, with one type per box. choiceLabel and choiceCount pick the table by plane,
 * and stampValue turns a stamp and a cell offset into the word written there.
 */
#include "type_choices.h"

// Box k of a palette is entry k of its table; the chooser draws label k for each of its boxes, so
// these sizes must equal the counts of the box arrays in the widget registry.
const TypeChoice overlayChoices[20] = {
    {"CONC", 1},  {"SBAG", 2},  {"CYCL", 3},  {"BRIK", 4},   {"BARB", 5},
    {"WOOD", 6},  {"TI 1", 7},  {"TI 2", 8},  {"TI 3", 9},   {"TI 4", 10},
    {"TI 5", 11}, {"TI 6", 12}, {"TI 7", 13}, {"TI 8", 14},  {"TI 9", 15},
    {"TI 10", 16}, {"TI 11", 17}, {"TI 12", 18}, {"WCRATE", 27}, {"SCRATE", 28},
};

const TypeChoice terrainChoices[32] = {
    {"T01", 1},     {"T02", 2},     {"T03", 3},    {"T04", 4},    {"T05", 5},    {"T06", 6},
    {"T07", 7},     {"T08", 8},     {"T09", 9},    {"T10", 10},   {"T11", 11},   {"T12", 12},
    {"T13", 13},    {"T14", 14},    {"T15", 15},   {"T16", 16},   {"T17", 17},   {"T18", 18},
    {"SPLIT2", 19}, {"SPLIT3", 20}, {"TC01", 21},  {"TC02", 22},  {"TC03", 23},  {"TC04", 24},
    {"TC05", 25},   {"ROCK1", 26},  {"ROCK2", 27}, {"ROCK3", 28}, {"ROCK4", 29}, {"ROCK5", 30},
    {"ROCK6", 31},  {"ROCK7", 32},
};

// "HOSP" is the chooser's spelling of type 17; MISS (60) is the only
// structure offered past FIX.
const TypeChoice structureChoices[23] = {
    {"TMPL", 1},  {"EYE", 2},   {"WEAP", 3},  {"GTWR", 4},  {"ATWR", 5},  {"OBLI", 6},
    {"GUN", 7},   {"FACT", 8},  {"PROC", 9},  {"SILO", 10}, {"HPAD", 11}, {"HQ", 12},
    {"SAM", 13},  {"AFLD", 14}, {"NUKE", 15}, {"NUK2", 16}, {"HOSP", 17}, {"BIO", 18},
    {"PYLE", 19}, {"HAND", 20}, {"ARCO", 21}, {"FIX", 22},  {"MISS", 60},
};

const TypeChoice unitChoices[22] = {
    {"VICE", 1},  {"FTNK", 2},  {"STNK", 3},  {"LTNK", 4},  {"MTNK", 5},  {"HTNK", 6},
    {"MHQ", 7},   {"LST", 8},   {"MLRS", 9},  {"ARTY", 10}, {"HARV", 11}, {"MCV", 12},
    {"JEEP", 13}, {"BGGY", 14}, {"BIKE", 15}, {"MSAM", 16}, {"APC", 17},  {"BOAT", 18},
    {"TRIC", 19}, {"TREX", 20}, {"RAPT", 21}, {"STEG", 22},
};

const TypeChoice smudgeChoices[12] = {
    {"SC1", 1}, {"SC2", 2}, {"SC3", 3},  {"SC4", 4},  {"SC5", 5},  {"SC6", 6},
    {"CR1", 7}, {"CR2", 8}, {"CR3", 9},  {"CR4", 10}, {"CR5", 11}, {"CR6", 12},
};

// NW Bridge puts icons of the two neighbouring bridge templates in two
// corners; Up RL and TaperD1 leave their bottom-right cell empty.
const TemplateStamp templateStamps[templateStampCount] = {
    {"Bush1", 62, 2, 2, 0, {}},
    {"Bush2", 63, 2, 2, 0, {}},
    {"Bush3", 64, 3, 2, 0, {}},
    {"Rock1", 84, 3, 1, 0, {}},
    {"Rock2", 84, 2, 1, 0, {}},
    {"Rock3", 82, 1, 1, 0, {}},
    {"Rock4", 83, 2, 1, 0, {}},
    {"UFO1", 70, 1, 1, 0, {}},
    {"UFO2", 69, 1, 1, 0, {}},
    {"Up LC", 42, 2, 2, 0, {}},
    {"Up RC", 43, 2, 2, 0, {}},
    {"Up RL", 44, 2, 2, 1, {{1, 1, 0x00FF}}},
    {"Up LL", 41, 2, 2, 0, {}},
    {"Down LC", 46, 2, 2, 0, {}},
    {"Down RC", 47, 2, 2, 0, {}},
    {"Down RL", 48, 2, 2, 0, {}},
    {"Down LL", 45, 2, 2, 0, {}},
    {"NW Bridge", 171, 6, 4, 2, {{0, 0, 0x0276}, {5, 3, 0x0177}}},
    {"EW Fjord", 161, 3, 3, 0, {}},
    {"V Cliff1", 22, 2, 2, 0, {}},
    {"V Cliff2", 23, 2, 2, 0, {}},
    {"V Cliff3", 24, 2, 2, 0, {}},
    {"H Cliff4", 29, 2, 2, 0, {}},
    {"H Cliff5", 30, 2, 2, 0, {}},
    {"V Cliff6", 36, 2, 2, 0, {}},
    {"V Cliff7", 37, 2, 2, 0, {}},
    {"V Cliff8", 38, 2, 2, 0, {}},
    {"H Cliff9", 15, 2, 2, 0, {}},
    {"H Cliff10", 16, 2, 2, 0, {}},
    {"H Cliff11", 17, 2, 2, 0, {}},
    {"TaperR", 33, 1, 2, 0, {}},
    {"TaperD1", 26, 2, 2, 1, {{1, 1, 0x00FF}}},
    {"TaperL", 13, 2, 2, 0, {}},
    {"TaperU1", 34, 2, 1, 0, {}},
    {"TaperU2", 20, 2, 2, 0, {}},
    {"TaperD2", 40, 2, 2, 0, {}},
    {"SlopeLRup", 35, 3, 2, 0, {}},
    {"SlopeRLup", 39, 3, 2, 0, {}},
    {"SlopeLRdown", 21, 3, 2, 0, {}},
    {"SlopeRLdown", 25, 3, 2, 0, {}},
};

// An exception at (dx, dy) wins, so Up RL's cell (1, 1) gets 0x00FF, the empty map cell, instead
// of an icon.
uint16_t stampValue(const TemplateStamp& stamp, int dx, int dy) {
  for (int i = 0; i < stamp.exceptionCount; ++i) {
    const StampException& e = stamp.exceptions[i];
    if (e.dx == dx && e.dy == dy) return e.value;
  }
  // Otherwise the low byte is the template and the high byte the icon: Bush3 (64, width 3) at dx
  // 2, dy 1 gives 64 + 256 * 5 = 1344, 0x0540. The largest icon, 23 on NW Bridge, still fits in 16
  // bits.
  return static_cast<uint16_t>(stamp.templateNumber + 256 * (dy * stamp.width + dx));
}

// Plane 0 and any plane outside 1..5 get an empty span, so a caller that indexes it must test the
// plane first, as choiceLabel does for 0.
std::span<const TypeChoice> objectChoices(int plane) {
  switch (plane) {
    case 1: return overlayChoices;
    case 2: return terrainChoices;
    case 3: return structureChoices;
    case 4: return unitChoices;
    case 5: return smudgeChoices;
    default: return {};
  }
}

const char* choiceLabel(int plane, int box) {
  // Precondition: box is below choiceCount(plane); the MAP palette is the stamp table rather than
  // a span.
  if (plane == 0) return templateStamps[box].label;
  return objectChoices(plane)[box].label;
}

int choiceCount(int plane) {
  // 40 for MAP, the table's length for planes 1 to 5 (20, 32, 23, 22, 12), and 0 for any other
  // plane.
  return plane == 0 ? templateStampCount : static_cast<int>(objectChoices(plane).size());
}
