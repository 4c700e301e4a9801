#!/usr/bin/env python3
"""What showing the screen costs fieldplan, at window scales 1, 2 and 4, under Xvfb.

Usage: screen_cost.py [--motions N] [--switches N] [--rounds N] [--windows WINDOWS_BUILD_DIR] BUILD_DIR
e.g.   bench/screen_cost.py build
       bench/screen_cost.py --windows build-windows build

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

With --windows, fieldplan.exe of that build is measured the same way on
each desktop under Wine, beside a minimal Win32 window of the same size that
the script compiles with mingw-w64 (it paints grey when asked and otherwise
waits in GetMessage): Wine's own yardstick. Each program's idle use is read
too, over 3 s of waiting. Wine runs in a prefix of the script's own, with a
wineserver started afresh for each desktop (a Wine desktop stays on the X
display it was made on); the wineserver's own processor time is not counted.

Last it runs BUILD_DIR/bench/present_bench on the 3840 x 2160 desktop: the
window backend alone showing the whole picture at scale 4.

Compare ratios, not milliseconds: the machine is shared and noisy. Needs
Xvfb, xdotool, a C compiler and SDL2's development files; with --windows,
also mingw-w64 and wine64.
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
from harness import PICTURE_HEIGHT, PICTURE_WIDTH, WINE, WINE_ENV, Display, missing_tools  # noqa: E402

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

WIN32_YARDSTICK_SOURCE = r"""
#include <stdlib.h>
#include <windows.h>
/* The Win32 counterpart: a window that paints grey when asked and
   otherwise waits in GetMessage. */
