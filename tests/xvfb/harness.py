"""Drives the suite's graphical programs in a real window under Xvfb.

Python 3, standard library only; needs the commands Xvfb, xdotool and xwd
(Debian: xvfb xdotool x11-apps). All coordinates are pixels of the
programs' 640 x 480 picture, whatever the window's size and scale.

    from harness import Display, check, run_test, shown_rgb

    def main():
        with Display() as display:      # a new Xvfb on a free display, 1024x768x24
            app = display.start(["./fieldplan", "scen.dat"], cwd=workdir)
            app.wait_for_window()       # the program's window, by its pid
            app.wait_until(lambda: app.pixel(500, 180) == (224, 224, 224))
            app.click(517, 181)         # left click; button=3 is the right button
            app.press(100, 100); app.release()   # hold a button down
            app.key_down("ctrl"); app.key_up("ctrl")   # hold a key down
            app.move(200, 200)
            app.key("ctrl+c")           # xdotool key names: Return, Escape, Right, e, ...
            app.close_window()          # its close button, as a window manager sends it
            app.type("-5\\n")           # literal text ("\\n" is typed as Return)
            shot = app.screenshot()     # Screenshot: .pixel(x, y) -> (r, g, b), .rgb bytes
            app.mismatches(rgb)         # window pixels unlike rgb (640 x 480) scaled, bars black
            app.wait_title("fieldplan - scen.dat")   # app.title() reads it
            check(app.pixel(3, 0) == shown_rgb(61, 63, 22), "the cursor box")
            code, out, err = app.wait_exit(timeout=10)
            lines = app.output_lines()  # what it printed so far (stdout)
        # leaving the block kills every program started and the Xvfb

    run_test(main)   # exits 77 (a skip) when a command is missing, 1 on a failure

check(condition, message) is the one way a test checks: a failure is printed
and counted, the test goes on, and run_test ends the run with 1. (A bare
assert is stripped by python -O, so a test made of them could never fail.)

Windows programs (a path ending in .exe) run under Wine: Program does that
by itself; command(path) gives the argv prefix for running one directly, and
output(text) turns its CR LF line ends into LF. Without a window manager Wine
takes about 2 s to close a window, so give wait_exit room.

Program.wait_for_output(text) waits until a line of standard output holds
text. Every wait takes a timeout in seconds and raises TimeoutError. The
programs run with DISPLAY set to the Xvfb and SDL_VIDEODRIVER=x11; their
standard input is closed. On a failure, TimeoutError and AssertionError
messages say what was awaited.
"""

import ctypes
import ctypes.util
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import traceback

# Debian's Wine keeps its 64-bit loader off PATH.
WINE = "/usr/lib/wine/wine64"
WINE_ENV = {"WINEDEBUG": "-all", "WINEDLLOVERRIDES": "mscoree,mshtml="}

PICTURE_WIDTH = 640
PICTURE_HEIGHT = 480
POLL_SECONDS = 0.02
TOOLS = ("Xvfb", "xdotool", "xwd")


def missing_tools(*programs):
    """The commands this harness needs that are not installed (Wine for .exe programs)."""
    missing = [tool for tool in TOOLS if shutil.which(tool) is None]
    if any(str(p).endswith(".exe") for p in programs) and not os.access(WINE, os.X_OK):
        missing.append(WINE)
    return missing


def command(program):
    """The argv prefix that runs program: a Windows program runs under Wine."""
    return [WINE, program] if str(program).endswith(".exe") else [program]


def run_env(program, env=None):
    """The environment to run program in (Wine's own settings for a Windows program)."""
    full = dict(env if env is not None else os.environ)
    if str(program).endswith(".exe"):
        full.update(WINE_ENV)
    return full


def output(text):
    """A Windows program's text with its line ends as LF."""
    return text.replace("\r\n", "\n")


_failed_checks = []


def check(condition, message):
    """A check of a test: a failure is printed and counted, and the test goes on."""
    if not condition:
        _failed_checks.append(message)
        print(f"FAILED: {message}", flush=True)
    return bool(condition)


