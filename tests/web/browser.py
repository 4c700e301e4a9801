"""Drives the web page in headless Chromium through the DevTools protocol.

Python 3, standard library only: Chromium speaks the protocol on its file
descriptors 3 and 4 (--remote-debugging-pipe), one JSON message per NUL-ended
record, so no WebSocket package is needed.

    with Server(folder) as server, Browser() as browser:
        tab = browser.open(server.url("index.html"), width=800, height=600)
        tab.evaluate("page.openArchive(...)")      # awaits promises, returns values
        tab.click(x, y); tab.key("KeyS", "s")      # input as a user gives it
        tab.canvas_rgb()                            # the canvas's 640 x 480 RGB bytes
"""

import base64
import http.server
import json
import os
import select
import shutil
import subprocess
import tempfile
import threading
import time


def chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        if shutil.which(name):
            return shutil.which(name)
    return None


class Server:
    """A static file server on a free local port, in a thread of its own."""

    def __init__(self, folder):
        handler = lambda *a, **k: Quiet(*a, directory=folder, **k)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)

    def url(self, path):
        return "http://127.0.0.1:%d/%s" % (self.httpd.server_address[1], path)

    def __enter__(self):
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()
        return self

    def __exit__(self, *exc):
        self.httpd.shutdown()
        self.httpd.server_close()


class Quiet(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **{".wasm": "application/wasm"})

    def log_message(self, *args):
        pass


class ProtocolError(RuntimeError):
    pass


class Browser:
    def __init__(self, extra_args=()):
        self.profile = tempfile.mkdtemp(prefix="suite-chromium-")
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()

        def child_fds():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        self.process = subprocess.Popen(
            [chromium(), "--headless=new", "--no-sandbox", "--disable-gpu", "--remote-debugging-pipe",
             "--no-first-run", "--no-default-browser-check", "--user-data-dir=" + self.profile,
             "--disable-background-timer-throttling", "--disable-renderer-backgrounding", *extra_args,
             "about:blank"],
            # The descriptors are put at 3 and 4 just before Chromium starts,
            # so none may be closed after that.
            preexec_fn=child_fds, close_fds=False,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.next_id = 0
        self.buffer = b""
        self.events = []

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        try:
            self.send("Browser.close", timeout=5)
        except Exception:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self.to_browser)
        os.close(self.from_browser)
        shutil.rmtree(self.profile, ignore_errors=True)

    def _read_message(self, deadline):
        while b"\0" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.from_browser], [], [], left)[0]:
                raise TimeoutError("no answer from Chromium")
            chunk = os.read(self.from_browser, 1 << 20)
            if not chunk:
                raise ProtocolError("Chromium went away")
            self.buffer += chunk
        record, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(record)

    def post(self, method, params=None, session=None):
        """Sends a command without waiting for its answer (one that waits on
        a dialog, say); returns its id."""
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        return self.next_id

    def send(self, method, params=None, session=None, timeout=30):
        sent = self.post(method, params, session)
        deadline = time.monotonic() + timeout
        while True:
            answer = self._read_message(deadline)
            if answer.get("id") == sent:
                if "error" in answer:
                    raise ProtocolError("%s: %s" % (method, answer["error"]))
                return answer.get("result", {})
            self.events.append(answer)

    def wait_event(self, method, session=None, timeout=30):
        deadline = time.monotonic() + timeout
        while True:
            for i, event in enumerate(self.events):
                if event.get("method") == method and (session is None or event.get("sessionId") == session):
                    return self.events.pop(i)
            self.events.append(self._read_message(deadline))

    def open(self, url, width=800, height=600, scale=1, before_scripts=""):
        """A new tab on `url`; `before_scripts` runs in each page it loads
        before the page's own scripts."""
        target = self.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = self.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        tab = Tab(self, session, target)
        tab.send("Page.enable")
        tab.send("Runtime.enable")
        if before_scripts:
            tab.send("Page.addScriptToEvaluateOnNewDocument", {"source": before_scripts})
        tab.send("Emulation.setDeviceMetricsOverride",
                 {"width": width, "height": height, "deviceScaleFactor": scale, "mobile": False})
        tab.navigate(url)
        return tab


