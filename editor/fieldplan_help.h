// What fieldplan prints for --help and for a wrong command line.
#pragma once

#include "command_line.h"

extern const ProgramHelp fieldplanHelp;
