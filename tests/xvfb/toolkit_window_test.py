#!/usr/bin/env python3
"""The kit's real window under Xvfb, driven with xdotool.

Usage: toolkit_window_test.py PATH/TO/toolkit_window_demo [PATH/TO/xvfb_cursor]
Exit code 0 on success, 1 on a failure, 77 when Xvfb or xdotool is missing.
Without xvfb_cursor (it needs libxfixes-dev) the pointer's shape is not checked.
"""
import os
import signal
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Display, check, run_test  # noqa: E402

RED, BLUE, ORANGE, FACE, BLACK, WHITE = (255, 0, 0), (0, 0, 170), (255, 130, 0), (227, 227, 227), (0, 0, 0), (255, 255, 255)
def count(app, line):
    return sum(1 for seen in app.output_lines() if seen == line)


def start(display, demo, *arguments):
    app = display.start([demo, *arguments])
    app.wait_for_output("ready")
    app.wait_for_window()
    app.wait_until(lambda: app.pixel(50, 30) == RED, 5, "the first picture")
    return app


def pointer_shape(app, cursor_helper, scale):
    """What the X server shows as the pointer, as xvfb_cursor tells it."""
    return subprocess.run([cursor_helper, str(scale)], env=app.display.env, capture_output=True, text=True,
                          timeout=10).stdout.strip()


def check_pointer(app, cursor_helper, scale, where):
    if not cursor_helper:
        return
    app.wait_until(lambda: pointer_shape(app, cursor_helper, scale) == "arrow", 5, f"the arrow {where}")


def check_shown_frame(app, frame, what):
    """The window shows exactly the framebuffer, scaled: F2 makes the demo write it."""
    written = sum(1 for line in app.output_lines() if line == "frame written")
    app.key("F2")
    app.wait_until(lambda: sum(1 for line in app.output_lines() if line == "frame written") > written, 5,
                   f"the frame {what}")
    with open(frame, "rb") as dump:
        rgb = dump.read()[-3 * 640 * 480:]
    try:
        app.wait_until(lambda: app.mismatches(rgb)[0] == 0, 5, f"the window to show the frame {what}")
    except TimeoutError:
        count, first = app.mismatches(rgb)
        check(False, f"{what}: {count} window pixels differ from the framebuffer scaled, the first at {first}")


def at_scale_one(demo, cursor_helper):
    """A 1024 x 768 desktop: the window opens at scale 1."""
    with Display(1024, 768) as display:
        app = start(display, demo)
        width, height, scale, _, _ = app.geometry()
        check((width, height, scale) == (640, 480, 1), f"window {width}x{height} at scale {scale}")
        app.move(300, 300)
        check_pointer(app, cursor_helper, 1, "over the picture at scale 1")

        shot = app.screenshot()
        for (x, y), colour, what in [((10, 10), RED, "VGA entry 40, top left corner"),
                                     ((109, 59), RED, "VGA entry 40, bottom right corner"),
                                     ((110, 30), BLACK, "beside the box"),
                                     ((150, 30), BLUE, "EGA entry 1"),
                                     ((250, 30), ORANGE, "an entry the program wrote"),
                                     ((552, 172), FACE, "the CLOSE button's face"),
                                     ((551, 171), WHITE, "the CLOSE button's lit edge")]:
            check(shot.pixel(x, y) == colour, f"{what} at {x},{y}: {shot.pixel(x, y)}, wanted {colour}")

        # Mouse buttons, numbered as the programs want them.
        app.click(100, 200)
        app.wait_for_output("left 100 200")
        app.click(101, 201, 3)
        app.wait_for_output("right 101 201")
        app.click(300, 50, 2)
        app.wait_for_output("mouse 300 50 4")

        # Fast clicks on the tile: every one reported once, none lost, none
        # merged, none doubled (the tile's 30 ms feedback lets each release
        # arrive before the next poll, as a button's feedback does).
        app.move(300, 200)
        app._xdotool("click", "--repeat", 12, "--delay", 10, 1)
        app.click(301, 201)
        app.wait_for_output("left 301 201")
        check(count(app, "left 300 200") == 12, f"{count(app, 'left 300 200')} of 12 fast clicks reported")

        # Keys as the BIOS gives them.
        for name, code in [("t", "0x1474"), ("shift+e", "0x1245"), ("Right", "0x4d00"), ("ctrl+a", "0x1e01"),
                           ("F1", "0x3b00")]:
            app.key(name)
            app.wait_for_output(f"key {code}")
        app.key("ctrl")  # a modifier alone is not a key
        app.key("Left")
        app.wait_for_output("key 0x4b00")
        check(app.output_lines()[-2:] == ["key 0x3b00", "key 0x4b00"], f"a lone Ctrl gave a key: {app.output_lines()[-3:]}")

        # Line input: the EDIT button (its hotkey is e), text shown as typed.
        app.click(517, 181)
        app.wait_for_output("edit")
        app.type("-5")
        def text_shown():
            shot = app.screenshot()
            return WHITE in [shot.pixel(480 + x, 250 + y) for x in range(16) for y in range(14)]
        app.wait_until(text_shown, 5, "the typed text")
        app.type("\n")
        app.wait_for_output("number -5")
        app.key("e")
        app.wait_for_output("edit")
        app.type("1")
        app.key("Escape")
        app.wait_for_output("abandoned")

        # CLOSE by its hotkey ends the program with code 1.
        app.key("ctrl+c")
        code, out, _ = app.wait_exit(10)
        check(code == 1 and out.splitlines()[-1] == "close", f"CLOSE: exit {code}, last line {out.splitlines()[-1:]}")


