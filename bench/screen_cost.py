#!/usr/bin/env python3
"""What showing the screen costs fieldplan, at window scales 1, 2 and 4, under Xvfb.

Usage: screen_cost.py [--motions N] [--switches N] [--rounds N] BUILD_DIR
e.g.   bench/screen_cost.py build

For each desktop (1024 x 768, 1600 x 1200, 3840 x 2160: the editor opens at
scale 1, 2 and 4) it starts the editor on a sample scenario (made by
BUILD_DIR/samples/makesamples) and, beside it in the same run, a minimal
SDL2 window of the same size that this script compiles (the window system's
own cursor, a picture shown only when the window is exposed): the yardstick.
It then reads each program's processor time while xdotool moves the pointer
over the picture, and while it clicks the editor's MAP and OVER. buttons in
turn (each click switches the plane). Processor time is the time the
program's threads ran, from /proc/PID/task/*/schedstat (utime + stime at
nanosecond grain); the X server's own work is not in it. The figures of
each round are medians of --rounds repeats.

Last it runs BUILD_DIR/bench/present_bench on the 3840 x 2160 desktop: the
window backend alone showing the whole picture at scale 4.

Compare ratios, not milliseconds: the machine is shared and noisy. Needs
Xvfb, xdotool, a C compiler and SDL2's development files.
"""
import argparse
import glob
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "xvfb"))
from harness import PICTURE_HEIGHT, PICTURE_WIDTH, Display, missing_tools  # noqa: E402

DESKTOPS = [(1, 1024, 768), (2, 1600, 1200), (4, 3840, 2160)]
MAP_BUTTON = (517, 291)     # centres of the editor's MAP and OVER. buttons
OVERLAY_BUTTON = (577, 291)

YARDSTICK_SOURCE = r"""
#include <SDL.h>
/* A window of the given size that shows a grey picture when exposed and
   otherwise only waits: the least an SDL2 program can cost. */
int main(int argc, char** argv) {
  int width = argc > 2 ? SDL_atoi(argv[1]) : 640, height = argc > 2 ? SDL_atoi(argv[2]) : 480;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("yardstick", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        width, height, 0);
  if (!window) return 1;
  SDL_Event event;
  while (SDL_WaitEvent(&event)) {
    if (event.type == SDL_QUIT) break;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
      SDL_Surface* surface = SDL_GetWindowSurface(window);
      if (surface) {
        SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, 128, 128, 128));
        SDL_UpdateWindowSurface(window);
      }
    }
  }
  SDL_Quit();
  return 0;
}
"""


