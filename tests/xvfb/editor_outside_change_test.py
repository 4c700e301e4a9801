"""fieldplan in a real window while other programs write its file.

Usage: editor_outside_change_test.py PATH/TO/fieldplan PATH/TO/plotdrop

1. An editor run as nobody (setpriv) whose file is replaced at its path by a
   file of root's: SAVE warns, then fails and keeps the unsaved mark while the
   new file may not be written; once it may, SAVE writes that file.
2. plotdrop writes the editor's file: SAVE once warns and writes nothing,
   SAVE again overwrites.
3. Two editors on one file: the second SAVE warns before it would undo the
   first.

Needs root for case 1 (skipped otherwise). Exits 77 when Xvfb or xdotool is
missing.
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Display, check, run_test  # noqa: E402
from editor_window import EditorWindow  # noqa: E402

PLANE = 8192
NOBODY = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"]
CHANGED = "CHANGED ON DISK!"


def scenario(map_word):
    """A standard Scenario file whose MAP cells all hold map_word."""
    header = struct.pack("<HI", 6, 6 + 8 * 6 + 6 * PLANE)
    index = b"".join(struct.pack("<II", 54 + PLANE * i, PLANE) for i in range(6))
    return header + index + struct.pack("<H", map_word) * 4096 + bytes(5 * PLANE)


def map_word(data, x, y):
    return struct.unpack_from("<H", data, 54 + 2 * (64 * y + x))[0]


def read(path):
    with open(path, "rb") as file:
        return file.read()


def write(path, data):
    with open(path, "wb") as file:
        file.write(data)


class Editor(EditorWindow):
    def __init__(self, display, program, workdir, as_nobody=False):
        super().__init__(display, program, workdir, NOBODY if as_nobody else ())

    def focus(self):
        """Gives this window the keyboard: without a window manager keys go
        to the window that last took the focus."""
        subprocess.run(["xdotool", "windowfocus", "--sync", self.window], env=self.display.env,
                       capture_output=True, timeout=10)

    def edit_map_cell(self, low_byte):
        """EDIT on the current cell (0, 0) of the MAP plane."""
        self.focus()
        self.app.key("e")
        self.app.type(f"{low_byte:x}\n0\n")
        self.wait_title("fieldplan - scen.dat *")

    def save(self):
        self.focus()
        self.app.key("s")

    def close(self):
        self.app.kill()


def replaced_by_roots_file(display, fieldplan, workdir):
    path = os.path.join(workdir, "scen.dat")
    editor = Editor(display, fieldplan, workdir, as_nobody=True)
    check(os.stat(path).st_uid == 65534, "the editor made the file as nobody")
    editor.edit_map_cell(0x3E)

    # Root puts a file of its own at the path, for reading only.
    outside = scenario(0x0101)
    write(os.path.join(workdir, "roots"), outside)
    os.chmod(os.path.join(workdir, "roots"), 0o644)
    os.replace(os.path.join(workdir, "roots"), path)

    editor.save()
    editor.wait_warning(CHANGED)
    check(read(path) == outside, "the first SAVE wrote the file")
    editor.save()
    editor.wait_warning("SAVE FAILED")
    check(editor.title() == "fieldplan - scen.dat *", "the unsaved mark went: " + editor.title())
    check(read(path) == outside, "a failed SAVE changed the file")
    check(sorted(os.listdir(workdir)) == ["scen.dat"], os.listdir(workdir))

    # Now nobody may write it: SAVE writes the file at the path, in place.
    os.chmod(path, 0o666)
    editor.save()
    editor.wait_warning(CHANGED)
    editor.save()
    editor.wait_title("fieldplan - scen.dat")
    data = read(path)
    check(map_word(data, 0, 0) == 0x003E and map_word(data, 1, 0) == 0x00FF,
          "the file at the path does not hold the editor's planes")
    check(os.stat(path).st_uid == 0, "the file was written in place")
    editor.close()


def plotdrop_beside_the_editor(display, fieldplan, plotdrop, workdir):
    path = os.path.join(workdir, "scen.dat")
    write(path, scenario(0x00FF))
    editor = Editor(display, fieldplan, workdir)
    write(os.path.join(workdir, "new.map"), struct.pack("<H", 0x0207) * 4096)
    subprocess.run([plotdrop, "new.map", "scen.dat"], cwd=workdir, check=True,
                   capture_output=True, timeout=30)
    dropped = read(path)
    check(map_word(dropped, 5, 5) == 0x0207, "plotdrop wrote the map")

    # No edits of its own: SAVE would still undo plotdrop's map.
    editor.save()
    editor.wait_warning(CHANGED)
    check(read(path) == dropped, "one SAVE overwrote plotdrop's map")
    editor.save()
    editor.app.wait_until(lambda: read(path) == scenario(0x00FF), what="the second SAVE")
    editor.wait_warning("")
    editor.close()


def two_editors(display, fieldplan, workdir):
    path = os.path.join(workdir, "scen.dat")
    write(path, scenario(0x00FF))
    first = Editor(display, fieldplan, workdir)
    second = Editor(display, fieldplan, workdir)
    # Side by side, so that each can be seen whole.
    subprocess.run(["xdotool", "windowmove", "--sync", second.window, "700", "0"], env=display.env,
                   capture_output=True, timeout=10)
    first.edit_map_cell(0x11)
    first.save()
    first.wait_title("fieldplan - scen.dat")
    saved_by_first = read(path)
    check(map_word(saved_by_first, 0, 0) == 0x0011, "the first editor saved")

    second.edit_map_cell(0x22)
    second.save()
    second.wait_warning(CHANGED)
    check(read(path) == saved_by_first, "the second editor overwrote the first one's SAVE")
    second.save()
    second.wait_title("fieldplan - scen.dat")
    check(map_word(read(path), 0, 0) == 0x0022, "the second SAVE did not overwrite")
    first.close()
    second.close()


def main():
    fieldplan, plotdrop = (os.path.abspath(program) for program in sys.argv[1:3])
    with Display() as display:
        if os.geteuid() == 0 and shutil.which("setpriv"):
            with tempfile.TemporaryDirectory() as workdir:
                os.chmod(workdir, 0o777)  # nobody makes its files here
                replaced_by_roots_file(display, fieldplan, workdir)
        else:
            print("case 1 skipped: needs root and setpriv")
        with tempfile.TemporaryDirectory() as workdir:
            plotdrop_beside_the_editor(display, fieldplan, plotdrop, workdir)
    with Display(width=1400) as display, tempfile.TemporaryDirectory() as workdir:
        two_editors(display, fieldplan, workdir)
    print("outside change test passed")
    return 0


if __name__ == "__main__":
    run_test(main)
