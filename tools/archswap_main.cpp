/*
 * Program entry for archswap, passing its arguments straight to archswapMain.
 */
#include "archswap.h"

int main(int argc, char** argv) { return archswapMain(argc, argv); }
