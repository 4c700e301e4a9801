// What the map tools print for --help and for a wrong command line.
#pragma once

#include "command_line.h"

extern const ProgramHelp archswapHelp;
extern const ProgramHelp plotliftHelp;
extern const ProgramHelp plotdropHelp;
