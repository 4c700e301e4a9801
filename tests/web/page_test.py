"""The web page in headless Chromium, side by side with the Linux build.

Usage: page_test.py PAGE_FOLDER LINUX_BUILD_FOLDER

Runs fieldplan and tilescope in the page and, with the same input, the Linux
programs under Xvfb: after each step the canvas must hold the Linux window's
picture pixel for pixel, and what SAVE writes must be the Linux file's bytes.
Files refused on Linux are refused in the page with the same words, opened
or dropped on the page. Then the
page's own file rules: SAVE through a File System Access handle writes the
user's file whole, warns before writing over an outside change, and shows a
failed write as a failure; the tab asks before closing with unsaved edits.
Without that API (hidden from the page), a file opened through the Open
button's <input type=file> is saved as a download of the Linux file's bytes.
The clipboard is the browser's: a block copied in one tab pastes in another,
and one put there by another program pastes too. Keys typed faster than the
editor takes them all arrive. plotshot's pictures and refusals, through the
page's controls, are checked when the page has plotshot.
Exits 77 (a skip) when Chromium, Xvfb or xdotool is missing.
"""

import os
import shutil
import struct
import sys
import tempfile
import time
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "xvfb"))
from browser import Browser, Server, chromium  # noqa: E402
from harness import Display, check, missing_tools, run_test  # noqa: E402

CTRL, SHIFT = 2, 8  # DevTools' modifier bits


def cell_point(x, y):
    return 7 * x + 3, 7 * y + 3


class Pair:
    """One program running in the page and on Linux, given the same input."""

    def __init__(self, tab, app):
        self.tab, self.app = tab, app

    def same_picture(self, what, timeout=10):
        last = [None]

        def same():
            last[0] = self.app.mismatches(self.tab.canvas_rgb())
            return last[0][0] == 0

        try:
            self.app.wait_until(same, timeout=timeout, what=what)
        except TimeoutError:
            check(False, "%s: the canvas differs from the Linux window in %d pixels, first at %s"
                  % (what, last[0][0], last[0][1]))

    def click(self, x, y, right=False):
        self.app.click(x, y, button=3 if right else 1)
        self.tab.click(x, y, "right" if right else "left")

    def key(self, xdotool_name, code, key, text="", modifiers=0):
        self.app.key(xdotool_name)
        self.tab.key(code, key, text, modifiers)


def start_in_page(tab, call):
    """Starts a run (page.openUserFile(...) and so on) without awaiting its end."""
    tab.evaluate("window.ended = undefined; window.run = (%s); window.run.then(r => { window.ended = r; }); 0" % call)


def wait_ended(tab, timeout=10):
    tab.wait_until("window.ended !== undefined", timeout, "the program in the page to end")
    return tab.evaluate("window.ended && window.ended.code")


def sample_call(name):
    return "fetch('samples/%s').then(r => r.arrayBuffer()).then(b => new Uint8Array(b))" % name


def download(tab, name):
    return tab.bytes_of("(() => { const d = page.downloads.filter(d => d.name === %r);"
                        " return d.length ? d[d.length - 1].bytes : new Uint8Array(0); })()" % name)


