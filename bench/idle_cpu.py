#!/usr/bin/env python3
"""Idle processor use of a graphical program waiting for input, under Xvfb.

Usage: idle_cpu.py [--seconds N] PROGRAM [ARGS...]
e.g.   bench/idle_cpu.py build/tests/toolkit_window_demo

Starts the program on its own Xvfb, waits for its window, lets it settle,
then reads its user and system time from /proc/PID/stat over N seconds
(default 5) and prints the share of one core it used. Needs Xvfb and
xdotool; the programs must block while they wait (below 1 % is the goal).
"""
import argparse
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "xvfb"))
from harness import Display, missing_tools  # noqa: E402


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    # Fields 14 and 15 of the line (utime, stime), counted after the name.
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seconds", type=float, default=5.0)
    parser.add_argument("program", nargs=argparse.REMAINDER)
    options = parser.parse_args()
    if not options.program:
        parser.error("name the program to measure")
    if missing_tools():
        sys.exit("not installed: " + " ".join(missing_tools()))
    with Display() as display:
        app = display.start(options.program)
        app.wait_for_window()
        time.sleep(1.0)  # start-up work is not idle time
        before, started = cpu_seconds(app.pid), time.monotonic()
        time.sleep(options.seconds)
        used, elapsed = cpu_seconds(app.pid) - before, time.monotonic() - started
    print(f"{os.path.basename(options.program[0])}: {used:.2f} s of processor in {elapsed:.1f} s "
          f"waiting for input = {100 * used / elapsed:.2f} % of one core")


if __name__ == "__main__":
    main()