class Tab:
    def __init__(self, browser, session, target):
        self.browser, self.session, self.target = browser, session, target

    def send(self, method, params=None, timeout=30):
        return self.browser.send(method, params, self.session, timeout)

    def navigate(self, url):
        self.send("Page.navigate", {"url": url})
        self.browser.wait_event("Page.loadEventFired", self.session)

    def evaluate(self, expression, timeout=30):
        result = self.send("Runtime.evaluate", {"expression": expression, "awaitPromise": True,
                                                "returnByValue": True}, timeout)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            raise ProtocolError("%s: %s" % (expression[:80], details.get("exception", {}).get("description",
                                                                                           details.get("text"))))
        return result["result"].get("value")

    def wait_until(self, expression, timeout=10, what=None):
        deadline = time.monotonic() + timeout
        while True:
            if self.evaluate(expression):
                return
            if time.monotonic() > deadline:
                raise TimeoutError("waited for " + (what or expression))
            time.sleep(0.02)

    def canvas_place(self):
        """The canvas's left, top, width, height in CSS pixels."""
        return self.evaluate("(() => { const r = document.getElementById('canvas').getBoundingClientRect();"
                             " return [r.left, r.top, r.width, r.height]; })()")

    def picture_point(self, x, y):
        left, top, width, height = self.canvas_place()
        return left + (x + 0.5) * width / 640, top + (y + 0.5) * height / 480

    def mouse(self, kind, x, y, button="left", modifiers=0):
        """A mouse event at picture pixel (x, y)."""
        px, py = self.picture_point(x, y)
        params = {"type": kind, "x": px, "y": py, "button": button if kind != "mouseMoved" else "none",
                  "clickCount": 1 if kind != "mouseMoved" else 0, "modifiers": modifiers}
        self.send("Input.dispatchMouseEvent", params)

    def click(self, x, y, button="left"):
        self.mouse("mousePressed", x, y, button)
        self.mouse("mouseReleased", x, y, button)

    def click_element(self, selector):
        """A left click in the middle of the page's element, as a user makes it."""
        x, y = self.evaluate("(() => { const r = document.querySelector(%r).getBoundingClientRect();"
                             " return [r.left + r.width / 2, r.top + r.height / 2]; })()" % selector)
        for kind in ("mousePressed", "mouseReleased"):
            self.send("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})

    def move(self, x, y):
        self.mouse("mouseMoved", x, y)

    def wheel(self, x, y, delta_y):
        px, py = self.picture_point(x, y)
        self.send("Input.dispatchMouseEvent", {"type": "mouseWheel", "x": px, "y": py, "deltaX": 0,
                                               "deltaY": delta_y})

    def key(self, code, key, text="", modifiers=0, key_code=0):
        """One key press: `code` is KeyboardEvent.code, `key` its key;
        `key_code` its keyCode, which the browser's own copy and paste keys
        need."""
        base = {"code": code, "key": key, "modifiers": modifiers}
        if key_code:
            base["windowsVirtualKeyCode"] = key_code
        self.send("Input.dispatchKeyEvent", dict(base, type="keyDown", text=text))
        self.send("Input.dispatchKeyEvent", dict(base, type="keyUp"))

    def canvas_rgb(self):
        """The canvas's pixels: 640 x 480 RGB bytes."""
        data = self.evaluate("(() => { const c = document.getElementById('canvas');"
                             " const d = c.getContext('2d').getImageData(0, 0, 640, 480).data;"
                             " const rgb = new Uint8Array(640 * 480 * 3);"
                             " for (let i = 0, j = 0; i < d.length; i += 4) {"
                             "   rgb[j++] = d[i]; rgb[j++] = d[i + 1]; rgb[j++] = d[i + 2]; }"
                             " let s = ''; for (let i = 0; i < rgb.length; i += 8192)"
                             "   s += String.fromCharCode.apply(null, rgb.subarray(i, i + 8192));"
                             " return btoa(s); })()")
        return base64.b64decode(data)

    def bytes_of(self, expression):
        """The Uint8Array `expression` gives, as bytes."""
        data = self.evaluate("(async () => { const b = await (%s);"
                             " let s = ''; for (let i = 0; i < b.length; i += 8192)"
                             "   s += String.fromCharCode.apply(null, b.subarray(i, i + 8192));"
                             " return btoa(s); })()" % expression)
        return base64.b64decode(data)

    def screenshot_png(self):
        return base64.b64decode(self.send("Page.captureScreenshot", {"format": "png"})["data"])