def fieldplan_as_on_linux(tab, display, linux, samples, work):
    shutil.copy(os.path.join(samples, "scen.dat"), work)
    app = display.start([os.path.join(linux, "editor", "fieldplan"), "scen.dat"], cwd=work)
    app.wait_for_window()
    tab.evaluate("%s.then(b => { window.scen = b; })" % sample_call("scen.dat"))
    start_in_page(tab, "page.openUserFile('scen.dat', window.scen)")
    both = Pair(tab, app)
    both.same_picture("fieldplan on the sample scenario")
    check(tab.evaluate("document.title") == "fieldplan - scen.dat", tab.evaluate("document.title"))

    # A cell made current, a stamp picked from the palette a right click opens.
    both.click(*cell_point(10, 20))
    both.click(*cell_point(40, 40), right=True)
    both.same_picture("the type chooser")
    both.click(25, 25)
    both.same_picture("a stamp picked")
    check(tab.evaluate("document.title") == "fieldplan - scen.dat *", "the title marks the unsaved edit")
    both.key("ctrl+z", "KeyZ", "z", modifiers=CTRL)
    both.same_picture("the stamp undone")
    both.key("Tab", "Tab", "Tab")
    both.click(*cell_point(12, 12))
    both.key("Return", "Enter", "Enter", "\r")
    both.same_picture("the OVERLAY palette")
    both.click(24, 45)  # SBAG
    both.same_picture("an overlay picked")
    # Keys faster than the editor takes them: 60 in one turn of the page's
    # event loop, four times the kit's buffer. None is dropped.
    app.key(*["t", "Right"] * 30)
    tab.evaluate("for (let i = 0; i < 30; ++i) for (const [code, key] of [['KeyT', 't'], ['ArrowRight', 'ArrowRight']])"
                 "  window.dispatchEvent(new KeyboardEvent('keydown', {code, key})); 0")
    both.same_picture("30 times t and Right at once")
    both.key("s", "KeyS", "s", "s")
    both.same_picture("SAVE")
    app.wait_title("fieldplan - scen.dat")
    tab.wait_until("document.title === 'fieldplan - scen.dat'", 10, "the page's SAVE")
    with open(os.path.join(work, "scen.dat"), "rb") as saved:
        linux_bytes = saved.read()
    check(linux_bytes != tab.bytes_of("window.scen"), "the Linux SAVE changed the file")
    check(download(tab, "scen.dat") == linux_bytes, "the page saved the Linux file's bytes")
    # Shift is held with the key: Shift+Tab goes back a plane, Shift+arrows move by 8.
    both.key("shift+Tab", "Tab", "Tab", modifiers=SHIFT)
    both.key("shift+Right", "ArrowRight", "ArrowRight", modifiers=SHIFT)
    both.same_picture("Shift with Tab and an arrow")
    both.key("Escape", "Escape", "Escape")
    check(wait_ended(tab) == 0, "fieldplan in the page ends with 0")
    check(app.wait_exit()[0] == 0, "fieldplan on Linux ends with 0")


def tilescope_as_on_linux(tab, display, linux, samples, work):
    shutil.copy(os.path.join(samples, "general.mix"), work)
    app = display.start([os.path.join(linux, "viewer", "tilescope"), "general.mix", "road.map"], cwd=work)
    app.wait_for_window()
    tab.evaluate("document.getElementById('map-name').value = 'road.map'")
    start_in_page(tab, "%s.then(b => page.openArchive('general.mix', b))" % sample_call("general.mix"))
    both = Pair(tab, app)
    both.same_picture("tilescope on the sample archive")
    check(tab.evaluate("document.getElementById('canvas').style.cursor").startswith('url("data:image/png'),
          "the kit's arrow is the canvas's cursor")
    both.key("Right", "ArrowRight", "ArrowRight")
    both.key("Right", "ArrowRight", "ArrowRight")
    both.same_picture("two maps on")
    # A turn of the wheel towards the user pages as NEXT does.
    app.click(200, 200, button=5)
    tab.wheel(200, 200, 100)
    both.same_picture("a notch of the wheel")
    # A drag over the map: the cursor box follows the held button's repeats.
    app.press(*cell_point(5, 5))
    tab.mouse("mousePressed", *cell_point(5, 5))
    for x, y in ((10, 12), (20, 25)):
        app.move(*cell_point(x, y))
        tab.mouse("mouseMoved", *cell_point(x, y))
    both.same_picture("the cursor box dragged")
    app.release()
    tab.mouse("mouseReleased", *cell_point(20, 25))
    both.same_picture("the drag ended")
    both.key("Left", "ArrowLeft", "ArrowLeft")
    both.key("s", "KeyS", "s", "s")
    both.same_picture("the map saved")
    tab.wait_until("page.downloads.some(d => d.name === 'road.map')", 10, "road.map offered")
    app.wait_until(lambda: os.path.getsize(os.path.join(work, "road.map")) == 8192, what="road.map written")
    with open(os.path.join(work, "road.map"), "rb") as saved:
        check(download(tab, "road.map") == saved.read(), "the page's map file is the Linux one")
    both.key("Escape", "Escape", "Escape")
    check(wait_ended(tab) == 0, "tilescope in the page ends with 0")
    check(app.wait_exit()[0] == 0, "tilescope on Linux ends with 0")


def drop_file(tab, path):
    data = {"items": [], "files": [path], "dragOperationsMask": 1}
    for kind in ("dragEnter", "dragOver", "drop"):
        tab.send("Input.dispatchDragEvent", {"type": kind, "x": 300, "y": 300, "data": data})


