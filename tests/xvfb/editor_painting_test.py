"""fieldplan's painting gestures in a real window under Xvfb, and a block
copied in one editor and pasted in another through the X clipboard.

Usage: editor_painting_test.py PATH/TO/fieldplan

1. OVERLAY: a pick, then a Ctrl drag along a row with the pointer moved in
   big jumps: every cell between is painted, and one Ctrl+Z takes the whole
   stroke back.
2. TERRAIN: a pick, a Shift drag, f: the rectangle is filled, the outline is
   drawn; Delete clears the selected TERRAIN cells only.
3. A cut (Ctrl+X) and a paste (Ctrl+V) elsewhere: the block moves on every
   plane. SAVE, and the file holds it all.
4. The copy (Ctrl+Shift+C) is on the X clipboard as block text (read with
   xclip or xsel); a second editor pastes it, and pastes a block put on the
   clipboard from a text file.
Exits 77 when Xvfb, xdotool or xclip/xsel is missing.
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Display, check, run_test, shown_rgb  # noqa: E402
from editor_window import EditorWindow  # noqa: E402

PLANE = 8192
OVERLAY, TERRAIN, UNITS = 1, 2, 4
OUTLINE = shown_rgb(63, 63, 63)  # the selection's dashes, palette entry 15
BUTTONS = {"MAP": (490, 280), "OVER.": (550, 280), "TERR.": (490, 310), "STRUCT": (550, 310),
           "UNITS": (490, 340), "SMDGE": (550, 340)}
COLUMN_ROWS = [19, 18, 19, 19, 19, 12]


def cell_point(x, y):
    return 7 * x + 3, 7 * y + 3


def word(data, plane, x, y):
    return struct.unpack_from("<H", data, 54 + PLANE * plane + 2 * (64 * y + x))[0]


def clipboard_command(reading):
    if shutil.which("xclip"):
        return ["xclip", "-selection", "clipboard", "-o" if reading else "-i"]
    return ["xsel", "--clipboard", "--output" if reading else "--input"]


class Editor(EditorWindow):
    def button(self, label):
        x, y = BUTTONS[label]
        self.app.click(x + 27, y + 12)

    def pick(self, plane, box, x, y):
        """Makes cell (x, y) current and picks box `box` of the plane's palette for it."""
        self.app.click(*cell_point(x, y))
        self.app.click(*cell_point(x, y), button=3)
        column, row = divmod(box, COLUMN_ROWS[plane])
        bx, by = 20 + 110 * column + 5, 20 + 20 * row + 5
        self.app.wait_until(lambda: self.app.pixel(bx, by) == shown_rgb(56, 56, 56), what="the palette")
        self.app.click(bx, by)
        self.app.move(460, 460)
        time.sleep(0.3)

    def drag(self, modifier, cells):
        """A left drag through the cells with `modifier` held, in jumps."""
        self.app.key_down(modifier)
        self.app.press(*cell_point(*cells[0]))
        for cell in cells[1:]:
            time.sleep(0.1)
            self.app.move(*cell_point(*cell))
        time.sleep(0.1)
        self.app.release()
        self.app.key_up(modifier)
        self.app.move(460, 460)
        time.sleep(0.3)

    def save(self):
        self.app.key("s")
        self.wait_title("fieldplan - scen.dat")

    def saved(self):
        self.save()
        with open(os.path.join(self.workdir, "scen.dat"), "rb") as file:
            return file.read()


def start(display, program, workdir):
    editor = Editor(display, program, workdir)
    editor.workdir = workdir
    return editor


