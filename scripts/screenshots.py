#!/usr/bin/env python3
"""Makes the README's pictures: the two graphical programs on the sample
data, in real windows under Xvfb, saved as PNG into docs/, their file
chooser at window scales 1 and 2, and plotshot's contact sheet of the
sample archive.

Usage: scripts/screenshots.py BUILD_DIR     (needs ImageMagick's convert)
"""
import os
import shutil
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


def save_window(app, name):
    """The whole window, at the scale it is shown."""
    path = os.path.join(root, "docs", name)
    dump = subprocess.run(["xwd", "-id", app.window, "-silent"], env=app.display.env, check=True,
                          capture_output=True).stdout
    subprocess.run(["convert", "xwd:-", path], input=dump, check=True)
    print("wrote", path)


def file_choosers(build):
    """Both programs started without a file, in a folder of map maker's files."""
    # A fixed folder, so that the pictures do not change from run to run.
    top = os.path.join(tempfile.gettempdir(), "mapper")
    shutil.rmtree(top, ignore_errors=True)
    folder = os.path.join(top, "korvath")
    os.makedirs(os.path.join(folder, "campaign"))
    os.makedirs(os.path.join(folder, "backup"))
    subprocess.run([os.path.join(build, "samples", "makesamples"), folder], check=True, capture_output=True)
    with open(os.path.join(folder, "scen.dat"), "rb") as f:
        scenario = f.read()
    for name in ("desert.dat", "island.dat"):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(scenario)
    with open(os.path.join(folder, "road.map"), "wb") as f:
        f.write(scenario[54:54 + 8192])
    env = {"HOME": folder, "XDG_CONFIG_HOME": os.path.join(folder, "..", "config")}
    folder_line = (97, 130, 255)

    with Display() as display:
        editor = display.start([os.path.join(build, "editor", "fieldplan")], env=env)
        editor.wait_for_window()
        editor.wait_until(lambda: read_text(editor.screenshot(), 16, 26, 8, folder_line) == "Folder:", 10,
                          "the file chooser")
        editor.key("End")
        editor.move(630, 470)
        save_window(editor, "fieldplan-file-chooser.png")
        editor.key("Escape")
        editor.wait_exit(10)

    with Display(1600, 1200) as display:
        viewer = display.start([os.path.join(build, "viewer", "tilescope")], env=env)
        viewer.wait_for_window()
        viewer.type("gen\n")
        viewer.wait_until(lambda: viewer.title() == "tilescope - choose the map file", 10, "the map file's chooser")
        viewer.move(630, 470)
        save_window(viewer, "tilescope-file-chooser-scale2.png")
        viewer.key("Escape")
        viewer.wait_exit(10)
    shutil.rmtree(top)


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

    file_choosers(build)

    sheet = os.path.join(root, "docs", "sample-archive-sheet.png")
    subprocess.run([os.path.join(build, "tools", "plotshot"), "--all", "general.mix", sheet], cwd=work, check=True)
    print("wrote", sheet)


if __name__ == "__main__":
    main()
