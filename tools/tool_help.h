// What the map tools print for --help and for a wrong command line.
#pragma once

#include "command_line.h"

extern const ProgramHelp archlistHelp;
extern const ProgramHelp archswapHelp;
extern const ProgramHelp plotliftHelp;
extern const ProgramHelp plotdropHelp;
extern const ProgramHelp plotshotHelp;
