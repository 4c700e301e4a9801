/*
 * Entry point: hands the command line to tilescopeMain and returns its exit code.
 */
#include "tilescope.h"

int main(int argc, char** argv) { return tilescopeMain(argc, argv); }
