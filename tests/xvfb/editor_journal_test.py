"""fieldplan's recovery journal in a real window under Xvfb: edits survive
kill -9.

Usage: editor_journal_test.py PATH/TO/fieldplan

1. Edits, kill -9, a new start: RESTORE EDITS? y/n; y, SAVE: the file holds
   exactly those edits.
2. The same with n: the file is unchanged, the journal gone (after CLOSE),
   and the next start asks nothing.
3. A crash loop: rounds of random edits (KILL, t, EDIT, undo, redo, RELOAD,
   SAVE, moves, planes), kill -9 at a random moment, a new start, y, SAVE;
   each round's file is checked against a model of the edits: it must hold
   the state after some edit no older than one second before the kill. The
   journals alternate between a tmpfs and the disk. FIELDPLAN_CRASH_ROUNDS
   sets the number of rounds (8 by default, about 40 s; 50 for a long run).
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
from editor_window import EditorWindow  # noqa: E402

QUESTION = "RESTORE EDITS? y/n"
TITLE = "fieldplan - scen.dat"
PLANE = 8192
PLANES_AT = 6 + 8 * 6
OVERLAY = 1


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

    def _set(self, value):
        i = self.plane * 4096 + self.y * 64 + self.x
        before = self.cells[i]
        if before == value:
            return
        self.cells[i] = value
        self._step([(i, before, value)])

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
    model.act(action)


def random_action(rng, model):
    roll = rng.random()
    if roll < 0.25:
        return ("move", rng.choice(list(ARROWS.values())))
    if roll < 0.32:
        return ("tab",)
    if roll < 0.50:
        return ("t",)
    if roll < 0.62:
        return ("kill",)
    if roll < 0.68 and model.plane == OVERLAY:
        return ("edit", rng.randint(1, 9))
    if roll < 0.80:
        return ("undo",)
    if roll < 0.88:
        return ("redo",)
    if roll < 0.92:
        return ("reload",)
    if roll < 0.95:
        return ("save",)
    return ("move", (1, 1))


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