def refusals_as_on_linux(tab, display, linux, work):
    cases = [
        ("fieldplan", "short.dat", b"\x06\x00" + bytes(40)),
        ("fieldplan", "wrong.dat", struct.pack("<HI", 5, 49206) + bytes(49200)),
        ("tilescope", "short.mix", b"\x01"),
    ]
    for program, name, data in cases:
        with open(os.path.join(work, name), "wb") as f:
            f.write(data)
        folder = "editor" if program == "fieldplan" else "viewer"
        app = display.start([os.path.join(linux, folder, program), name], cwd=work)
        code, _, _ = app.wait_exit()
        linux_lines = app.output_lines() + app.error_lines()
        if name.endswith(".mix"):
            # Dropped on the page, as a user drops a file.
            # The status still says how the last run ended: cleared, so
            # that only this run's end is waited for.
            tab.evaluate("document.getElementById('messages').textContent = ''; "
                         "document.getElementById('status').textContent = ''; 0")
            drop_file(tab, os.path.join(work, name))
            tab.wait_until("document.getElementById('status').textContent.includes('exit code')", 10,
                           "the dropped file's refusal")
            result = int(tab.evaluate("document.getElementById('status').textContent").split()[-1].rstrip("."))
        else:
            result = tab.evaluate("page.openUserFile(%r, new Uint8Array(%s)).then(r => r.code)" % (name, list(data)))
        page_lines = tab.evaluate("document.getElementById('messages').textContent").splitlines()
        check(code != 0 and result == code, "%s %s: exit %s on Linux, %s in the page" % (program, name, code, result))
        check(sorted(page_lines) == sorted(linux_lines),
              "%s %s: the page said %r, Linux %r" % (program, name, page_lines, linux_lines))


def write_back(tab):
    """SAVE through a File System Access handle (here one of the origin's own
    files: a picker needs a person)."""
    tab.evaluate("""(async () => {
        const root = await navigator.storage.getDirectory();
        window.handle = await root.getFileHandle('mine.dat', {create: true});
        const w = await window.handle.createWritable();
        await w.write(window.scen);
        await w.close();
        window.onDisk = async () => new Uint8Array(await (await window.handle.getFile()).arrayBuffer());
        window.inMemory = () => page.running.module.FS.readFile('/work/mine.dat');
    })()""")
    start_in_page(tab, "page.openUserFile('mine.dat', window.scen, window.handle)")
    tab.wait_until("document.title === 'fieldplan - mine.dat'", 10, "fieldplan on mine.dat")
    check("writes back" in tab.evaluate("document.getElementById('status').textContent"),
          "the page says SAVE writes back")

    def kill_and_save(x, y):
        tab.click(*cell_point(x, y))
        tab.key("KeyK", "k", "k")
        tab.wait_until("document.title.endsWith(' *')", 5, "the KILL")
        tab.key("KeyS", "s", "s")
        time.sleep(0.5)

    kill_and_save(30, 30)
    tab.wait_until("document.title === 'fieldplan - mine.dat'", 10, "SAVE to the handle")
    on_disk = tab.bytes_of("window.onDisk()")
    check(on_disk == tab.bytes_of("window.inMemory()") and on_disk != tab.bytes_of("window.scen"),
          "SAVE wrote the edited file whole to the user's file")
    check(not tab.evaluate("page.downloads.some(d => d.name === 'mine.dat')"), "nothing was downloaded")

    # Another program writes the file: the next SAVE warns and leaves it be,
    # a second SAVE writes over it.
    tab.evaluate("""(async () => {
        await new Promise(r => setTimeout(r, 20));  // a later modification time
        const w = await window.handle.createWritable();
        await w.write(window.scen);
        await w.close();
        await page.takeOutsideChanges();
    })()""")
    kill_and_save(20, 30)
    check(tab.bytes_of("window.onDisk()") == tab.bytes_of("window.scen"), "the outside change is kept at first")
    check(tab.evaluate("document.title.endsWith(' *')"), "the first SAVE after an outside change saves nothing")
    tab.key("KeyS", "s", "s")
    tab.wait_until("document.title === 'fieldplan - mine.dat'", 10, "the second SAVE")
    check(tab.bytes_of("window.onDisk()") == tab.bytes_of("window.inMemory()"), "the second SAVE writes")

    # The same before the page has looked again: the SAVE fails rather
    # than write over what it has not seen; the next one warns.
    tab.evaluate("""(async () => {
        await new Promise(r => setTimeout(r, 20));
        const w = await window.handle.createWritable();
        await w.write(window.scen);
        await w.close();
    })()""")
    kill_and_save(22, 30)
    check(tab.bytes_of("window.onDisk()") == tab.bytes_of("window.scen"), "an unseen outside change is kept")
    check("another program changed it" in tab.evaluate("document.getElementById('status').textContent"),
          "the page says why SAVE failed")
    tab.key("KeyS", "s", "s")
    time.sleep(0.5)
    check(tab.bytes_of("window.onDisk()") == tab.bytes_of("window.scen"), "the next SAVE warns first")
    tab.key("KeyS", "s", "s")
    tab.wait_until("document.title === 'fieldplan - mine.dat'", 10, "the SAVE after the warning")
    check(tab.bytes_of("window.onDisk()") == tab.bytes_of("window.inMemory()"), "the SAVE after the warning writes")

    # A write the browser refuses is a failed SAVE: nothing claimed, nothing changed.
    tab.evaluate("""(() => {
        const file = page.running.files.get('mine.dat');
        const real = file.handle;
        file.handle = {getFile: () => real.getFile(),
                       createWritable: async () => { throw new Error('no room left'); }};
    })()""")
    before = tab.bytes_of("window.inMemory()")
    kill_and_save(21, 30)
    check(tab.evaluate("document.title.endsWith(' *')"), "a failed SAVE leaves the edit unsaved")
    check("no room left" in tab.evaluate("document.getElementById('status').textContent"),
          "the page shows why SAVE failed")
    check(tab.bytes_of("window.inMemory()") == before, "a failed SAVE changes no file")

    # Leaving the page with unsaved edits asks first.
    tab.browser.post("Page.navigate", {"url": "about:blank"}, tab.session)
    try:
        dialog = tab.browser.wait_event("Page.javascriptDialogOpening", tab.session, timeout=5)
        check(dialog["params"]["type"] == "beforeunload", "the page asks before it is left")
        tab.send("Page.handleJavaScriptDialog", {"accept": False})
    except TimeoutError:
        check(False, "the page was left with unsaved edits without asking")
    tab.key("Escape", "Escape")
    tab.key("Escape", "Escape")
    check(wait_ended(tab) == 0, "fieldplan ends after two presses of CLOSE")