def failed_checks():
    return len(_failed_checks)


def run_test(main):
    """Runs a test's main() and ends the process: 77, a skip, when a command is
    missing; 1 when a check failed or main raised; else 0."""
    missing = missing_tools(*sys.argv[1:])
    if missing:
        print("skipped: missing", ", ".join(missing), flush=True)
        sys.exit(77)
    started = time.monotonic()
    try:
        main()
    except Exception:  # noqa: BLE001 - every failure is reported, then counted
        traceback.print_exc()
        _failed_checks.append("the test raised")
    seconds = time.monotonic() - started
    print(f"{len(_failed_checks)} check(s) failed" if _failed_checks else "passed", f"in {seconds:.1f} s",
          flush=True)
    sys.exit(1 if _failed_checks else 0)


def shown_rgb(red, green, blue):
    """A 6-bit palette entry as the window shows it."""
    return tuple((v << 2) | (v >> 4) for v in (red, green, blue))


def map_cell_rgb(value):
    """What a map cell's value shows as in the map view of either program:
    the background for the empty cell, dark grey for templates 13..48, else
    light grey."""
    if value == 0x00FF:
        return shown_rgb(32, 54, 15)
    return shown_rgb(32, 32, 32) if 13 <= (value & 0xFF) <= 48 else shown_rgb(56, 56, 56)


