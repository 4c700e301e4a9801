"""tilescope in a real window under Xvfb, driven with xdotool.

Pages through the sample archive with the arrow keys and a right click on
NEXT, picks a cell, saves, closes, and checks the screen, the window title
and the map file's bytes against the archive.

    viewer_window_test.py TILESCOPE MAKESAMPLES

Exit code 77 (skipped) when Xvfb, xdotool or xwd is not installed.
"""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Display, check, command, map_cell_rgb, run_env, run_test, shown_rgb  # noqa: E402
from screen_text import read_text  # noqa: E402

MAP_BYTES = 8192
CELL = 7
CURSOR = shown_rgb(61, 63, 22)
PANEL_TEXT = shown_rgb(24, 32, 63)


def map_offsets(archive):
    """Archive offsets of the map entries: 8192 bytes, wholly inside the file."""
    count = int.from_bytes(archive[0:2], "little")
    start = 6 + 12 * count
    offsets = []
    for i in range(count):
        record = archive[6 + 12 * i:18 + 12 * i]
        offset = start + int.from_bytes(record[4:8], "little")
        size = int.from_bytes(record[8:12], "little")
        if size == MAP_BYTES and offset + MAP_BYTES <= len(archive):
            offsets.append(offset)
    return offsets


def cell_value(map_bytes, x, y):
    k = 2 * (64 * y + x)
    return map_bytes[k] | map_bytes[k + 1] << 8


def main():
    tilescope, makesamples = (os.path.abspath(p) for p in sys.argv[1:3])
    with tempfile.TemporaryDirectory() as work, Display() as display:
        subprocess.run(command(makesamples) + [work], check=True, capture_output=True, timeout=30,
                       env=run_env(makesamples))
        with open(os.path.join(work, "general.mix"), "rb") as f:
            archive = f.read()
        offsets = map_offsets(archive)
        check(len(offsets) >= 3, f"the sample archive holds {len(offsets)} maps")
        count = len(offsets)

        app = display.start([tilescope, "general.mix", "out.map"], cwd=work)
        app.wait_for_window()
        app.wait_until(lambda: app.pixel(0, 3) == CURSOR, what="the cursor box round (0, 0)")

        def wait_for_map(n):
            title = f"tilescope - general.mix - map {n} of {count}"
            app.wait_until(lambda: app.title() == title, what=repr(title))

        wait_for_map(1)
        app.key("Right")
        wait_for_map(2)
        app.key("Right")
        wait_for_map(3)
        app.key("Left")
        wait_for_map(2)
        app.click(570, 380, button=3)  # NEXT answers to any mouse button
        wait_for_map(3)
        # The wheel (X buttons 5 and 4): a notch towards the user pages on,
        # one away pages back.
        app._xdotool("click", 5)
        wait_for_map(3 % count + 1)
        app._xdotool("click", 4)
        wait_for_map(3)
        shown = archive[offsets[2]:offsets[2] + MAP_BYTES]

        # Cell (14, 28): the box moves there and the map view shows map 3.
        app.click(100, 200)
        app.wait_until(lambda: app.pixel(CELL * 14, CELL * 28 + 3) == CURSOR,
                       what="the cursor box round (14, 28)")
        app.move(630, 20)  # the mouse cursor away from the map view
        wrong = []
        value = cell_value(shown, 14, 28)
        panel = [f"{value & 0xFF:x}", f"{value >> 8:x}", str(28 * 64 + 14), f"{offsets[2]:#x}"]

        def map_three_shown():
            shot = app.screenshot()
            wrong[:] = [(x, y) for y in range(64) for x in range(64)
                        if shot.pixel(CELL * x + 3, CELL * y + 3) != map_cell_rgb(cell_value(shown, x, y))]
            read = [read_text(shot, x, y, 10, PANEL_TEXT)
                    for x, y in ((590, 50), (590, 90), (590, 130), (540, 170))]
            if read != panel:
                wrong.append(f"panel {read}, not {panel}")
            return not wrong and shot.pixel(0, 3) == (0, 0, 0)

        try:
            app.wait_until(map_three_shown, timeout=5, what="map 3 without the old cursor box")
        except TimeoutError:
            raise AssertionError(f"map 3 and cell (14, 28) not shown: {wrong[:10]}") from None

        out_map = os.path.join(work, "out.map")
        check(os.path.getsize(out_map) == 0, "the map file was written before SAVE")
        app.click(570, 330)  # SAVE
        app.wait_until(lambda: os.path.getsize(out_map) == MAP_BYTES, what="the saved map file")
        app.click(570, 280)  # CLOSE
        code, out, err = app.wait_exit(timeout=10)
        check(code == 0, f"exit code {code}; stderr: {err}")
        check(out.startswith("Korvath Map Viewer\nVersion .5\n"), f"printed: {out!r}")
        with open(out_map, "rb") as f:
            saved = f.read()
        check(saved == shown, "the map file is not map 3 of the archive")
        with open(os.path.join(work, "general.mix"), "rb") as f:
            check(f.read() == archive, "the archive was changed")
    print(f"ok: paged through {count} maps, saved map 3 at offset {offsets[2]:#x}")
    return 0


if __name__ == "__main__":
    run_test(main)
