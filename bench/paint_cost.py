#!/usr/bin/env python3
"""What a Ctrl drag costs fieldplan per pointer motion at window scale 4, under Xvfb.

Usage: paint_cost.py [--motions N] [--rounds N] BUILD_DIR

On a 3840 x 2160 desktop (the editor opens at scale 4) it starts the editor
on an empty scenario, picks a brush on the OVERLAY plane and, in the same
run, drags the pointer over the whole map along one zig-zag path three ways:
with no button held (the yardstick: the window system's cursor moves, the
editor does nothing), with the left button held (a plain drag: the current
cell follows the pointer), and with the left button and Ctrl held (a Ctrl
drag: the brush is painted on every cell passed). Processor time is the
time the editor's threads ran (screen_cost.py's reading of
/proc/PID/task/*/schedstat); each figure is the median of --rounds repeats,
and before each painted drag the scenario is emptied again with Ctrl+Z, so
every stroke paints afresh. Compare ratios, not milliseconds.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "xvfb"))
from harness import Display, missing_tools  # noqa: E402
from screen_cost import cpu_ns, window_point, xdotool  # noqa: E402

OVERLAY_BUTTON = (577, 291)


def path(count):
    """Picture points over the whole map view: rows of the map, left to right, then back."""
    points = []
    for i in range(count):
        row = (i * 448 // count) // 7 * 7 + 3
        x = 3 + (i * 29) % 441
        points.append((x, row))
    return points


def drag_ms(display, app, count, button, modifier):
    commands = []
    points = path(count)
    if modifier:
        commands += ["keydown", modifier]
    wx, wy = window_point(app, *points[0])
    commands += ["mousemove", "--window", app.window, wx, wy]
    if button:
        commands += ["mousedown", "1"]
    for x, y in points[1:]:
        wx, wy = window_point(app, x, y)
        commands += ["mousemove", "--window", app.window, wx, wy, "sleep", "0.01"]
    if button:
        commands += ["mouseup", "1"]
    if modifier:
        commands += ["keyup", modifier]
    before = cpu_ns(app.pid)
    xdotool(display, *commands)
    time.sleep(0.5)
    return (cpu_ns(app.pid) - before) / count / 1e6


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--motions", type=int, default=200)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("build")
    options = parser.parse_args()
    fieldplan = os.path.abspath(os.path.join(options.build, "editor", "fieldplan"))
    missing = missing_tools()
    if missing:
        sys.exit("not installed: " + " ".join(missing))
    with tempfile.TemporaryDirectory() as workdir, Display(3840, 2160) as display:
        editor = display.start([fieldplan, "scen.dat"], cwd=workdir)
        editor.wait_for_window()
        time.sleep(1.0)
        scale = editor.geometry()[2]
        if scale != 4:
            sys.exit(f"the editor opened at scale {scale}, not 4")
        editor.click(*OVERLAY_BUTTON)
        editor.click(3, 3)
        editor.click(3, 3, button=3)
        time.sleep(0.5)
        editor.click(20 + 5, 20 + 5)  # the first box: CONC
        time.sleep(0.5)
        hover, plain, painted = [], [], []
        for _ in range(options.rounds):
            hover.append(drag_ms(display, editor, options.motions, False, None))
            plain.append(drag_ms(display, editor, options.motions, True, None))
            before = editor.pixel(*path(options.motions)[5])
            painted.append(drag_ms(display, editor, options.motions, True, "ctrl"))
            if editor.pixel(*path(options.motions)[5]) == before:
                sys.exit("the Ctrl drag painted nothing")
            editor.key("ctrl+z")  # the stroke taken back: the next one paints afresh
            time.sleep(0.5)
        editor.kill()
    h, p, c = (statistics.median(v) for v in (hover, plain, painted))
    print(f"processor time of fieldplan per pointer motion at scale 4, median of {options.rounds} rounds of "
          f"{options.motions} motions over the whole map")
    print()
    print("| motion | per motion | / plain drag |")
    print("|---|---|---|")
    for name, value in (("no button (yardstick)", h), ("plain left drag", p), ("Ctrl drag, painting", c)):
        print(f"| {name} | {value:.3f} ms | {value / p:.2f} × |")


if __name__ == "__main__":
    main()