def status(tab):
    return tab.evaluate("document.getElementById('status').textContent")


def picked_and_downloaded(browser, server, display, linux, samples, work):
    """A browser without the File System Access API: a Scenario file opened
    through the Open button's <input type=file>, and SAVE offered as a
    download that holds the Linux SAVE's bytes."""
    hide = ("for (const name of ['showOpenFilePicker', 'showSaveFilePicker', 'showDirectoryPicker']) {"
            "  delete window[name]; delete Window.prototype[name]; }")
    tab = browser.open(server.url("index.html"), width=1000, height=700, before_scripts=hide)
    check("cannot write to your files" in status(tab), "the page says SAVE offers downloads: %r" % status(tab))
    folders = {name: os.path.join(work, name) for name in ("picked", "linux", "downloads")}
    for name, folder in folders.items():
        os.mkdir(folder)
        if name != "downloads":
            shutil.copy(os.path.join(samples, "scen.dat"), os.path.join(folder, "mine.dat"))
    browser.send("Browser.setDownloadBehavior",
                 {"behavior": "allow", "downloadPath": folders["downloads"], "eventsEnabled": True})
    app = display.start([os.path.join(linux, "editor", "fieldplan"), "mine.dat"], cwd=folders["linux"])
    app.wait_for_window()

    tab.send("Page.setInterceptFileChooserDialog", {"enabled": True})
    tab.click_element("#open-scenario")
    chooser = browser.wait_event("Page.fileChooserOpened", tab.session, timeout=10)
    tab.send("DOM.setFileInputFiles", {"files": [os.path.join(folders["picked"], "mine.dat")],
                                       "backendNodeId": chooser["params"]["backendNodeId"]})
    tab.wait_until("document.title === 'fieldplan - mine.dat'", 10, "fieldplan on the picked file")
    check("SAVE offers mine.dat as a download" in status(tab), "the page says SAVE offers a download: %r" % status(tab))
    both = Pair(tab, app)
    both.same_picture("fieldplan on the picked file")
    both.click(*cell_point(30, 30))
    both.key("k", "KeyK", "k", "k")
    both.key("s", "KeyS", "s", "s")
    both.same_picture("a cell emptied and saved")
    app.wait_title("fieldplan - mine.dat")
    tab.wait_until("document.title === 'fieldplan - mine.dat'", 10, "the page's SAVE")
    while browser.wait_event("Browser.downloadProgress", timeout=10)["params"]["state"] != "completed":
        pass
    with open(os.path.join(folders["linux"], "mine.dat"), "rb") as f:
        linux_bytes = f.read()
    with open(os.path.join(folders["downloads"], "mine.dat"), "rb") as f:
        check(f.read() == linux_bytes, "the downloaded file holds the Linux SAVE's bytes")
    check("SAVE offered mine.dat as a download (49206 bytes)" in status(tab),
          "the page says the file was offered: %r" % status(tab))
    both.key("Escape", "Escape", "Escape")
    tab.wait_until("!page.running", 10, "fieldplan in the page to end")
    check("exit code" not in status(tab), "fieldplan in the page ends with 0: %r" % status(tab))
    check(app.wait_exit()[0] == 0, "fieldplan on Linux ends with 0")