static LRESULT CALLBACK proc(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    FillRect(dc, &paint.rcPaint, (HBRUSH)GetStockObject(GRAY_BRUSH));
    EndPaint(window, &paint);
    return 0;
  }
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, w, l);
}
int main(int argc, char** argv) {
  int width = argc > 2 ? atoi(argv[1]) : 640, height = argc > 2 ? atoi(argv[2]) : 480;
  WNDCLASSW kind = {0};
  kind.lpfnWndProc = proc;
  kind.hInstance = GetModuleHandleW(NULL);
  kind.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
  kind.lpszClassName = L"yardstick";
  RegisterClassW(&kind);
  HWND window = CreateWindowW(L"yardstick", L"yardstick", WS_POPUP | WS_VISIBLE, 0, 0, width, height,
                              NULL, NULL, kind.hInstance, NULL);
  if (!window) return 1;
  MSG message;
  while (GetMessageW(&message, NULL, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
"""
WINESERVER = os.path.join(os.path.dirname(WINE), "wineserver")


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


def build_yardstick(workdir, binary_name, source_text, compiler, *flags):
    """Compiles a yardstick's C source into workdir; returns the program's path."""
    source = os.path.join(workdir, binary_name + ".c")
    binary = os.path.join(workdir, binary_name)
    with open(source, "w") as out:
        out.write(source_text)
    subprocess.run([compiler, "-O2", "-o", binary, source, *flags], check=True)
    return binary


def sdl2_yardstick(workdir):
    flags = subprocess.run(["pkg-config", "--cflags", "--libs", "sdl2"], check=True, capture_output=True,
                           text=True).stdout.split()
    return build_yardstick(workdir, "yardstick", YARDSTICK_SOURCE, "cc", *flags)


def win32_yardstick(workdir):
    return build_yardstick(workdir, "yardstick.exe", WIN32_YARDSTICK_SOURCE, "x86_64-w64-mingw32-gcc", "-lgdi32")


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


def idle_percent(app, seconds=3.0):
    """Share of one core the program used while nothing happened."""
    before, started = cpu_ns(app.pid), time.monotonic()
    time.sleep(seconds)
    return (cpu_ns(app.pid) - before) / ((time.monotonic() - started) * 1e9) * 100


def settle(app):
    app.wait_for_window()
    time.sleep(1.0)  # start-up work is not what is measured


def measure_pair(options, display, scale, fieldplan, yardstick, scenario_dir):
    """Idle, motion and switch of the editor, and motion of the yardstick beside it (medians)."""
    editor = display.start([fieldplan, "scen.dat"], cwd=scenario_dir)
    settle(editor)
    shown_scale = editor.geometry()[2]
    if shown_scale != scale:
        sys.exit(f"{os.path.basename(fieldplan)} opened at scale {shown_scale} on a {display.size[0]} x "
                 f"{display.size[1]} desktop, not {scale}")
    window_width, window_height = editor.geometry()[:2]
    minimal = display.start([yardstick, window_width, window_height])
    settle(minimal)
    idle = idle_percent(editor)
    motion, switch, minimal_motion = [], [], []
    for _ in range(options.rounds):
        minimal_motion.append(per_motion_ms(display, minimal, options.motions))
        motion.append(per_motion_ms(display, editor, options.motions))
        switch.append(per_switch_ms(display, editor, options.switches))
    editor.kill()
    minimal.kill()
    return {"size": (window_width, window_height), "idle": idle, "motion": statistics.median(motion),
            "switch": statistics.median(switch), "yardstick": statistics.median(minimal_motion)}


def fresh_wineserver():
    """Ends the prefix's wineserver and starts one that stays up between programs."""
    subprocess.run([WINESERVER, "-k"], capture_output=True)
    subprocess.run([WINESERVER, "-w"], capture_output=True, timeout=60)
    subprocess.run([WINESERVER, "-p"], check=True)


def measure_desktop(options, scale, width, height, programs, scenario_dir):
    """Each (fieldplan, yardstick) pair measured on one desktop of the given size."""
    results = []
    with Display(width, height) as display:
        for fieldplan, yardstick in programs:
            if fieldplan.endswith(".exe"):
                fresh_wineserver()
            results.append(measure_pair(options, display, scale, fieldplan, yardstick, scenario_dir))
    return results


def make_wine_prefix(workdir):
    """A Wine prefix of the run's own (about 15 s), in the environment of every program started."""
    prefix = os.path.join(workdir, "wine-prefix")
    os.environ.update(WINE_ENV, WINEPREFIX=prefix)
    subprocess.run([WINE, "wineboot", "-u"], capture_output=True, check=True, timeout=300)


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
    parser.add_argument("--windows", metavar="WINDOWS_BUILD_DIR", help="also fieldplan.exe of this build, under Wine")
    parser.add_argument("build")
    options = parser.parse_args()
    fieldplan = os.path.abspath(os.path.join(options.build, "editor", "fieldplan"))
    makesamples = os.path.abspath(os.path.join(options.build, "samples", "makesamples"))
    fieldplan_exe = os.path.abspath(os.path.join(options.windows, "editor", "fieldplan.exe")) if options.windows else None
    missing = missing_tools(*([fieldplan_exe] if fieldplan_exe else []))
    if missing:
        sys.exit("not installed: " + " ".join(missing))
    with tempfile.TemporaryDirectory() as workdir:
        subprocess.run([makesamples, workdir], check=True, capture_output=True)
        programs = [("Linux, SDL2", fieldplan, sdl2_yardstick(workdir))]
        if fieldplan_exe:
            programs.append(("Wine, Win32", fieldplan_exe, win32_yardstick(workdir)))
            make_wine_prefix(workdir)
        rows = []
        try:
            for scale, width, height in DESKTOPS:
                results = measure_desktop(options, scale, width, height, [p[1:] for p in programs], workdir)
                rows += [(scale, name, result) for (name, _, _), result in zip(programs, results)]
                print(f"scale {scale} measured", file=sys.stderr, flush=True)
        finally:
            if fieldplan_exe:
                subprocess.run([WINESERVER, "-k"], capture_output=True)
    print(f"processor time of the program, median of {options.rounds} rounds of {options.motions} motions "
          f"and {options.switches} plane switches; the yardstick is a minimal window of the same size on the "
          f"same window system (SDL2 on Linux, Win32 under Wine); idle over 3 s")
    print()
    print("| window | system | idle | one motion | yardstick motion | motion ratio | one plane switch "
          "| switch / yardstick motion |")
    print("|---|---|---|---|---|---|---|---|")
    for scale, name, r in rows:
        w, h = r["size"]
        minimal = r["yardstick"]
        ratio = r["motion"] / minimal if minimal > 0 else float("inf")
        switch_ratio = r["switch"] / minimal if minimal > 0 else float("inf")
        print(f"| {w} × {h} (scale {scale}) | {name} | {r['idle']:.2f} % | {r['motion']:.3f} ms | {minimal:.3f} ms "
              f"| {ratio:.1f} × | {r['switch']:.2f} ms | {switch_ratio:.0f} × |")
    presents = full_present_ms(options.build)
    if presents:
        print()
        for name, ms in presents.items():
            print(f"{name}: {ms:.2f} ms of processor per full-frame present at scale 4 "
                  f"({PICTURE_WIDTH} × {PICTURE_HEIGHT} shown as {PICTURE_WIDTH * 4} × {PICTURE_HEIGHT * 4})")


if __name__ == "__main__":
    main()
