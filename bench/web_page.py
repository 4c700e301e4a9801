#!/usr/bin/env python3
"""The web page's sizes and speed, in headless Chromium.

Usage: web_page.py [--motions N] [--switches N] [--rounds N] PAGE_FOLDER
e.g.   bench/web_page.py build-web/page

- Sizes: the .wasm and .js of each program, gzipped (-9), as a static host
  sends them.
- First frame: from the start of loading index.html#fieldplan=sample (the
  page opens the sample scenario by itself) to the first picture on the
  canvas, served by a local server; the median of --rounds loads.
- Processor time per pointer motion and per plane switch, at canvas scales 1
  and 4, beside the yardstick in the same run: a minimal canvas page that
  draws one rectangle on each event (bench/web_minimal.html). Processor time
  is that of every Chromium process (browser, renderer, GPU), from
  /proc/PID/stat, with the idle rate of the same page taken off; motions go
  across the map view, switches click the editor's MAP and OVER. buttons in
  turn (the yardstick draws a rectangle per click). The figures are medians
  of --rounds repeats. Idle use is read too, over 3 s of waiting: all of
  Chromium's, and the time the page ran script (DevTools' ScriptDuration),
  which is 0 when no timer and no animation frame runs in it.
"""

import argparse
import gzip
import os
import shutil
import statistics
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))
from browser import Browser, Server  # noqa: E402

TICK = os.sysconf("SC_CLK_TCK")
MAP_BUTTON, OVER_BUTTON = (516, 291), (576, 291)


def tree_cpu(root):
    """Seconds of processor time of `root` and every process under it."""
    parents, times = {}, {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % name) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        parents[int(name)] = int(fields[1])
        times[int(name)] = (int(fields[11]) + int(fields[12])) / TICK
    total = 0.0
    for pid, cpu in times.items():
        p = pid
        while p and p != root:
            p = parents.get(p)
        if p == root:
            total += cpu
    return total


def settle(tab):
    """Waits for two animation frames: what the events drew has been painted."""
    tab.evaluate("new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))")


def cost(browser, tab, action, count):
    """Processor seconds per action, above the idle rate."""
    settle(tab)
    time.sleep(0.2)
    idle_start, idle_cpu = time.monotonic(), tree_cpu(browser.process.pid)
    time.sleep(1.0)
    idle_rate = (tree_cpu(browser.process.pid) - idle_cpu) / (time.monotonic() - idle_start)
    start, cpu = time.monotonic(), tree_cpu(browser.process.pid)
    for i in range(count):
        action(i)
    settle(tab)
    used = tree_cpu(browser.process.pid) - cpu - idle_rate * (time.monotonic() - start)
    return max(used, 0.0) / count


def idle_share(browser, tab, seconds=3.0):
    """Share of a core all of Chromium used while the page waited, and the
    time the page's own main thread ran tasks meanwhile (0 when nothing at
    all, no timer and no animation frame, runs in the page)."""
    def script_seconds():
        metrics = tab.send("Performance.getMetrics")["metrics"]
        return next(m["value"] for m in metrics if m["name"] == "ScriptDuration")

    tab.send("Performance.enable")
    settle(tab)
    time.sleep(2)  # the tail of the events before
    start, cpu, script = time.monotonic(), tree_cpu(browser.process.pid), script_seconds()
    time.sleep(seconds)
    elapsed = time.monotonic() - start
    return (tree_cpu(browser.process.pid) - cpu) / elapsed, (script_seconds() - script) / elapsed


def sizes(page):
    print("Sizes, gzipped (.wasm + .js):")
    for program in ("fieldplan", "tilescope", "plotshot"):
        files = [os.path.join(page, program + ext) for ext in (".wasm", ".js")]
        if not all(os.path.exists(f) for f in files):
            continue
        packed = sum(len(gzip.compress(open(f, "rb").read(), 9)) for f in files)
        raw = sum(os.path.getsize(f) for f in files)
        print("  %-10s %7.0f KB (%5.0f KB unpacked)   limit 1024 KB" % (program, packed / 1024, raw / 1024))


def first_frame(browser, server, rounds):
    for name, url, done in (
            ("yardstick", "web_minimal.html", "window.firstFrameMs"),
            ("fieldplan", "index.html#fieldplan=sample", "typeof page !== 'undefined' && page.firstFrameMs")):
        times = []
        for _ in range(rounds):
            tab = browser.open(server.url(url), 1000, 700)
            tab.wait_until("(%s) !== undefined" % done, 10, "the first frame")
            times.append(tab.evaluate(done))
            browser.send("Target.closeTarget", {"targetId": tab.target})
        print("First frame after the page starts loading, %s: %.0f ms (median of %d)"
              % (name, statistics.median(times), rounds))
    print("  limit for fieldplan: 1000 ms")


def speed(browser, server, folder, scale, motions, switches, rounds):
    width, height = 640 * scale + 40, 480 * scale + 120
    rows = {}
    for name, url in (("yardstick", server.url("web_minimal.html")),
                      ("fieldplan", server.url("index.html#fieldplan=sample&scale=%d" % scale))):
        tab = browser.open(url, width, height)
        tab.wait_until("window.firstFrameMs !== undefined || (typeof page !== 'undefined' && page.firstFrameMs !== undefined)", 10)
        place = tab.canvas_place()
        if round(place[2]) != 640 * scale:
            print("  (the canvas is %g CSS pixels wide, not %d)" % (place[2], 640 * scale))
        motion, switch = [], []
        for _ in range(rounds):
            motion.append(cost(browser, tab, lambda i: tab.move(20 + (i * 37) % 420, 20 + (i * 53) % 420), motions))
            switch.append(cost(browser, tab, lambda i: tab.click(*(MAP_BUTTON if i % 2 else OVER_BUTTON)), switches))
        rows[name] = (statistics.median(motion), statistics.median(switch), *idle_share(browser, tab))
        browser.send("Target.closeTarget", {"targetId": tab.target})
    print("Canvas scale %d (%d x %d CSS pixels):" % (scale, 640 * scale, 480 * scale))
    print("  %-10s %14s %14s %14s %16s" % ("", "per motion", "per switch", "idle Chromium", "idle page script"))
    for name, (motion, switch, idle, tasks) in rows.items():
        print("  %-10s %11.3f ms %11.3f ms %12.1f %% %11.2f ms/s" % (name, motion * 1000, switch * 1000, idle * 100,
                                                                  tasks * 1000))
    yard = rows["yardstick"]
    print("  ratio      %14.2f %14.2f          limit 2" % (rows["fieldplan"][0] / max(yard[0], 1e-9),
                                                          rows["fieldplan"][1] / max(yard[1], 1e-9)))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--motions", type=int, default=300)
    parser.add_argument("--switches", type=int, default=60)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("page")
    args = parser.parse_args()
    sizes(args.page)
    with tempfile.TemporaryDirectory() as folder:
        # The page and the yardstick, served together.
        for name in os.listdir(args.page):
            source = os.path.join(args.page, name)
            (shutil.copytree if os.path.isdir(source) else shutil.copy)(source, os.path.join(folder, name))
        shutil.copy(os.path.join(HERE, "web_minimal.html"), folder)
        with Server(folder) as server, Browser(["--window-size=2700,2100"]) as browser:
            first_frame(browser, server, args.rounds)
            for scale in (1, 4):
                speed(browser, server, folder, scale, args.motions, args.switches, args.rounds)


if __name__ == "__main__":
    main()
