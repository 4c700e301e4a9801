"""fieldplan's recovery journal in a real window under Xvfb: edits survive
kill -9.

Usage: editor_journal_test.py PATH/TO/fieldplan

1. Edits, kill -9, a new start: RESTORE EDITS? y/n; y, SAVE: the file holds
   exactly those edits.
2. The same with n: the file is unchanged, the journal gone (after CLOSE),
   and the next start asks nothing.
3. A crash loop: rounds of random edits (KILL, t, EDIT, undo, redo, RELOAD,
   SAVE, moves, planes, and painting: picks in the type chooser, Space,
   Ctrl drag strokes, Shift drag selections, f fills, Delete, copy, cut and
   paste), kill -9 at a random moment, a new start, y, SAVE;
   each round's file is checked against a model of the edits: it must hold
   the state after some edit no older than one second before the kill. The
   journals alternate between a tmpfs and the disk. FIELDPLAN_CRASH_ROUNDS
   sets the number of rounds (8 by default; 50 for a long run).
Exits 77 when Xvfb or xdotool is missing.
"""

import os
import random
import struct
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Display, check, run_test  # noqa: E402
from editor_window import EditorWindow, box_point, cell_point  # noqa: E402

QUESTION = "RESTORE EDITS? y/n"
TITLE = "fieldplan - scen.dat"
PLANE = 8192
PLANES_AT = 6 + 8 * 6
MAP, OVERLAY, STRUCTURES, UNITS = 0, 1, 3, 4
OWNER = 1  # the owner current at the start, which this test never changes

# Some boxes of each plane's type chooser: label and what they write. On MAP
# a template stamp: template, width, height and the cells it writes
# otherwise ({(dx, dy): value}); on the other planes the type.
STAMPS = {0: ("Bush1", 62, 2, 2, {}), 2: ("Bush3", 64, 3, 2, {}), 5: ("Rock3", 82, 1, 1, {}),
          11: ("Up RL", 44, 2, 2, {(1, 1): 0x00FF}),
          17: ("NW Bridge", 171, 6, 4, {(0, 0): 0x0276, (5, 3): 0x0177})}
TYPES = [None,
         {0: ("CONC", 1), 1: ("SBAG", 2), 18: ("WCRATE", 27)},
         {0: ("T01", 1), 4: ("T05", 5), 31: ("ROCK7", 32)},
         {0: ("TMPL", 1), 22: ("MISS", 60)},
         {0: ("VICE", 1), 21: ("STEG", 22)},
         {0: ("SC1", 1), 11: ("CR6", 12)}]


def brush_label(plane, box):
    return STAMPS[box][0] if plane == MAP else TYPES[plane][box][0]


def brush_size(plane, box):
    return STAMPS[box][2:4] if plane == MAP else (1, 1)


def brush_value(plane, box, dx, dy):
    """What the brush writes at (dx, dy) from where it is anchored, tiled."""
    if plane == MAP:
        _, template, w, h, exceptions = STAMPS[box]
        dx, dy = dx % w, dy % h
        return exceptions.get((dx, dy), template + 256 * (dy * w + dx))
    value = TYPES[plane][box][1]
    return value + 256 * OWNER if plane in (STRUCTURES, UNITS) else value


def empty_value(plane):
    return 0x00FF if plane == MAP else 0


def line_cells(a, b):
    """The cells of a straight line from a to b, as the editor's stroke walks it."""
    (x, y), (x2, y2) = a, b
    dx, dy = abs(x2 - x), -abs(y2 - y)
    sx, sy = (1 if x < x2 else -1), (1 if y < y2 else -1)
    error, cells = dx + dy, []
    while True:
        cells.append((x, y))
        if (x, y) == (x2, y2):
            return cells
        twice = 2 * error
        if twice >= dy:
            error += dy
            x += sx
        if twice <= dx:
            error += dx
            y += sy


def read(path):
    with open(path, "rb") as file:
        return file.read()


def cells_of(data):
    """The six planes of a Scenario file as one list of words, plane by plane, row by row."""
    return list(struct.unpack_from(f"<{6 * 4096}H", data, PLANES_AT))


def journals(state_home):
    folder = os.path.join(state_home, "fieldplan")
    return sorted(os.listdir(folder)) if os.path.isdir(folder) else []


