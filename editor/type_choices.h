// What the type chooser offers: for each plane its boxes' labels and what
// each box writes. The labels are the chooser's own texts and differ from the
// catalogue in a few places ("TI 1", "HOSP").
#pragma once

#include <cstdint>
#include <span>

// A box of the OVERLAY..SMUDGE palettes: its label and the type it writes
// (STRUCTURES and UNITS add the current owner in the high byte).
struct TypeChoice {
  const char* label;
  uint8_t type;
};

extern const TypeChoice overlayChoices[20];
extern const TypeChoice terrainChoices[32];
extern const TypeChoice structureChoices[23];
extern const TypeChoice unitChoices[22];
extern const TypeChoice smudgeChoices[12];

// A MAP box writes a template stamp: a block of width x height cells from the
// current cell to the right and down; cell (dx, dy) of it gets the template in
// its low byte and the icon dy * width + dx in its high byte, except where the
// stamp says otherwise.
struct StampException {
  uint8_t dx, dy;
  uint16_t value;
};
struct TemplateStamp {
  const char* label;
  uint8_t templateNumber;
  uint8_t width, height;
  uint8_t exceptionCount;
  StampException exceptions[2];
};

constexpr int templateStampCount = 40;
extern const TemplateStamp templateStamps[templateStampCount];

uint16_t stampValue(const TemplateStamp& stamp, int dx, int dy);

// The OVERLAY..SMUDGE palette of a plane (empty for MAP).
std::span<const TypeChoice> objectChoices(int plane);
// The label of box k of a plane's palette.
const char* choiceLabel(int plane, int box);
// How many boxes a plane's palette has.
int choiceCount(int plane);
