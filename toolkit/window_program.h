// The entry of a program that opens the kit's window. Its `main` is
//   int main(int argc, char** argv) { return runWindowProgram(argc, argv, programMain); }
// The arguments reach `program` in UTF-8. On Windows a program started from
// Explorer has no console to print to: its messages are then shown in a
// message box when it ends with a failure.
#pragma once

int runWindowProgram(int argc, char** argv, int (*program)(int, char**));
