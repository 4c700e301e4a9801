// BIOS key codes used by the programs: scan code high byte, character low byte.
#pragma once

#include <cstdint>

constexpr int16_t keyEnter = 0x1C0D;
constexpr int16_t keyEscape = 0x011B;
constexpr int16_t keyBackspace = 0x0E08;
constexpr int16_t keyTab = 0x0F09;
constexpr int16_t keyRight = 0x4D00;
constexpr int16_t keyLeft = 0x4B00;
constexpr int16_t keyUp = 0x4800;
constexpr int16_t keyDown = 0x5000;
constexpr int16_t keyCtrlC = 0x2E03;
constexpr int16_t keyShiftTab = 0x0F00;
constexpr int16_t keyF1 = 0x3B00;
constexpr int16_t keyCtrlZ = 0x2C1A;
constexpr int16_t keyCtrlY = 0x1519;
constexpr int16_t keySpace = 0x3920;      // with Shift and Ctrl too
constexpr int16_t keyInsert = 0x5200;     // the grey key; with Shift too
constexpr int16_t keyDelete = 0x5300;     // the grey key; with Shift too
constexpr int16_t keyCtrlInsert = static_cast<int16_t>(0x9200);  // the enhanced keyboard's code
constexpr int16_t keyCtrlV = 0x2F16;      // with Shift too
constexpr int16_t keyCtrlX = 0x2D18;      // with Shift too
constexpr int16_t keyHome = 0x4700;
constexpr int16_t keyEnd = 0x4F00;
constexpr int16_t keyPageUp = 0x4900;
constexpr int16_t keyPageDown = 0x5100;
