// archswap: writes a map file over one map entry of the game archive, in
// place, at the archive offset typed on standard input.
#pragma once

#include <cstdint>
#include <cstdio>

// archswap ARCHIVE MAPFILE. Reads the offset from stdin, reports on stdout;
// returns the exit code (0 replaced, 1 refused or failed, 2 usage).
int archswapMain(int argc, char** argv);

// Reads a number as scanf("%lx") does, into 32 bits: leading white space,
// an optional sign, an optional 0x/0X, hexadecimal digits. No number gives
// 0; a number too large for 32 bits gives 0xFFFFFFFF.
uint32_t scanHexOffset(FILE* in);