def wait_until(predicate, timeout=10.0, what="the condition"):
    """Polls predicate() until it is true; TimeoutError after timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            if predicate():
                return
        except (subprocess.CalledProcessError, ValueError):
            pass  # a window that is not ready yet
        if time.monotonic() > deadline:
            raise TimeoutError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(POLL_SECONDS)


class Screenshot:
    """A 640 x 480 picture as RGB bytes, row by row."""

    def __init__(self, rgb):
        self.rgb = rgb

    def pixel(self, x, y):
        i = 3 * (y * PICTURE_WIDTH + x)
        return tuple(self.rgb[i:i + 3])


def _parse_xwd(data):
    """Window pixels of an xwd dump (ZPixmap, 24 or 32 bits) -> (w, h, get, rows, channels).

    get(x, y) gives one pixel as (r, g, b); rows(left, top, step) gives the
    picture sampled every step pixels from (left, top) as RGB bytes;
    channels(y) gives window row y as three bytes objects, red, green, blue."""
    fields = struct.unpack(">25I", data[:100])
    header_size, version, pixmap_format = fields[0], fields[1], fields[2]
    width, height = fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    red_mask, green_mask, blue_mask = fields[14], fields[15], fields[16]
    ncolors = fields[19]
    if version != 7 or pixmap_format != 2 or bits_per_pixel not in (24, 32):
        raise ValueError(f"unsupported xwd dump: version {version}, format {pixmap_format}, "
                         f"{bits_per_pixel} bits per pixel")
    start = header_size + 12 * ncolors
    step = bits_per_pixel // 8
    order = "little" if byte_order == 0 else "big"

    def shift_of(mask):
        return (mask & -mask).bit_length() - 1

    shifts = [(mask, shift_of(mask)) for mask in (red_mask, green_mask, blue_mask)]

    def get(x, y):
        offset = start + y * bytes_per_line + x * step
        value = int.from_bytes(data[offset:offset + step], order)
        return tuple((value & mask) >> shift for mask, shift in shifts)

    # Byte positions of red, green and blue within a pixel, when each is one byte.
    byte_of = {}
    for colour, (mask, shift) in zip("rgb", shifts):
        if mask >> shift == 0xFF and shift % 8 == 0:
            index = shift // 8
            byte_of[colour] = index if order == "little" else step - 1 - index

    def rows(left, top, scale):
        rgb = bytearray(3 * PICTURE_WIDTH * PICTURE_HEIGHT)
        for y in range(PICTURE_HEIGHT):
            out = 3 * PICTURE_WIDTH * y
            line = start + (top + y * scale) * bytes_per_line + left * step
            if len(byte_of) == 3:
                end = line + PICTURE_WIDTH * scale * step
                for channel, colour in enumerate("rgb"):
                    rgb[out + channel:out + 3 * PICTURE_WIDTH:3] = \
                        data[line + byte_of[colour]:end:step * scale]
            else:
                for x in range(PICTURE_WIDTH):
                    rgb[out + 3 * x:out + 3 * x + 3] = bytes(get(left + x * scale, top + y * scale))
        return bytes(rgb)

    def channels(y):
        line = start + y * bytes_per_line
        if len(byte_of) == 3:
            return tuple(data[line + byte_of[c]:line + width * step:step] for c in "rgb")
        pixels = [get(x, y) for x in range(width)]
        return tuple(bytes(p[c] for p in pixels) for c in range(3))

    return width, height, get, rows, channels


class _XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XClientMessageEvent), ("pad", ctypes.c_long * 24)]


def _send_delete_window(display_name, window):
    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    connection = x11.XOpenDisplay(display_name.encode())
    if not connection:
        raise RuntimeError(f"cannot open display {display_name}")
    try:
        event = _XEvent()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = window
        event.xclient.message_type = x11.XInternAtom(connection, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.data[0] = x11.XInternAtom(connection, b"WM_DELETE_WINDOW", 0)
        event.xclient.data[1] = 0  # CurrentTime
        x11.XSendEvent(connection, window, 0, 0, ctypes.byref(event))
        x11.XFlush(connection)
    finally:
        x11.XCloseDisplay(connection)


class Program:
    """A program started on a Display. Use Display.start to make one."""

    def __init__(self, display, argv, cwd=None, env=None):
        self.display = display
        self.wine = str(argv[0]).endswith(".exe")
        full_env = run_env(argv[0])
        # Journals and other state go to the display's own folder, never
        # into a real home.
        full_env["XDG_STATE_HOME"] = display.state_home
        full_env.update(env or {})
        argv = command(argv[0]) + list(argv[1:])
        full_env["DISPLAY"] = display.name
        full_env.setdefault("SDL_VIDEODRIVER", "x11")
        self.process = subprocess.Popen(
            argv, cwd=cwd, env=full_env, stdin=subprocess.DEVNULL,
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, start_new_session=True)
        self.pid = self.process.pid
        self.window = None
        self._lines = []
        self._stderr = []
        self._lock = threading.Lock()
        self._readers = [
            threading.Thread(target=self._read, args=(self.process.stdout, self._lines), daemon=True),
            threading.Thread(target=self._read, args=(self.process.stderr, self._stderr), daemon=True),
        ]
        for reader in self._readers:
            reader.start()

    def _read(self, stream, lines):
        for raw in iter(stream.readline, b""):
            with self._lock:
                lines.append(raw.decode(errors="replace").rstrip("\n").rstrip("\r"))
        stream.close()

    # ---- output and exit ----

    def output_lines(self):
        with self._lock:
            return list(self._lines)

    def error_lines(self):
        with self._lock:
            return list(self._stderr)

    def wait_for_output(self, text, timeout=10.0):
        """Waits until a line of standard output contains text; returns that line."""
        found = []

        def seen():
            for line in self.output_lines():
                if text in line:
                    found.append(line)
                    return True
            if self.process.poll() is not None:
                raise AssertionError(f"the program ended (code {self.process.returncode}) before "
                                     f"printing {text!r}; stdout: {self.output_lines()}, "
                                     f"stderr: {self.error_lines()}")
            return False

        wait_until(seen, timeout, f"output {text!r}")
        return found[0]

    def wait_exit(self, timeout=10.0):
        """Waits for the program to end: (exit code, stdout text, stderr text)."""
        try:
            code = self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise TimeoutError(f"the program did not end within {timeout} s") from None
        for reader in self._readers:
            reader.join(2)
        return code, "\n".join(self.output_lines()), "\n".join(self.error_lines())

    def running(self):
        return self.process.poll() is None

    def kill(self):
        if self.process.poll() is None:
            try:
                os.killpg(self.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            self.process.wait(5)

    # ---- the window ----

    def _xdotool(self, *args, check=True):
        return subprocess.run(["xdotool", *map(str, args)], env=self.display.env, check=check,
                              capture_output=True, text=True, timeout=10)

    def _find_windows(self):
        result = self._xdotool("search", "--onlyvisible", "--pid", self.pid, check=False)
        return [line for line in result.stdout.split() if line.strip()]

    def wait_for_window(self, timeout=10.0, stable_seconds=0.3):
        """Finds the program's visible window by its pid; waits until its id is stable."""
        state = {"id": None, "since": 0.0}

        def stable():
            if self.process.poll() is not None:
                time.sleep(0.1)  # let the readers take its last lines
                raise AssertionError(f"the program ended (code {self.process.returncode}) before "
                                     f"showing a window; stdout: {self.output_lines()}; "
                                     f"stderr: {self.error_lines()}")
            windows = self._find_windows()
            now = time.monotonic()
            current = windows[-1] if windows else None
            if current != state["id"]:
                state["id"], state["since"] = current, now
                return False
            return current is not None and now - state["since"] >= stable_seconds

        wait_until(stable, timeout, "the program's window")
        self.window = state["id"]
        # Without a window manager nothing gives the window the keyboard.
        self._xdotool("windowfocus", self.window, check=False)
        return self.window

    def title(self):
        """The window's title."""
        return self._xdotool("getwindowname", self.window, check=False).stdout.strip()

    def wait_title(self, title, timeout=10.0):
        self.wait_until(lambda: self.title() == title, timeout, f"the title {title!r}")

    def geometry(self):
        """(width, height, scale, left, top): the window and where the picture sits in it."""
        result = self._xdotool("getwindowgeometry", "--shell", self.window)
        values = dict(line.split("=", 1) for line in result.stdout.split() if "=" in line)
        width, height = int(values["WIDTH"]), int(values["HEIGHT"])
        scale = max(1, min(width // PICTURE_WIDTH, height // PICTURE_HEIGHT))
        left = (width - PICTURE_WIDTH * scale) // 2
        top = (height - PICTURE_HEIGHT * scale) // 2
        return width, height, scale, left, top

    def _to_window(self, x, y):
        _, _, scale, left, top = self.geometry()
        return left + x * scale + scale // 2, top + y * scale + scale // 2

    # ---- input ----

    def move(self, x, y):
        wx, wy = self._to_window(x, y)
        self._xdotool("mousemove", "--window", self.window, wx, wy)

    def click(self, x, y, button=1):
        """Moves to (x, y) and clicks: press and release back to back. 1 left, 2 middle, 3 right."""
        self.move(x, y)
        self._xdotool("click", button)

    def press(self, x, y, button=1):
        self.move(x, y)
        self._xdotool("mousedown", button)

    def release(self, button=1):
        self._xdotool("mouseup", button)

    def focus(self):
        """Gives the window the keyboard (after another program's window had it)."""
        self._xdotool("windowfocus", self.window, check=False)

    def key_down(self, *names):
        """Holds keys down (e.g. "ctrl", "shift") until key_up."""
        self._xdotool("keydown", *names)

    def key_up(self, *names):
        self._xdotool("keyup", *names)

    def close_window(self):
        """Presses the window's close button: sends the WM_DELETE_WINDOW
        message a window manager would send (there is none on the Xvfb)."""
        _send_delete_window(self.display.name, int(self.window))

    def key(self, *names):
        """xdotool key names, e.g. "e", "shift+e", "ctrl+c", "Escape", "Return", "Right"."""
        self._xdotool("key", "--delay", 30, *names)

    def type(self, text):
        """Types text literally; a "\\n" is typed as Return."""
        parts = text.split("\n")
        for i, part in enumerate(parts):
            if part:
                self._xdotool("type", "--delay", 30, "--", part)
            if i < len(parts) - 1:
                self.key("Return")

    # ---- pictures ----

    def screenshot(self):
        """The program's 640 x 480 picture as it is shown now."""
        dump = subprocess.run(["xwd", "-id", self.window, "-silent"], env=self.display.env,
                              check=True, capture_output=True, timeout=10).stdout
        width, height, _, rows, _ = _parse_xwd(dump)
        scale = max(1, min(width // PICTURE_WIDTH, height // PICTURE_HEIGHT))
        left = (width - PICTURE_WIDTH * scale) // 2
        top = (height - PICTURE_HEIGHT * scale) // 2
        return Screenshot(rows(left, top, scale))

    def pixel(self, x, y):
        """One pixel of the picture, (r, g, b), without taking a whole screenshot."""
        _, _, scale, left, top = self.geometry()
        dump = subprocess.run(["xwd", "-id", self.window, "-silent"], env=self.display.env,
                              check=True, capture_output=True, timeout=10).stdout
        return _parse_xwd(dump)[2](left + x * scale, top + y * scale)

    def mismatches(self, rgb):
        """Compares every pixel of the window with rgb (640 x 480 RGB bytes)
        scaled by the window's whole factor, centred, with black bars around
        it: (number of window pixels that differ, the first as (x, y) or None)."""
        dump = subprocess.run(["xwd", "-id", self.window, "-silent"], env=self.display.env,
                              check=True, capture_output=True, timeout=10).stdout
        width, height, _, _, channels = _parse_xwd(dump)
        scale = max(1, min(width // PICTURE_WIDTH, height // PICTURE_HEIGHT))
        left = (width - PICTURE_WIDTH * scale) // 2
        top = (height - PICTURE_HEIGHT * scale) // 2
        right = width - left - PICTURE_WIDTH * scale
        black = bytes(width)
        count, first = 0, None
        wanted_rows = {}
        for y in range(height):
            row = (y - top) // scale
            if 0 <= row < PICTURE_HEIGHT and y >= top:
                if row not in wanted_rows:
                    line = rgb[3 * PICTURE_WIDTH * row:3 * PICTURE_WIDTH * (row + 1)]
                    wanted_rows[row] = tuple(
                        bytes(left) + bytes(b for b in line[c::3] for _ in range(scale)) + bytes(right)
                        for c in range(3))
                wanted = wanted_rows[row]
            else:
                wanted = (black, black, black)
            for seen, want in zip(channels(y), wanted):
                if seen != want:
                    differing = [x for x in range(width) if seen[x] != want[x]]
                    count += len(differing)
                    first = first or (differing[0], y)
                    break
        return count, first

    def wait_until(self, predicate, timeout=10.0, what="the condition"):
        wait_until(predicate, timeout, what)


class Display:
    """An Xvfb server on a free display; a context manager that cleans up everything."""

    def __init__(self, width=1024, height=768, depth=24):
        self.size = (width, height, depth)
        self.server = None
        self.programs = []
        self.name = None
        self.env = None
        self._state = tempfile.TemporaryDirectory(prefix="state-")
        self.state_home = self._state.name

    def __enter__(self):
        # -noreset: by default the server resets whenever its last client
        # leaves, and a program connecting during the reset finds no display.
        read_end, write_end = os.pipe()
        width, height, depth = self.size
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x{depth}",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 10
        with os.fdopen(read_end, "rb") as reader:
            while not number.endswith(b"\n"):
                if time.monotonic() > deadline or self.server.poll() is not None:
                    self.__exit__(None, None, None)
                    raise RuntimeError("Xvfb did not start")
                chunk = reader.read(1)
                if not chunk:
                    break
                number += chunk
        self.name = ":" + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.name)
        return self

    def start(self, argv, cwd=None, env=None):
        """Starts a program on this display; argv[0] is the executable."""
        program = Program(self, [str(a) for a in argv], cwd=cwd, env=env)
        self.programs.append(program)
        return program

    def __exit__(self, *exc):
        for program in self.programs:
            program.kill()
        self._state.cleanup()
        if self.server and self.server.poll() is None:
            self.server.terminate()
            try:
                self.server.wait(5)
            except subprocess.TimeoutExpired:
                self.server.kill()
                self.server.wait(5)
        return False
