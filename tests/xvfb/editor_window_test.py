"""fieldplan in a real window under Xvfb, driven with xdotool.

Usage: editor_window_test.py PATH/TO/fieldplan

Creates a scenario, picks a stamp with a right click, holds CLOSE down inside
a chooser (the editor must keep running), saves with the s key, closes, and
checks the file's bytes. Then opens the file again, edits and saves, and is
killed the moment the title shows the SAVE done: the file must hold the edit,
with nothing left beside it. Exits 77 when Xvfb or xdotool is missing.
"""

import os
import struct
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Display, check, run_test  # noqa: E402

PLANE = 8192
FILE_SIZE = 6 + 8 * 6 + 6 * PLANE


def cell_point(x, y):
    return 7 * x + 3, 7 * y + 3


def map_word(data, x, y):
    offset = 54 + 2 * (64 * y + x)
    return struct.unpack_from("<H", data, offset)[0]


def expected_file(map_cells):
    header = struct.pack("<HI", 6, FILE_SIZE)
    index = b"".join(struct.pack("<II", 54 + PLANE * i, PLANE) for i in range(6))
    words = [0x00FF] * 4096
    for (x, y), value in map_cells.items():
        words[64 * y + x] = value
    return header + index + struct.pack("<4096H", *words) + bytes(5 * PLANE)


def main():
    program = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as workdir, Display() as display:
        scenario = os.path.join(workdir, "scen.dat")
        app = display.start([program, "scen.dat"], cwd=workdir)
        try:
            app.wait_for_window()
        except AssertionError:
            print("fieldplan printed:", app.output_lines())
            raise
        # The face of the EDIT button: the colour of a chooser's panel too.
        app.wait_until(lambda: app.pixel(494, 174) != (0, 0, 0), what="the buttons")
        face = app.pixel(494, 174)
        app.wait_until(lambda: app.pixel(*cell_point(30, 30)) not in ((0, 0, 0), face),
                       what="the map view")
        background = app.pixel(*cell_point(30, 30))
        check(os.path.getsize(scenario) == FILE_SIZE, "a new file is written at once")

        # A left click makes (10, 20) current; a right click elsewhere opens
        # the MAP palette for it; Bush1 stamps 2 x 2 cells there.
        app.click(*cell_point(10, 20))
        app.click(*cell_point(40, 40), button=3)
        app.wait_until(lambda: app.pixel(400, 400) == face, what="the type chooser")
        app.click(25, 25)
        app.wait_until(lambda: app.pixel(400, 400) == background, what="the chooser to close")
        check(app.pixel(*cell_point(11, 21)) != background, "the stamp is on the map")
        check(app.pixel(*cell_point(40, 40)) == background, "the right-clicked cell is untouched")
        check(app.title() == "fieldplan - scen.dat *", app.title())

        # CLOSE held down in a chooser closes the chooser, not the editor.
        app.click(*cell_point(50, 50), button=3)
        app.wait_until(lambda: app.pixel(400, 400) == face, what="the type chooser again")
        app.press(577, 182)
        time.sleep(0.6)
        app.release()
        app.wait_until(lambda: app.pixel(400, 400) == background, what="the chooser to close")
        time.sleep(0.5)
        check(app.running(), "CLOSE held in a chooser ended the editor")

        # SAVE by its key.
        app.key("s")
        app.wait_until(lambda: map_word(open(scenario, "rb").read(), 11, 21) == 0x033E,
                       what="the saved stamp")
        app.wait_until(lambda: app.title() == "fieldplan - scen.dat",
                       what="the title without the unsaved mark")

        app.click(577, 182)
        code, out, err = app.wait_exit(timeout=10)
        check(code == 0, (code, out, err))
        check(out.startswith("Korvath Scenario Editor\nVersion 1.0\n"), out)

        data = open(scenario, "rb").read()
        expected = expected_file({(10, 20): 0x003E, (11, 20): 0x013E, (10, 21): 0x023E, (11, 21): 0x033E})
        check(data == expected, "the file differs from the expected scenario")

        # A kill right after SAVE finds the scenario on disk, whole.
        app = display.start([program, "scen.dat"], cwd=workdir)
        app.wait_for_window()
        app.wait_until(lambda: app.pixel(*cell_point(30, 30)) == background, what="the map view again")
        app.click(*cell_point(10, 20))
        app.key("k")
        app.wait_until(lambda: app.title() == "fieldplan - scen.dat *",
                       what="the unsaved mark")
        app.key("s")
        app.wait_until(lambda: app.title() == "fieldplan - scen.dat",
                       what="the SAVE")
        app.kill()
        data = open(scenario, "rb").read()
        expected = expected_file({(11, 20): 0x013E, (10, 21): 0x023E, (11, 21): 0x033E})
        check(data == expected, "the file does not hold what SAVE wrote before the kill")
        check(os.listdir(workdir) == ["scen.dat"], os.listdir(workdir))
    print("editor window test passed")
    return 0


if __name__ == "__main__":
    run_test(main)
