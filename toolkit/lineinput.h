// The console of the graphical programs: a line typed into the window, read
// with the C library's scanf rules for "%x" and "%d".
//
// A number is taken from the rest of the line last typed; when that holds
// nothing but blanks a new line is read from the keyboard, its text shown at
// (x, y) in the given colours as it is typed (Backspace edits, Enter ends the
// line, Esc abandons it). Like scanf, empty lines are skipped.
#pragma once

enum ScanResult { ScanNumber = 1, ScanNotANumber = 0, ScanAbandoned = -1 };

// "%x": blanks, an optional sign, an optional 0x or 0X, hexadecimal digits.
int scanHex(unsigned int& value, int x, int y, int foreground, int background);
// "%d": blanks, an optional sign, decimal digits.
int scanDecimal(int& value, int x, int y, int foreground, int background);
// Drops what is left of the line (the end of an entry).
void discardLine();
