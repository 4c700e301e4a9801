"""fieldplan and tilescope started without a file, in a real window under Xvfb.

Each shows the file chooser. Files are chosen by keys and by clicks; a new
name typed for fieldplan is created exactly as `fieldplan NAME` creates it;
Cancel ends with 0 and creates nothing; a refused file shows in the window
the message the command line prints for it, and the chooser asks again;
tilescope asks for the archive, then for the map file beside it with
new.map offered; the next start begins in the folder of the last file.
The first start of each program is the command line of its desktop entry
(packaging/*.desktop) as a menu runs it, with no file.

    chooser_window_test.py FIELDPLAN TILESCOPE MAKESAMPLES

The programs may be .exe files: they then run under Wine (see harness.py),
and the folder is typed as a Windows path (Z:\\...).
Exit code 77 (skipped) when Xvfb, xdotool or xwd is not installed.
"""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Display, check, command, output, run_env, run_test, shown_rgb  # noqa: E402
from screen_text import read_text  # noqa: E402

PANEL_TEXT = shown_rgb(24, 32, 63)
ROW_TEXT = (0, 0, 0)
SELECTED_TEXT = shown_rgb(63, 63, 63)
MESSAGE_TEXT = shown_rgb(63, 21, 21)
ROW_TOP, ROW_HEIGHT, ROW_LEFT = 60, 14, 24
FOLDER_TOP, NAME_TOP, MESSAGE_TOP = 26, 376, 396
COLUMNS = 76
CANCEL = (597, 458)


def wrapped(text, width=COLUMNS):
    """Lines of at most width characters broken at spaces, as the chooser wraps."""
    lines, line = [], ""
    for word in text.split(" "):
        if line and len(line) + 1 + len(word) > width:
            lines.append(line)
            line = ""
        line = f"{line} {word}" if line else word
    return lines + ([line] if line else [])


ENTRIES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "packaging")


def from_menu(program):
    """The argv a menu runs for the program's desktop entry when it is given
    no file: the Exec line without its field codes, the program replaced by
    the one under test. A Windows program is started as a shortcut does."""
    if program.endswith(".exe"):
        return [program]
    name = os.path.basename(program)
    with open(os.path.join(ENTRIES, name + ".desktop"), encoding="utf-8") as entry:
        exec_line = next(line for line in entry if line.startswith("Exec="))
    words = [word for word in exec_line[len("Exec="):].split() if word not in ("%f", "%F", "%u", "%U")]
    check(words[0] == name, f"the desktop entry runs {words[0]!r}, not {name}")
    return [program] + words[1:]


class Chooser:
    """A program started without a file, its chooser on screen."""

    def __init__(self, display, program, env, argv=None):
        self.app = display.start(argv or [program], env=env)
        self.app.wait_for_window(timeout=30)
        self.wine = program.endswith(".exe")
        self.app.wait_until(lambda: self.folder() != "", timeout=10, what="the chooser's folder line")

    def folder(self):
        line = read_text(self.app.screenshot(), 16, FOLDER_TOP, COLUMNS, PANEL_TEXT)
        return line[len("Folder: "):] if line.startswith("Folder: ") else ""

    def go_to(self, folder):
        """Types the folder's path: a separator opens the folder typed before it."""
        sep = "\\" if self.wine else "/"
        self.app.type(folder + sep)
        self.app.wait_until(lambda: self.folder() == folder, what=f"the folder {folder}")

    def row(self, name):
        """The row that shows name, by reading the list."""
        shot = self.app.screenshot()
        for i in range(21):
            y = ROW_TOP + i * ROW_HEIGHT
            for colour in (ROW_TEXT, SELECTED_TEXT):
                if read_text(shot, ROW_LEFT, y, 60, colour) == name:
                    return i
        raise AssertionError(f"no row shows {name!r}")

    def click_row(self, name, times=1):
        y = ROW_TOP + self.row(name) * ROW_HEIGHT + 5
        for _ in range(times):
            self.app.click(100, y)

    def message(self):
        shot = self.app.screenshot()
        lines = [read_text(shot, 16, MESSAGE_TOP + 14 * i, COLUMNS, MESSAGE_TEXT) for i in range(3)]
        return [line for line in lines if line]

    def wait_message(self, text):
        want = wrapped(text.rstrip("\n"))
        self.app.wait_until(lambda: self.message() == want, what=f"the message {want}")


