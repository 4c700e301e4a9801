"""fieldplan's CLOSE with unsaved changes, in a real window under Xvfb.

Usage: editor_close_guard_test.py PATH/TO/fieldplan

1. An edit, then Esc: the editor warns and keeps running, the file is
   unchanged; Esc again ends it, and the file is still unchanged.
2. An edit taken back with Ctrl+Z, then Esc: the editor ends at once.
3. An edit, then the window's close button: it warns; pressed again, the
   editor ends.
4. SIGTERM, SIGHUP and SIGINT each end the editor at once, with unsaved
   changes or without, and after the close button's warning too, with exit
   code 128 + the signal's number; the file is unchanged.
5. 30 keys typed with no delay, 15 times t and Right: 15 cells written,
   none dropped by the kit's 15-key buffer.
Exits 77 when Xvfb or xdotool is missing.
"""

import os
import shutil
import signal
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Display, check, run_test  # noqa: E402
from editor_window import EditorWindow  # noqa: E402

WARNING = "UNSAVED! CLOSE=QUIT"
TITLE = "fieldplan - scen.dat"


def read(path):
    with open(path, "rb") as file:
        return file.read()


class Editor(EditorWindow):
    def edit(self):
        """Tab to the OVERLAY plane and t: TI12 in the current cell."""
        self.app.key("Tab", "t")
        self.wait_title(TITLE + " *")

    def expect_warned(self, what):
        self.app.wait_until(lambda: self.warning() == WARNING, what=f"the warning after {what}")
        time.sleep(0.5)
        check(self.app.running(), f"{what} ended the editor with unsaved changes")
        check(self.title() == TITLE + " *", f"the title lost its mark: {self.title()}")

    def expect_ended(self, what, expected=0):
        code, out, err = self.app.wait_exit(timeout=10)
        check(code == expected, f"{what}: exit {code}, {out!r}, {err!r}")
        check(out.startswith("Korvath Scenario Editor\n"), f"{what}: printed {out!r}")


def main():
    program = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as workdir, Display() as display:
        scenario = os.path.join(workdir, "scen.dat")

        editor = Editor(display, program, workdir)
        original = read(scenario)
        editor.edit()
        editor.app.key("Escape")
        editor.expect_warned("Esc")
        check(read(scenario) == original, "the first Esc changed the file")
        editor.app.key("Escape")
        editor.expect_ended("Esc again")
        check(read(scenario) == original, "the second Esc changed the file")

        editor = Editor(display, program, workdir)
        editor.edit()
        editor.app.key("ctrl+z")
        editor.wait_title(TITLE)
        editor.app.key("Escape")
        editor.expect_ended("Esc after Ctrl+Z")

        editor = Editor(display, program, workdir)
        editor.edit()
        editor.app.close_window()
        editor.expect_warned("the window's close button")
        editor.app.close_window()
        editor.expect_ended("the close button again")

        for number in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
            for before in ("nothing", "an edit", "the close button's warning"):
                what = f"{signal.Signals(number).name} after {before}"
                editor = Editor(display, program, workdir)
                if before != "nothing":
                    editor.edit()
                if before == "the close button's warning":
                    editor.app.close_window()
                    editor.expect_warned("the window's close button")
                editor.app.process.send_signal(number)
                editor.expect_ended(what, 128 + number)
                check(read(scenario) == original, f"{what}: the file changed")
                # A signal keeps the recovery journal of the unsaved edit; it
                # is dropped here so that the next start asks nothing.
                journals = os.path.join(display.state_home, "fieldplan")
                kept = [f for f in os.listdir(journals) if os.path.getsize(os.path.join(journals, f)) > 0]
                check(bool(kept) == (before != "nothing"), f"{what}: journal kept {kept}")
                shutil.rmtree(journals)

        editor = Editor(display, program, workdir)
        editor.app.key("Tab")
        editor.app._xdotool("key", "--delay", 0, *(["t", "Right"] * 15))
        editor.app.wait_until(lambda: editor.app.running() and editor.title() == TITLE + " *", what="the edits")
        time.sleep(1)
        editor.app.key("s")
        editor.app.key("Escape")
        editor.expect_ended("Esc after 30 fast keys and SAVE")
        saved = read(scenario)
        overlay = [int.from_bytes(saved[54 + 8192 + 2 * x:54 + 8192 + 2 * x + 2], "little") for x in range(20)]
        check(overlay == [18] * 15 + [0] * 5, f"30 fast keys wrote {overlay}")
    print("editor close guard test passed")
    return 0


if __name__ == "__main__":
    run_test(main)
