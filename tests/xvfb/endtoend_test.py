#!/usr/bin/env python3
"""The road of a map, end to end, with the real programs in real windows.

tilescope saves a map of the sample archive; plotdrop puts it into a
Scenario file; fieldplan edits it (a template stamp, a typed value, a KILL)
and saves; plotlift takes the MAP plane out; archswap writes it over the same
map, at the offset tilescope showed; tilescope started again shows the new
map there, and every other byte of the archive is as it was.

Usage: endtoend_test.py BUILD_DIR
Exit code 0 on success, 1 on a failure, 77 when Xvfb or xdotool is missing.
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import (Display, check, command, failed_checks, map_cell_rgb, missing_tools, output,  # noqa: E402
                     run_env, run_test, shown_rgb)
from screen_text import read_text  # noqa: E402

PANEL_TEXT = shown_rgb(24, 32, 63)
FACE = shown_rgb(56, 56, 56)  # the widgets' face


def cells_of(data):
    """Map bytes -> {(x, y): value}."""
    words = struct.unpack("<4096H", data)
    return {(k % 64, k // 64): words[k] for k in range(4096)}


def centre(x, y):
    """A pixel inside cell (x, y) of the map view."""
    return 7 * x + 3, 7 * y + 3


def run_tool(argv, stdin=""):
    done = subprocess.run(command(argv[0]) + argv[1:], input=stdin, capture_output=True, text=True,
                          timeout=30, env=run_env(argv[0]))
    done.stdout = output(done.stdout)
    print("$", " ".join(os.path.basename(a) if i == 0 else a for i, a in enumerate(argv)),
          "->", done.returncode, flush=True)
    print(done.stdout, end="", flush=True)
    return done


def shown_offset(app):
    return read_text(app.screenshot(), 540, 170, 12, PANEL_TEXT)


def page_to_offset(app, wanted, limit=12):
    """Presses the Right arrow until the viewer shows the map at `wanted`."""
    app.wait_until(lambda: shown_offset(app).startswith("0x"), 10, "the viewer's offset")
    for _ in range(limit):
        if shown_offset(app) == wanted:
            return True
        before = shown_offset(app)
        app.key("Right")
        app.wait_until(lambda: shown_offset(app) != before, 5, "the next map")
    return False


def main():
    build = os.path.abspath(sys.argv[1])
    # A Windows build holds name.exe: those run under Wine.
    suffix = ".exe" if os.path.exists(os.path.join(build, "editor", "fieldplan.exe")) else ""
    binary = {name: os.path.join(build, folder, name + suffix) for folder, name in [
        ("viewer", "tilescope"), ("editor", "fieldplan"), ("tools", "archswap"),
        ("tools", "plotlift"), ("tools", "plotdrop"), ("samples", "makesamples")]}
    if missing_tools(*binary.values()):
        print("skipped: missing", ", ".join(missing_tools(*binary.values())), flush=True)
        sys.exit(77)
    work = tempfile.mkdtemp(prefix="road-")
    try:
        run_tool([binary["makesamples"], work]).check_returncode()
        archive = os.path.join(work, "general.mix")
        scenario = os.path.join(work, "scen.dat")
        with open(archive, "rb") as f:
            original = f.read()

        with Display() as display:
            # 1. tilescope: page to the map at 0x1a2b6, SAVE, CLOSE.
            viewer = display.start([binary["tilescope"], archive, "road.map"], cwd=work)
            viewer.wait_for_window()
            check(page_to_offset(viewer, "0x1a2b6"), "the viewer never showed offset 0x1a2b6")
            offset_text = shown_offset(viewer)
            viewer.key("s")
            viewer.wait_until(lambda: os.path.getsize(os.path.join(work, "road.map")) == 8192,
                              5, "the saved map file")
            viewer.key("Escape")
            code, _, _ = viewer.wait_exit(10)
            check(code == 0, f"tilescope exit code {code}")
            road = os.path.join(work, "road.map")
            with open(road, "rb") as f:
                saved = f.read()
            offset = int(offset_text, 16)
            check(saved == original[offset:offset + 8192], "the saved map differs from the archive's")

            # 2. plotdrop: the map into the scenario's MAP plane.
            done = run_tool([binary["plotdrop"], road, scenario])
            check(done.returncode == 0 and done.stdout == "", "plotdrop failed")
            with open(scenario, "rb") as f:
                check(f.read()[54:54 + 8192] == saved, "plotdrop did not write the MAP plane")

            # 3. fieldplan: stamp "Bush1" at (10, 20), type 1f 2 into (30, 30), KILL (40, 40).
            editor = display.start([binary["fieldplan"], scenario], cwd=work)
            editor.wait_for_window()
            editor.wait_until(lambda: editor.pixel(500, 180) == FACE, 10, "the editor's buttons")
            editor.click(*centre(10, 20))
            editor.wait_until(lambda: read_text(editor.screenshot(), 560, 130, 5, PANEL_TEXT) == "1290",
                              5, "cell 1290 in the panel")
            editor.click(*centre(50, 50), button=3)  # the chooser works on the current cell
            # (294, 294) is a crossing of grid lines: black on the map, grey on the chooser.
            editor.wait_until(lambda: editor.pixel(294, 294) == FACE, 5, "the type chooser")
            editor.click(25, 25)  # box 0, "Bush1"
            editor.wait_until(lambda: editor.pixel(294, 294) == (0, 0, 0), 5, "the chooser to close")
            editor.click(*centre(30, 30))
            editor.wait_until(lambda: read_text(editor.screenshot(), 560, 130, 5, PANEL_TEXT) == "1950",
                              5, "cell 1950 in the panel")
            editor.key("e")
            editor.type("1f 2\n")
            editor.wait_until(lambda: read_text(editor.screenshot(), 570, 90, 4, PANEL_TEXT) == "2",
                              5, "the typed high byte")
            editor.click(*centre(40, 40))
            editor.wait_until(lambda: read_text(editor.screenshot(), 560, 130, 5, PANEL_TEXT) == "2600",
                              5, "cell 2600 in the panel")
            editor.key("k")
            editor.wait_until(lambda: read_text(editor.screenshot(), 570, 50, 4, PANEL_TEXT) == "ff",
                              5, "the killed cell")
            before_save = os.path.getmtime(scenario)
            editor.key("s")
            editor.wait_until(lambda: os.path.getmtime(scenario) != before_save, 5, "the save")
            editor.key("Escape")
            code, _, _ = editor.wait_exit(10)
            check(code == 0, f"fieldplan exit code {code}")

            # 4. plotlift: the edited MAP plane out.
            edited = os.path.join(work, "edited.map")
            done = run_tool([binary["plotlift"], scenario, edited])
            check(done.returncode == 0, "plotlift failed")
            with open(edited, "rb") as f:
                edited_bytes = f.read()
            want = cells_of(saved)
            want.update({(10, 20): 0x003E, (11, 20): 0x013E, (10, 21): 0x023E, (11, 21): 0x033E,
                         (30, 30): 0x021F, (40, 40): 0x00FF})
            got = cells_of(edited_bytes)
            wrong = [cell for cell in want if want[cell] != got[cell]]
            check(not wrong, f"edited cells differ from what was done: {wrong[:5]}")

            # 5. archswap: the map over the same entry, at the offset the viewer showed.
            done = run_tool([binary["archswap"], archive, edited], stdin=offset_text + "\n")
            check(done.returncode == 0, "archswap failed")
            check(f"Map changed at offset {offset:x}." in done.stdout, "archswap's success line")
            with open(archive, "rb") as f:
                patched = f.read()
            check(len(patched) == len(original), "the archive changed its length")
            check(patched[offset:offset + 8192] == edited_bytes, "the map was not written at its offset")
            check(patched[:offset] == original[:offset] and
                  patched[offset + 8192:] == original[offset + 8192:],
                  "bytes outside the map changed")

            # 6. tilescope again: the new map at that offset.
            viewer = display.start([binary["tilescope"], archive, "again.map"], cwd=work)
            viewer.wait_for_window()
            check(page_to_offset(viewer, offset_text), "the viewer lost the map's offset")
            viewer.move(630, 470)  # the pointer off the map

            def wrong_cells():
                shot = viewer.screenshot()
                return [cell for cell, value in got.items()
                        if shot.pixel(*centre(*cell)) != map_cell_rgb(value)]
            try:
                viewer.wait_until(lambda: not wrong_cells(), 5, "the edited map on screen")
            except TimeoutError:
                check(False, f"the viewer shows other cells than the edited map: {wrong_cells()[:5]}")
            viewer.key("Escape")
            code, _, _ = viewer.wait_exit(10)
            check(code == 0, f"second tilescope exit code {code}")
    finally:
        if failed_checks():
            print("work folder kept:", work)
        else:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    run_test(main)
