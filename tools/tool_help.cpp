#include "tool_help.h"

namespace {

constexpr HelpLine archswapOperands[] = {
    {"general.mix", "the game archive; one map in it is overwritten in place"},
    {"new.map", "the map file to write there, exactly 8192 bytes"},
};

constexpr HelpLine plotliftOperands[] = {
    {"scen.dat", "the Scenario file, only read"},
    {"scen.map", "the map file, created or replaced"},
};

constexpr HelpLine plotdropOperands[] = {
    {"newmap.map", "the map file, exactly 8192 bytes, only read"},
    {"scen.dat", "the Scenario file; only its MAP plane is overwritten"},
};

}  // namespace

const ProgramHelp archswapHelp = {
    "archswap",
    "Usage: archswap general.mix new.map\n",
    "Writes a map file over one map of the game archive, at the archive offset\n"
    "typed on standard input (hexadecimal, as tilescope shows it).",
    archswapOperands,
    {},
    {},
};

const ProgramHelp plotliftHelp = {
    "plotlift",
    "Usage: plotlift scen.dat scen.map\n",
    "Copies the MAP plane of a Scenario file out to a map file.",
    plotliftOperands,
    {},
    {},
};

const ProgramHelp plotdropHelp = {
    "plotdrop",
    "Usage: plotdrop newmap.map scen.dat\n",
    "Copies a map file into the MAP plane of a Scenario file; prints nothing on success.",
    plotdropOperands,
    {},
    {},
};