def main():
    program = os.path.abspath(sys.argv[1])
    if not shutil.which("xclip") and not shutil.which("xsel"):
        print("skipped: missing xclip and xsel", flush=True)
        sys.exit(77)
    with tempfile.TemporaryDirectory() as first, tempfile.TemporaryDirectory() as second, \
            Display() as display:
        editor = start(display, program, first)

        # 1. A stroke on OVERLAY.
        editor.button("OVER.")
        editor.pick(OVERLAY, 1, 0, 0)  # SBAG
        editor.drag("ctrl", [(3, 10), (12, 10), (20, 10)])
        data = editor.saved()
        painted = [x for x in range(64) if word(data, OVERLAY, x, 10) == 2]
        check(painted == list(range(3, 21)), f"the stroke painted {painted}")
        editor.app.key("ctrl+z")
        editor.wait_title("fieldplan - scen.dat *")
        data = editor.saved()
        check(all(word(data, OVERLAY, x, 10) == 0 for x in range(64)), "one Ctrl+Z took the stroke back")

        # 2. Select and fill on TERRAIN, then Delete; a unit inside stays.
        editor.button("UNITS")
        editor.pick(UNITS, 0, 22, 16)
        editor.button("TERR.")
        editor.pick(TERRAIN, 4, 0, 0)  # T05
        editor.drag("shift", [(20, 15), (29, 24)])
        check(editor.app.pixel(7 * 30, 7 * 15 + 1) == OUTLINE, "the selection's outline")
        editor.app.key("f")
        data = editor.saved()
        filled = sum(word(data, TERRAIN, x, y) == 5 for x in range(64) for y in range(64))
        check(filled == 101, f"f filled {filled} TERRAIN cells")
        editor.app.key("Delete")
        data = editor.saved()
        check(word(data, TERRAIN, 25, 20) == 0 and word(data, TERRAIN, 0, 0) == 5, "Delete cleared the selection")
        check(word(data, UNITS, 22, 16) == 0x0101, "Delete left the other planes")

        # 3. Cut the unit's corner and paste it at the bottom right.
        editor.drag("shift", [(21, 15), (22, 16)])
        editor.app.key("ctrl+x")
        editor.app.click(*cell_point(62, 62))
        editor.app.key("ctrl+v")
        data = editor.saved()
        check(word(data, UNITS, 22, 16) == 0, "the cut cleared the unit")
        check(word(data, UNITS, 63, 63) == 0x0101, "the paste put it back at the corner")

        # 4. Copy a block with a stamp in it; paste it in another editor.
        editor.button("MAP")
        editor.pick(0, 2, 40, 40)  # Bush3
        editor.drag("shift", [(40, 40), (42, 41)])
        editor.app.key("ctrl+shift+c")
        time.sleep(0.5)
        check(editor.app.running(), "Ctrl+Shift+C is a copy, not CLOSE")
        # Wine hands its clipboard to X a moment later than a native program.
        lines = []
        for _ in range(50):
            text = subprocess.run(clipboard_command(True), env=display.env, capture_output=True, text=True,
                                  timeout=10).stdout
            lines = text.replace("\r\n", "\n").split("\n")
            if lines[0] == "fieldplan-block 1 3 2":
                break
            time.sleep(0.1)
        check(lines[0] == "fieldplan-block 1 3 2" and lines[1] == "0040 0140 0240",
              f"the clipboard holds the block: {lines[:3]}")

        other = start(display, program, second)
        other.app.click(*cell_point(5, 5))
        other.app.key("ctrl+v")
        data = other.saved()
        check([word(data, 0, x, 5) for x in range(5, 8)] == [0x0040, 0x0140, 0x0240],
              "the second editor pasted the first one's block")

        # A block kept in a text file, put on the clipboard by another program.
        kept = "fieldplan-block 1 1 1\r\n00ff\r\n0000\r\n0000\r\n0000\r\n0116\r\n0000\r\n"
        subprocess.run(clipboard_command(False), input=kept, text=True, env=display.env, timeout=10)
        other.app.click(*cell_point(0, 63))
        # Wine notices a new owner of the X clipboard a moment later: the
        # same paste again is harmless.
        for _ in range(10):
            other.app.key("shift+Insert")
            data = other.saved()
            if word(data, UNITS, 0, 63) == 0x0116:
                break
            time.sleep(0.3)
        check(word(data, UNITS, 0, 63) == 0x0116, "a block from a text file pasted")
        other.app.key("Escape")
        other.app.wait_exit(timeout=10)
        editor.app.focus()
        editor.app.key("Escape")  # clears the selection
        time.sleep(0.5)
        check(editor.app.running(), "the first Esc only cleared the selection")
        editor.save()
        editor.app.key("Escape")
        editor.app.wait_exit(timeout=10)


run_test(main)
