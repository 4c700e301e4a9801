"""Reads text that the kit drew, back from a screenshot.

The glyphs come from the kit's own font table (toolkit/font_data.cpp), so a
test can read what a program shows, for example the "Offset:" of the viewer.
"""

import os
import re

_FONT_TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                           "..", "..", "toolkit", "font_data.cpp")
_glyphs = None


def _load_glyphs():
    global _glyphs
    if _glyphs is None:
        with open(_FONT_TABLE, encoding="utf-8") as table:
            rows = re.findall(r"\{((?:\s*0x[0-9A-Fa-f]{2},?){14})\s*\}", table.read())
        glyphs = {}
        for index, row in enumerate(rows):
            bits = tuple(int(value, 16) for value in re.findall(r"0x[0-9A-Fa-f]{2}", row))
            glyphs.setdefault(bits, chr(0x20 + index))
        _glyphs = glyphs
    return _glyphs


def read_text(shot, x, y, length, foreground):
    """The `length` characters drawn from (x, y) in the colour `foreground`
    (an (r, g, b) tuple), trailing blanks removed; '?' for a cell that holds
    no glyph of the font."""
    glyphs = _load_glyphs()
    text = ""
    for cell in range(length):
        rows = []
        for row in range(14):
            bits = 0
            for column in range(8):
                if shot.pixel(x + 8 * cell + column, y + row) == foreground:
                    bits |= 0x80 >> column
            rows.append(bits)
        text += glyphs.get(tuple(rows), "?")
    return text.rstrip()