def scaled(demo, cursor_helper):
    """A 1600 x 1200 desktop: scale 2, then a resized window with black bars.

    The window must show the framebuffer exactly, every pixel as a 2 x 2
    block, whatever was last shown of it: the whole, a part, a button's press
    feedback, or what the window system lost."""
    with Display(1600, 1200) as display, tempfile.TemporaryDirectory() as workdir:
        frame = os.path.join(workdir, "frame.ppm")
        app = start(display, demo, frame)
        width, height, scale, _, _ = app.geometry()
        check((width, height, scale) == (1280, 960, 2), f"window {width}x{height} at scale {scale}")
        shot = app.screenshot()
        check(shot.pixel(109, 59) == RED and shot.pixel(110, 59) == BLACK, "the picture scaled by 2")
        check_shown_frame(app, frame, "at start")
        app.click(447, 447)
        app.wait_for_output("left 447 447")
        app.click(210, 310)
        app.wait_for_output("left 210 310")
        check(app.screenshot().pixel(212, 312) == ORANGE, "the mark of the click")
        check_shown_frame(app, frame, "after two marks on the tile")
        check_pointer(app, cursor_helper, 2, "over the picture at scale 2")

        app.click(517, 181)  # EDIT: its press feedback, then line input
        app.wait_for_output("edit")
        app.type("42")
        app.key("Escape")
        app.wait_for_output("abandoned")
        check_shown_frame(app, frame, "after a press feedback and line input")

        # Lost by the window system, shown again from what the window held.
        app._xdotool("windowunmap", "--sync", app.window)
        app._xdotool("windowmap", "--sync", app.window)
        check_shown_frame(app, frame, "after an expose")

        app._xdotool("windowsize", app.window, 1400, 1000)
        app.wait_until(lambda: app.geometry()[:2] == (1400, 1000), 5, "the resized window")
        _, _, scale, left, top = app.geometry()
        check((scale, left, top) == (2, 60, 20), f"picture at scale {scale} from {left},{top}")
        app.wait_until(lambda: app.pixel(10, 10) == RED, 5, "the picture redrawn after the resize")
        check_shown_frame(app, frame, "after a resize")
        app._xdotool("mousemove", "--window", app.window, 20, 500)
        check_pointer(app, cursor_helper, 2, "over the black bar")
        # A click in the black bar is not a click on the picture.
        app._xdotool("mousemove", "--window", app.window, 20, 500)
        app._xdotool("click", 1)
        app.click(200, 300)
        app.wait_for_output("left 200 300")
        check(not [line for line in app.output_lines() if line.startswith(("mouse", "left 0"))],
              f"the black bar click was reported: {app.output_lines()}")

        # Down to scale 1: the arrow is made again at that scale.
        app._xdotool("windowsize", app.window, 700, 500)
        app.wait_until(lambda: app.geometry()[:3] == (700, 500, 1), 5, "the window at scale 1")
        app.move(300, 300)
        check_shown_frame(app, frame, "at scale 1 after a resize")
        check_pointer(app, cursor_helper, 1, "at scale 1 after a resize")

        # Asked to end (as by its close button): the program ends as CLOSE does.
        app.process.send_signal(signal.SIGTERM)
        code, out, _ = app.wait_exit(10)
        check(code == 1 and out.splitlines()[-1] == "quit", f"window close: exit {code}, {out.splitlines()[-1:]}")


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    cursor_helper = sys.argv[2] if len(sys.argv) == 3 else None
    if not cursor_helper:
        print("not checked: the pointer's shape (no xvfb_cursor)")
    at_scale_one(sys.argv[1], cursor_helper)
    # Under Wine the desktop keeps the size of the display its server first
    # met, and without a window manager a resize from the X side does not
    # reach the window: the scaled window is seen in the benchmark instead.
    if not sys.argv[1].endswith(".exe"):
        scaled(sys.argv[1], cursor_helper)


if __name__ == "__main__":
    run_test(main)
