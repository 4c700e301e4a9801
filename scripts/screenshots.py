#!/usr/bin/env python3
"""Makes the README's pictures: the two graphical programs on the sample
data, in real windows under Xvfb, saved as PNG into docs/, and plotshot's
contact sheet of the sample archive.

Usage: scripts/screenshots.py BUILD_DIR     (needs ImageMagick's convert)
"""
import os
import subprocess
import sys
import tempfile

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(root, "tests", "xvfb"))
from harness import Display  # noqa: E402
from screen_text import read_text  # noqa: E402

FACE = (227, 227, 227)


def save(shot, name):
    path = os.path.join(root, "docs", name)
    subprocess.run(["convert", "-size", "640x480", "-depth", "8", "rgb:-", path],
                   input=bytes(shot.rgb), check=True)
    print("wrote", path)


def main():
    build = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix="shots-")
    subprocess.run([os.path.join(build, "samples", "makesamples"), work], check=True,
                   capture_output=True)
    with Display() as display:
        viewer = display.start([os.path.join(build, "viewer", "tilescope"), "general.mix"], cwd=work)
        viewer.wait_for_window()
        viewer.wait_until(lambda: viewer.pixel(560, 280) == FACE, 10, "the viewer's buttons")
        for _ in range(2):
            viewer.key("Right")
        viewer.wait_until(lambda: read_text(viewer.screenshot(), 540, 170, 8, (97, 130, 255)) == "0x1a2b6",
                          5, "the map at 0x1a2b6")
        viewer.click(7 * 20 + 3, 7 * 9 + 3)
        viewer.move(460, 300)
        viewer.wait_until(lambda: viewer.pixel(7 * 20, 7 * 9) == (247, 255, 89), 5, "the cursor box")
        save(viewer.screenshot(), "tilescope.png")
        viewer.key("Escape")
        viewer.wait_exit(10)

        editor = display.start([os.path.join(build, "editor", "fieldplan"), "scen.dat"], cwd=work)
        editor.wait_for_window()
        editor.wait_until(lambda: editor.pixel(500, 180) == FACE, 10, "the editor's buttons")
        editor.click(550 + 27, 340 + 12)  # SMDGE, then back to MAP: all planes show
        editor.click(490 + 27, 280 + 12)
        editor.click(7 * 12 + 3, 7 * 30 + 3)
        editor.move(460, 300)
        editor.wait_until(lambda: editor.pixel(7 * 12, 7 * 30) == (247, 255, 89), 5, "the cursor box")
        save(editor.screenshot(), "fieldplan.png")
        editor.click(7 * 30 + 3, 7 * 30 + 3, button=3)
        editor.wait_until(lambda: editor.pixel(294, 294) == FACE, 5, "the type chooser")
        editor.move(400, 420)
        save(editor.screenshot(), "fieldplan-chooser.png")
        editor.key("Escape")
        editor.wait_until(lambda: editor.pixel(294, 294) != FACE, 5, "the chooser to close")
        editor.key("Escape")
        editor.wait_exit(10)

    sheet = os.path.join(root, "docs", "sample-archive-sheet.png")
    subprocess.run([os.path.join(build, "tools", "plotshot"), "--all", "general.mix", sheet], cwd=work, check=True)
    print("wrote", sheet)


if __name__ == "__main__":
    main()