def main():
    fieldplan, tilescope, makesamples = (os.path.abspath(p) for p in sys.argv[1:4])
    wine = fieldplan.endswith(".exe")
    with tempfile.TemporaryDirectory() as work, Display() as display:
        home = os.path.join(work, "home")
        os.mkdir(home)
        subprocess.run(command(makesamples) + [home], check=True, capture_output=True, timeout=60,
                       env=run_env(makesamples))
        with open(os.path.join(home, "bad.dat"), "wb") as f:
            f.write(b"not a scenario")
        env = {"HOME": home, "XDG_CONFIG_HOME": os.path.join(work, "config")}
        # What the programs see as the folder: under Wine the Unix root is drive Z:.
        seen = "Z:" + home.replace("/", "\\") if wine else home

        def in_home(name):
            return seen + ("\\" if wine else "/") + name

        def command_line(program, *args):
            """What the program prints for a command line that it refuses before any window."""
            run = subprocess.run(command(program) + list(args), cwd=home, capture_output=True, timeout=60,
                                 env=dict(run_env(program), DISPLAY=display.name, **env))
            check(run.returncode == 1, f"{args} on the command line: exit {run.returncode}")
            return output(run.stdout.decode())

        def files():
            return {name: os.path.getsize(os.path.join(home, name)) for name in os.listdir(home)}

        # fieldplan, by keys: the chooser starts at home (under Wine the
        # user's folder is Wine's own, so the folder is typed there).
        chooser = Chooser(display, fieldplan, env, from_menu(fieldplan))
        if wine:
            chooser.go_to(seen)
        else:
            check(chooser.folder() == home, f"fieldplan started in {chooser.folder()!r}, not at home")
        chooser.app.type("sc\n")
        chooser.app.wait_title("fieldplan - scen.dat", timeout=20)
        chooser.app.key("Escape")
        code, out, _ = chooser.app.wait_exit(timeout=20)
        check(code == 0 and output(out).startswith("Korvath Scenario Editor"), f"exit {code}: {out!r}")

        # By clicks, in the folder of the last file; a refused file first.
        refused = command_line(fieldplan, in_home("bad.dat"))
        chooser = Chooser(display, fieldplan, env)
        check(chooser.folder() == seen, f"the second start is in {chooser.folder()!r}, not beside scen.dat")
        chooser.click_row("bad.dat", times=2)
        chooser.wait_message(refused)
        chooser.click_row("scen.dat", times=2)
        chooser.app.wait_title("fieldplan - scen.dat", timeout=20)
        chooser.app.key("Escape")
        code, out, _ = chooser.app.wait_exit(timeout=20)
        check(code == 0 and output(out).startswith(refused), f"exit {code}: {out!r}")

        # A new name, created as the command line creates one.
        typed = display.start([fieldplan, "typed.dat"], cwd=home, env=env)
        typed.wait_for_window(timeout=30)
        typed.key("Escape")
        typed.wait_exit(timeout=20)
        chooser = Chooser(display, fieldplan, env)
        chooser.app.type("fresh.dat\n")
        chooser.app.wait_title("fieldplan - fresh.dat", timeout=20)
        chooser.app.key("Escape")
        code, _, _ = chooser.app.wait_exit(timeout=20)
        with open(os.path.join(home, "fresh.dat"), "rb") as a, open(os.path.join(home, "typed.dat"), "rb") as b:
            check(code == 0 and a.read() == b.read(), "fresh.dat is not the file the command line makes")

        # Cancel, by key and by click: exit 0, nothing made.
        before = files()
        for cancel in ("key", "click"):
            chooser = Chooser(display, fieldplan, env)
            chooser.app.type("junk.dat")
            if cancel == "key":
                chooser.app.key("Escape")
            else:
                chooser.app.click(*CANCEL)
            code, out, _ = chooser.app.wait_exit(timeout=20)
            check(code == 0 and out == "", f"cancelled by {cancel}: exit {code}, printed {out!r}")
        check(files() == before, f"cancelling changed the folder: {files()} instead of {before}")

        # tilescope: the archive, then the map file beside it, new.map offered.
        chooser = Chooser(display, tilescope, env, from_menu(tilescope))
        if wine:
            chooser.go_to(seen)
        chooser.app.type("gen\n")
        chooser.app.wait_until(lambda: chooser.folder() == seen and chooser.app.title() ==
                               "tilescope - choose the map file", what="the map file's chooser")
        name = read_text(chooser.app.screenshot(), 16 + 6 * 8, NAME_TOP, len("new.map"), (0, 0, 0))
        check(name == "new.map", f"the name offered is {name!r}")
        chooser.app.key("Return")
        chooser.app.wait_until(lambda: chooser.app.title().startswith("tilescope - general.mix - map 1 of"),
                               timeout=20, what="the viewer on general.mix")
        chooser.app.key("Escape")
        code, _, _ = chooser.app.wait_exit(timeout=20)
        check(code == 0 and files().get("new.map") == 0, f"exit {code}; new.map: {files().get('new.map')}")

        # A map file that is no map file: the command line's message, then Cancel.
        refused = command_line(tilescope, in_home("general.mix"), in_home("scen.dat"))
        chooser = Chooser(display, tilescope, env)
        chooser.app.key("Return")  # the archive opened last, selected
        chooser.app.wait_until(lambda: chooser.app.title() == "tilescope - choose the map file",
                               what="the map file's chooser")
        chooser.click_row("scen.dat", times=2)
        chooser.wait_message(refused)
        chooser.app.click(*CANCEL)
        code, out, _ = chooser.app.wait_exit(timeout=20)
        check(code == 0 and output(out) == refused.rstrip("\n"), f"exit {code}, printed {out!r}")
    print("ok: chose by keys and clicks, made a new file, cancelled, and showed the refusals")


if __name__ == "__main__":
    run_test(main)
