/*
 * Program entry for plotdrop, passing its arguments straight to plotdropMain.
 */
#include "plotdrop.h"

int main(int argc, char** argv) { return plotdropMain(argc, argv); }
