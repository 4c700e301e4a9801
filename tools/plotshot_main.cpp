#include "plotshot.h"

int main(int argc, char** argv) { return plotshotMain(argc, argv); }