def scenario_word(data, plane, x, y):
    return struct.unpack_from("<H", data, 54 + 8192 * plane + 2 * (64 * y + x))[0]


def clipboard_across_tabs(browser, server):
    """The page's clipboard is the browser's: a block copied in one tab is on
    it as the block's text, and pastes in another tab; a block another
    program put there pastes too."""
    origin = server.url("").rstrip("/")
    browser.send("Browser.grantPermissions",
                 {"origin": origin, "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
    tabs = []
    for _ in range(2):
        tab = browser.open(server.url("index.html"), width=1000, height=700)
        tab.evaluate("%s.then(b => { window.scen = b; })" % sample_call("scen.dat"))
        start_in_page(tab, "page.openUserFile('scen.dat', window.scen)")
        tab.wait_until("document.title === 'fieldplan - scen.dat'", 10, "fieldplan in a tab of its own")
        tabs.append(tab)
    first, second = tabs
    scen = first.bytes_of("window.scen")

    def block(x, y, data=scen):
        return [scenario_word(data, plane, x + dx, y + dy) for plane in range(6) for dy in range(2) for dx in range(3)]

    first.send("Page.bringToFront")
    for kind, cell in (("mousePressed", (20, 20)), ("mouseMoved", (22, 21)), ("mouseReleased", (22, 21))):
        first.mouse(kind, *cell_point(*cell), modifiers=SHIFT)
        time.sleep(0.1)  # the editor sees each place while the button is held
    first.key("Insert", "Insert", modifiers=CTRL, key_code=45)  # Ctrl+Insert: copy
    rows = [" ".join("%04x" % w for w in block(20, 20)[i:i + 3]) for i in range(0, 36, 3)]
    try:
        first.wait_until("navigator.clipboard.readText().then(t => t.startsWith('fieldplan-block'))", 5)
    except TimeoutError:
        pass
    text = first.evaluate("navigator.clipboard.readText()")
    check(text.splitlines() == ["fieldplan-block 1 3 2"] + rows, "the browser's clipboard holds the block: %r" % text)

    second.send("Page.bringToFront")
    second.click(*cell_point(40, 40))
    time.sleep(0.2)  # the click is taken before the key
    second.key("KeyV", "v", modifiers=CTRL, key_code=86)
    # A paste key the browser does not paste with (one made by a script)
    # still arrives, and pastes the clipboard's text as last seen.
    second.click(*cell_point(30, 30))
    time.sleep(0.2)  # the click is taken before the key
    second.evaluate("window.dispatchEvent(new KeyboardEvent('keydown', {code: 'KeyV', key: 'v', ctrlKey: true})); 0")
    kept = "fieldplan-block 1 1 1\r\n00ff\r\n0000\r\n0000\r\n0000\r\n0116\r\n0000\r\n"
    second.evaluate("navigator.clipboard.writeText(%r)" % kept)
    second.click(*cell_point(0, 63))
    time.sleep(0.2)  # the click is taken before the key
    second.key("Insert", "Insert", modifiers=SHIFT, key_code=45)  # Shift+Insert: paste
    second.key("KeyS", "s", "s")
    second.wait_until("page.downloads.some(d => d.name === 'scen.dat')", 10, "the SAVE of the pastes")
    saved = download(second, "scen.dat")
    check(block(40, 40, saved) == block(20, 20), "the other tab pasted the block")
    check(block(30, 30, saved) == block(20, 20), "a paste key without the browser's paste still pasted")
    check([scenario_word(saved, plane, 0, 63) for plane in (0, 4)] == [0x00ff, 0x0116],
          "a block another program put on the clipboard pasted")
    for tab in tabs:
        browser.send("Target.closeTarget", {"targetId": tab.target})


def png_rows(data):
    """The rows of an 8-bit palette PNG, as palette indices, and its palette."""
    check(data[:8] == b"\x89PNG\r\n\x1a\n", "a PNG file")
    pos, chunks = 8, {}
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunks.setdefault(kind, b"")
        chunks[kind] += data[pos + 8:pos + 8 + length]
        pos += 12 + length
    return struct.unpack(">II", chunks[b"IHDR"][:8]), chunks[b"PLTE"], zlib.decompress(chunks[b"IDAT"])


def plotshot_as_on_linux(tab, linux, samples, work):
    """The page's plotshot controls, on the samples, against the command line:
    the same picture, or the same refusal in the same words."""
    if not tab.evaluate("!document.getElementById('plotshot-group').hidden"):
        print("plotshot is not part of this page: its check is left out")
        return
    import subprocess
    cases = [  # kind, plane, offset, scale; the Linux options; the page's picture
        ("--all", "", "", "1", ["--all"], "general-sheet.png"),
        ("--offset", "", "0x1a2b6", "2", ["--offset", "0x1a2b6", "--scale", "2"], "general-0x1a2b6.png"),
        ("", "units", "", "3", ["--plane", "units", "--scale", "3"], "scen-units.png"),
        ("", "", "", "9", ["--scale", "9"], None),
        ("--offset", "", "1g", "1", ["--offset", "1g"], None),
        ("--offset", "", "1a2b7", "1", ["--offset", "1a2b7"], None),
    ]
    for kind, plane, offset, scale, options, made in cases:
        name = "general.mix" if kind else "scen.dat"
        what = "plotshot %s %s" % (" ".join(options), name)
        linux_png = os.path.join(work, "linux.png")
        ran = subprocess.run([os.path.join(linux, "tools", "plotshot"), *options, name, linux_png], cwd=samples,
                             capture_output=True, text=True)
        tab.evaluate("""(() => {
            const set = (id, value) => { const e = document.getElementById(id); e.value = value;
                                         e.dispatchEvent(new Event('change')); };
            set('picture-kind', %r); set('picture-plane', %r); set('picture-offset', %r); set('picture-scale', %r);
            document.getElementById('status').textContent = ''; page.downloads.length = 0; })()"""
                     % (kind, plane, offset, scale))
        tab.click_element("#sample-picture")
        tab.wait_until("document.getElementById('status').textContent.startsWith('plotshot')", 10, what)
        if made:
            check(ran.returncode == 0, "%s on Linux: %s" % (what, ran.stderr))
            with open(linux_png, "rb") as f:
                # The same picture; the compression may differ.
                check(png_rows(download(tab, made)) == png_rows(f.read()), "%s: the page's picture is Linux's" % what)
        else:
            page_lines = tab.evaluate("document.getElementById('messages').textContent").splitlines()
            check(ran.returncode != 0 and status(tab) == "plotshot ended with exit code %d." % ran.returncode,
                  "%s: exit %d on Linux, the page says %r" % (what, ran.returncode, status(tab)))
            check(page_lines == ran.stderr.splitlines(), "%s: the page said %r, Linux %r"
                  % (what, page_lines, ran.stderr.splitlines()))


def main():
    page, linux = (os.path.abspath(p) for p in sys.argv[1:3])
    if not chromium():
        print("SKIP: no Chromium")
        sys.exit(77)
    if missing_tools():
        print("SKIP: missing", " ".join(missing_tools()))
        sys.exit(77)
    samples = os.path.join(page, "samples")
    with tempfile.TemporaryDirectory() as work, Server(page) as server, Browser() as browser, Display() as display:
        tab = browser.open(server.url("index.html"), width=1000, height=700)
        fieldplan_as_on_linux(tab, display, linux, samples, work)
        tilescope_as_on_linux(tab, display, linux, samples, work)
        refusals_as_on_linux(tab, display, linux, work)
        plotshot_as_on_linux(tab, linux, samples, work)
        write_back(tab)
        picked_and_downloaded(browser, server, display, linux, samples, work)
        clipboard_across_tabs(browser, server)


run_test(main)