def cpu_ns(pid):
    """Time the process's threads have run, in nanoseconds."""
    total = 0
    for path in glob.glob(f"/proc/{pid}/task/*/schedstat"):
        try:
            with open(path) as stat:
                total += int(stat.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass  # a thread that ended meanwhile
    return total


def build_yardstick(workdir):
    source = os.path.join(workdir, "yardstick.c")
    binary = os.path.join(workdir, "yardstick")
    with open(source, "w") as out:
        out.write(YARDSTICK_SOURCE)
    flags = subprocess.run(["pkg-config", "--cflags", "--libs", "sdl2"], check=True, capture_output=True,
                           text=True).stdout.split()
    subprocess.run(["cc", "-O2", "-o", binary, source, *flags], check=True)
    return binary


def xdotool(display, *args):
    subprocess.run(["xdotool", *map(str, args)], env=display.env, check=True, timeout=120)


def window_point(app, x, y):
    _, _, scale, left, top = app.geometry()
    return left + x * scale + scale // 2, top + y * scale + scale // 2


def motion_path(count):
    """Picture points to move to in turn: a zig-zag over the map view, each a new place."""
    return [(20 + (i * 37) % 400, 20 + (i * 23) % 400) for i in range(count)]


def bring_to_front(display, app):
    """Without a window manager the last window opened covers the others."""
    xdotool(display, "windowraise", app.window)
    time.sleep(0.5)  # the picture shown again after the expose is not measured


def per_motion_ms(display, app, count):
    bring_to_front(display, app)
    commands = []
    for x, y in motion_path(count):
        wx, wy = window_point(app, x, y)
        commands += ["mousemove", "--window", app.window, wx, wy, "sleep", "0.01"]
    before = cpu_ns(app.pid)
    xdotool(display, *commands)
    time.sleep(0.5)  # let the last events be handled
    return (cpu_ns(app.pid) - before) / count / 1e6


def per_switch_ms(display, app, count):
    bring_to_front(display, app)
    commands = []
    for i in range(count):
        wx, wy = window_point(app, *(OVERLAY_BUTTON if i % 2 == 0 else MAP_BUTTON))
        # The press feedback lasts 100 ms; the redraw follows it.
        commands += ["mousemove", "--window", app.window, wx, wy, "click", "1", "sleep", "0.3"]
    before = cpu_ns(app.pid)
    xdotool(display, *commands)
    time.sleep(0.5)
    return (cpu_ns(app.pid) - before) / count / 1e6


def settle(app):
    app.wait_for_window()
    time.sleep(1.0)  # start-up work is not what is measured


def measure_desktop(options, scale, width, height, fieldplan, yardstick, scenario_dir):
    with Display(width, height) as display:
        editor = display.start([fieldplan, "scen.dat"], cwd=scenario_dir)
        settle(editor)
        shown_scale = editor.geometry()[2]
        if shown_scale != scale:
            sys.exit(f"the editor opened at scale {shown_scale} on a {width} x {height} desktop, not {scale}")
        window_width, window_height = editor.geometry()[:2]
        minimal = display.start([yardstick, window_width, window_height])
        settle(minimal)
        motion, switch, minimal_motion = [], [], []
        for _ in range(options.rounds):
            minimal_motion.append(per_motion_ms(display, minimal, options.motions))
            motion.append(per_motion_ms(display, editor, options.motions))
            switch.append(per_switch_ms(display, editor, options.switches))
        return (statistics.median(motion), statistics.median(switch), statistics.median(minimal_motion),
                (window_width, window_height))


def full_present_ms(build):
    program = os.path.join(build, "bench", "present_bench")
    if not os.path.exists(program):
        return None
    with Display(3840, 2160) as display:
        result = subprocess.run([program, "--benchmark_format=json", "--benchmark_min_time=1"],
                                env=dict(display.env, SDL_VIDEODRIVER="x11"), capture_output=True, text=True,
                                timeout=300, check=True)
    runs = json.loads(result.stdout)["benchmarks"]
    to_ms = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
    return {run["name"]: run["cpu_time"] * to_ms[run["time_unit"]] for run in runs}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--motions", type=int, default=300)
    parser.add_argument("--switches", type=int, default=20)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("build")
    options = parser.parse_args()
    if missing_tools():
        sys.exit("not installed: " + " ".join(missing_tools()))
    fieldplan = os.path.abspath(os.path.join(options.build, "editor", "fieldplan"))
    makesamples = os.path.abspath(os.path.join(options.build, "samples", "makesamples"))
    with tempfile.TemporaryDirectory() as workdir:
        subprocess.run([makesamples, workdir], check=True, capture_output=True)
        yardstick = build_yardstick(workdir)
        rows = []
        for scale, width, height in DESKTOPS:
            motion, switch, minimal, size = measure_desktop(options, scale, width, height, fieldplan, yardstick,
                                                           workdir)
            rows.append((scale, size, motion, switch, minimal))
            print(f"scale {scale} measured", file=sys.stderr, flush=True)
    print(f"processor time of the program, median of {options.rounds} rounds of {options.motions} motions "
          f"and {options.switches} plane switches; the yardstick is a minimal SDL2 window of the same size")
    print()
    print("| window | one motion | yardstick motion | motion ratio | one plane switch | switch / yardstick motion |")
    print("|---|---|---|---|---|---|")
    for scale, (w, h), motion, switch, minimal in rows:
        ratio = motion / minimal if minimal > 0 else float("inf")
        print(f"| {w} × {h} (scale {scale}) | {motion:.3f} ms | {minimal:.3f} ms | {ratio:.1f} × | {switch:.2f} ms "
              f"| {switch / minimal if minimal > 0 else float('inf'):.0f} × |")
    presents = full_present_ms(options.build)
    if presents:
        print()
        for name, ms in presents.items():
            print(f"{name}: {ms:.2f} ms of processor per full-frame present at scale 4 "
                  f"({PICTURE_WIDTH} × {PICTURE_HEIGHT} shown as {PICTURE_WIDTH * 4} × {PICTURE_HEIGHT * 4})")


if __name__ == "__main__":
    main()