class Model:
    """What the editor does with the actions this test sends: planes, the
    current plane and cell, the undo history and what the file holds."""

    def __init__(self, file_cells):
        self.file = list(file_cells)
        self.cells = list(file_cells)
        self.plane, self.x, self.y = 0, 0, 0
        self.steps, self.applied = [], 0
        self.saved = 0  # the history position the file holds; None: none
        self.brush = [None] * 6  # each plane's last pick
        self.selection = None  # (left, top, right, bottom)
        self.clipboard = None  # (width, height, {(plane, dx, dy): value})

    def dirty(self):
        return self.applied != self.saved

    def _step(self, changes):
        """changes: [(index, before, after)]; none makes no step."""
        if not changes:
            return
        if self.saved is not None and self.saved > self.applied:
            self.saved = None
        del self.steps[self.applied:]
        self.steps.append(changes)
        self.applied += 1

    def _write(self, writes):
        """writes: [(plane, x, y, value)], one step; cells off the map are left out."""
        changes = []
        for plane, x, y, value in writes:
            if not (0 <= x < 64 and 0 <= y < 64):
                continue
            i = plane * 4096 + y * 64 + x
            if self.cells[i] != value:
                changes.append((i, self.cells[i], value))
                self.cells[i] = value
        self._step(changes)

    def _set(self, value):
        self._write([(self.plane, self.x, self.y, value)])

    def _stamp(self, box, origin):
        w, h = brush_size(self.plane, box)
        return [(self.plane, origin[0] + dx, origin[1] + dy, brush_value(self.plane, box, dx, dy))
                for dy in range(h) for dx in range(w)]

    def _tiled(self, box, anchor, cells):
        return [(self.plane, x, y, brush_value(self.plane, box, x - anchor[0], y - anchor[1])) for x, y in cells]

    def _selected(self):
        left, top, right, bottom = self.selection
        return [(x, y) for y in range(top, bottom + 1) for x in range(left, right + 1)]

    def _region(self):
        """The 4-connected cells of the current cell's value on the current plane."""
        plane = self.plane * 4096
        value = self.cells[plane + self.y * 64 + self.x]
        seen, todo = {(self.x, self.y)}, [(self.x, self.y)]
        while todo:
            x, y = todo.pop()
            for n in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
                if n not in seen and 0 <= n[0] < 64 and 0 <= n[1] < 64 and \
                        self.cells[plane + n[1] * 64 + n[0]] == value:
                    seen.add(n)
                    todo.append(n)
        return sorted(seen, key=lambda c: (c[1], c[0]))

    def _stroke(self, cells):
        """A Ctrl drag through `cells`: the brush's stamps edge to edge from the
        press cell on every cell the lines between them pass; one step."""
        box = self.brush[self.plane]
        self.x, self.y = cells[-1]
        if box is None:
            return
        w, h = brush_size(self.plane, box)
        anchor, origins = cells[0], []
        for a, b in zip(cells, cells[1:]):
            for x, y in line_cells(a, b):
                origin = (x - (x - anchor[0]) % w, y - (y - anchor[1]) % h)
                if origin not in origins:
                    origins.append(origin)
        if len(cells) == 1:
            origins = [anchor]
        self._write([write for origin in origins for write in self._stamp(box, origin)])

    def _paint(self, action):
        kind = action[0]
        box = self.brush[self.plane]
        if kind == "pick":
            self.brush[self.plane] = action[1]
            self._write(self._stamp(action[1], (self.x, self.y)))
        elif kind == "space":
            if box is not None:
                self._write(self._stamp(box, (self.x, self.y)))
        elif kind == "stroke":
            self._stroke(action[1])
        elif kind == "select":
            (x1, y1), (x2, y2) = action[1]
            self.selection = (min(x1, x2), min(y1, y2), max(x1, x2), max(y1, y2))
            self.x, self.y = x2, y2
        elif kind == "fill":
            if box is None:
                return
            if self.selection:
                self._write(self._tiled(box, self.selection[:2], self._selected()))
            else:
                self._write(self._tiled(box, (self.x, self.y), self._region()))
        elif kind == "delete":
            if self.selection:
                self._write([(self.plane, x, y, empty_value(self.plane)) for x, y in self._selected()])
        elif kind in ("copy", "cut"):
            if not self.selection:
                return
            left, top, _, _ = self.selection
            self.clipboard = (self.selection[2] - left + 1, self.selection[3] - top + 1,
                              {(p, x - left, y - top): self.cells[p * 4096 + y * 64 + x]
                               for p in range(6) for x, y in self._selected()})
            if kind == "cut":
                self._write([(p, x, y, empty_value(p)) for p in range(6) for x, y in self._selected()])
        elif kind == "paste":
            if self.clipboard:
                _, _, block = self.clipboard
                self._write([(p, self.x + dx, self.y + dy, value) for (p, dx, dy), value in block.items()])

    def _show(self, step):
        planes = {i // 4096 for i, _, _ in step}
        plane = self.plane if self.plane in planes else min(planes)
        first = min(i % 4096 for i, _, _ in step if i // 4096 == plane)
        self.plane, self.x, self.y = plane, first % 64, first // 64

    def act(self, action):
        kind = action[0]
        if kind == "move":
            dx, dy = action[1]
            self.x = min(63, max(0, self.x + dx))
            self.y = min(63, max(0, self.y + dy))
        elif kind == "tab":
            self.plane = (self.plane + 1) % 6
        elif kind == "kill":
            self._set(0x00FF if self.plane == 0 else 0)
        elif kind == "t":
            if self.plane == OVERLAY:
                self._set(18)
        elif kind == "edit":
            self._set(action[1])
        elif kind == "undo":
            if self.applied:
                self.applied -= 1
                step = self.steps[self.applied]
                for i, before, _ in reversed(step):
                    self.cells[i] = before
                self._show(step)
        elif kind == "redo":
            if self.applied < len(self.steps):
                step = self.steps[self.applied]
                self.applied += 1
                for i, _, after in step:
                    self.cells[i] = after
                self._show(step)
        elif kind == "reload":
            changes = [(i, c, f) for i, (c, f) in enumerate(zip(self.cells, self.file)) if c != f]
            self.cells = list(self.file)
            self._step(changes)
            self.saved = self.applied
        elif kind == "save":
            self.file = list(self.cells)
            self.saved = self.applied
        else:
            self._paint(action)


ARROWS = {"Right": (1, 0), "Left": (-1, 0), "Down": (0, 1), "Up": (0, -1)}


def send(editor, model, action):
    """Sends one action to the editor and the model."""
    kind = action[0]
    app = editor.app
    if kind == "move":
        dx, dy = action[1]
        names = ([] if dx == 0 else ["Right" if dx > 0 else "Left"]) + ([] if dy == 0 else ["Down" if dy > 0 else "Up"])
        app.key(*names)
    elif kind == "tab":
        app.key("Tab")
    elif kind == "kill":
        app.key("k")
    elif kind == "t":
        app.key("t")
    elif kind == "edit":
        app.key("e")
        app.type(f"{action[1]}\n")
    elif kind == "undo":
        app.key("ctrl+z")
    elif kind == "redo":
        app.key("ctrl+y")
    elif kind == "reload":
        app.key("r")
    elif kind == "save":
        app.key("s")
    elif kind == "pick":
        app.key("Return")
        label = brush_label(model.plane, action[1])
        app.wait_until(lambda: editor.box_label(model.plane, action[1]) == label, what="the type chooser")
        app.click(*box_point(model.plane, action[1]))
        # The chooser waits out the click's release; a press sent before it
        # is back on the main screen would be dropped with it.
        app.wait_until(lambda: editor.brush_line() == "Brush: " + label, what="the brush line")
    elif kind in ("stroke", "select"):
        # The editor takes a pressed button before waiting keys: the keys
        # sent so far must have been taken before the press goes out. They
        # have when the current cell shows an arrow key sent after them.
        start = action[1][0]
        for dx, dy in ARROWS.values():
            cell = (min(63, max(0, model.x + dx)), min(63, max(0, model.y + dy)))
            if cell not in ((model.x, model.y), start):
                break
        send(editor, model, ("move", (dx, dy)))
        app.wait_until(lambda: editor.cell() == 64 * cell[1] + cell[0], what="the arrow key")
        modifier = "ctrl" if kind == "stroke" else "shift"
        app.key_down(modifier)
        for n, (x, y) in enumerate(action[1]):
            if n == 0:
                app.press(*cell_point(x, y))
            else:
                app.move(*cell_point(x, y))
            # Each place seen before the next, so the lines between are the model's.
            app.wait_until(lambda: editor.cell() == 64 * y + x, what=f"the current cell ({x}, {y})")
        app.release()
        app.key_up(modifier)
    elif kind in PAINT_KEYS:
        app.key(PAINT_KEYS[kind])
    model.act(action)


PAINT_KEYS = {"space": "space", "fill": "f", "delete": "Delete", "copy": "ctrl+shift+c", "cut": "ctrl+x",
              "paste": "ctrl+v"}


def near(rng, cell, reach):
    """A cell within `reach` of `cell`, not `cell` itself."""
    while True:
        x = min(63, max(0, cell[0] + rng.randint(-reach, reach)))
        y = min(63, max(0, cell[1] + rng.randint(-reach, reach)))
        if (x, y) != cell:
            return x, y


def random_cells(rng, model, count):
    """A drag's places, each unlike the one before."""
    cells = [(model.x, model.y)]
    while len(cells) <= count:
        cell = near(rng, cells[-1], 6) if rng.random() < 0.5 else (rng.randrange(64), rng.randrange(64))
        if cell != cells[-1]:
            cells.append(cell)
    return cells[1:]


def random_action(rng, model):
    roll = rng.random()
    if roll < 0.20:
        return ("move", rng.choice(list(ARROWS.values())))
    if roll < 0.25:
        return ("tab",)
    if roll < 0.37:
        return ("t",)
    if roll < 0.45:
        return ("kill",)
    if roll < 0.50 and model.plane == OVERLAY:
        return ("edit", rng.randint(1, 9))
    if roll < 0.59:
        return ("undo",)
    if roll < 0.65:
        return ("redo",)
    if roll < 0.68:
        return ("reload",)
    if roll < 0.70:
        return ("save",)
    if roll < 0.98:
        return paint_action(rng, model, roll)
    return ("move", (1, 1))


def paint_action(rng, model, roll):
    """Mostly gestures that change cells: a pick first where the plane has
    no brush yet, a selection first where there is none, and selections
    near the current cell, where the last gesture painted."""
    if roll < 0.72 or (model.brush[model.plane] is None and roll < 0.86 and rng.random() < 0.8):
        return ("pick", rng.choice(list(STAMPS if model.plane == MAP else TYPES[model.plane])))
    if roll < 0.74:
        return ("space",)
    if roll < 0.82:
        return ("stroke", random_cells(rng, model, rng.randint(1, 4)))
    if roll < 0.84 or (model.selection is None and roll < 0.95 and rng.random() < 0.8):
        corner = near(rng, (model.x, model.y), 4)
        return ("select", [corner, near(rng, corner, 8)])
    if roll < 0.88:
        return ("fill",)
    if roll < 0.90:
        return ("delete",)
    if roll < 0.92:
        return ("copy",)
    if roll < 0.935:
        return ("cut",)
    return ("paste",) if model.clipboard else ("copy",)


class Editor(EditorWindow):
    def __init__(self, display, program, workdir, state_home):
        self.display = display
        self.app = display.start([program, "scen.dat"], cwd=workdir, env={"XDG_STATE_HOME": state_home})
        self.window = self.app.wait_for_window()
        self.app.wait_until(lambda: self.app.pixel(494, 174) != (0, 0, 0), what="the buttons")
        # A key sent the moment the window shows may come before it has the
        # keyboard; the model would then be one action off.
        time.sleep(0.3)

    def end(self, what):
        code, out, err = self.app.wait_exit(timeout=10)
        check(code == 0, f"{what}: exit {code}, {out!r}, {err!r}")


def first_part(display, program, workdir, state_home, answer):
    """Edits, kill -9, a new start and the answer."""
    scenario = os.path.join(workdir, "scen.dat")
    if os.path.exists(scenario):
        os.remove(scenario)  # the editor makes an empty one
    editor = Editor(display, program, workdir, state_home)
    original = read(scenario)
    model = Model(cells_of(original))
    actions = [("tab",), ("t",), ("move", (1, 0)), ("t",), ("move", (0, 1)), ("edit", 5),
               ("tab",), ("tab",), ("kill",), ("move", (1, 1)), ("t",)]
    for action in actions:
        send(editor, model, action)
    editor.wait_title(TITLE + " *")
    time.sleep(1.0)  # edits older than a second are on the disk
    editor.app.kill()
    check(len(journals(state_home)) == 1, f"one journal: {journals(state_home)}")

    editor = Editor(display, program, workdir, state_home)
    editor.wait_warning(QUESTION)
    check(editor.title() == TITLE, f"before the answer: {editor.title()}")
    editor.app.key("k", "t", "Tab", "s")  # ignored until the answer
    time.sleep(0.3)
    check(editor.warning() == QUESTION, "the question went away without an answer")
    check(read(scenario) == original, "a key before the answer changed the file")
    editor.app.key(answer)
    if answer == "y":
        editor.wait_title(TITLE + " *")
        editor.app.key("s")
        editor.wait_title(TITLE)
        check(cells_of(read(scenario)) == model.cells, "the saved file is not the edits made before the kill")
    else:
        editor.app.wait_until(lambda: editor.warning() == "", what="the question to go")
        check(editor.title() == TITLE, f"after n: {editor.title()}")
        check(read(scenario) == original, "n changed the file")
    editor.app.key("Escape")
    editor.end(f"CLOSE after {answer}")
    check(journals(state_home) == [], f"the journal is still there after {answer}: {journals(state_home)}")

    editor = Editor(display, program, workdir, state_home)
    time.sleep(0.3)
    check(editor.warning() == "", f"a question at the start after {answer}: {editor.warning()!r}")
    editor.app.key("Escape")
    editor.end("CLOSE at once")


def crash_loop(display, program, workdir, state_homes, rounds, seed):
    rng = random.Random(seed)
    scenario = os.path.join(workdir, "scen.dat")
    lost = 0
    for round_number in range(rounds):
        state_home = state_homes[round_number % len(state_homes)]
        editor = Editor(display, program, workdir, state_home)
        model = Model(cells_of(read(scenario)))
        states = [(time.monotonic(), list(model.cells))]
        for _ in range(rng.randint(1, 30)):
            send(editor, model, random_action(rng, model))
            states.append((time.monotonic(), list(model.cells)))
            if rng.random() < 0.1:
                time.sleep(rng.uniform(0, 1.2))
        time.sleep(rng.uniform(0, 1.5))
        killed_at = time.monotonic()
        editor.app.kill()
        # The state after every action sent a second or more before the kill
        # must be there; later ones may be.
        oldest = max(i for i, (sent, _) in enumerate(states) if sent <= killed_at - 1.0 or i == 0)
        candidates = [cells for _, cells in states[oldest:]]

        editor = Editor(display, program, workdir, state_home)
        time.sleep(0.2)
        if editor.warning() == QUESTION:
            editor.app.key("y")
            editor.app.wait_until(lambda: editor.warning() == "", what="the question to go")
        editor.app.key("s")
        editor.wait_title(TITLE)
        time.sleep(0.1)
        editor.app.key("Escape")
        editor.end(f"round {round_number}: CLOSE after SAVE")
        saved = cells_of(read(scenario))
        if saved not in candidates:
            lost += 1
            older = [i for i, (_, cells) in enumerate(states) if cells == saved]
            print(f"round {round_number} (seed {seed}): the file holds state {older} of {len(states) - 1}, "
                  f"not one of {oldest}..{len(states) - 1}", flush=True)
        check(journals(state_home) == [], f"round {round_number}: a journal left: {journals(state_home)}")
    check(lost == 0, f"{lost} of {rounds} rounds lost an edit older than a second")


def main():
    program = os.path.abspath(sys.argv[1])
    rounds = int(os.environ.get("FIELDPLAN_CRASH_ROUNDS", "8"))
    seed = int(os.environ.get("FIELDPLAN_CRASH_SEED", str(int(time.time()))))
    with tempfile.TemporaryDirectory() as workdir, Display() as display, \
            tempfile.TemporaryDirectory(dir="/dev/shm" if os.path.isdir("/dev/shm") else None) as on_tmpfs, \
            tempfile.TemporaryDirectory(dir=os.path.dirname(program)) as on_disk:
        for answer in ("y", "n"):
            first_part(display, program, workdir, on_disk, answer)
        crash_loop(display, program, workdir, [on_tmpfs, on_disk], rounds, seed)
    print("editor journal test passed")
    return 0


if __name__ == "__main__":
    run_test(main)
