"""fieldplan's window as the editor's window tests drive it: started on
scen.dat in a folder, its title, and the panel's warning line."""

from harness import shown_rgb
from screen_text import read_text

WARNING_COLOUR = shown_rgb(46, 13, 1)  # the editor's colour 16


class EditorWindow:
    def __init__(self, display, program, workdir, prefix=()):
        """Starts `prefix + [program, "scen.dat"]` and waits for its buttons."""
        self.display = display
        self.app = display.start([*prefix, program, "scen.dat"], cwd=workdir)
        try:
            self.window = self.app.wait_for_window()
        except AssertionError:
            print("fieldplan printed:", self.app.output_lines(), self.app.error_lines())
            raise
        self.app.wait_until(lambda: self.app.pixel(494, 174) != (0, 0, 0), what="the buttons")

    def title(self):
        return self.app.title()

    def wait_title(self, title):
        self.app.wait_title(title)

    def warning(self):
        return read_text(self.app.screenshot(), 480, 150, 19, WARNING_COLOUR)

    def wait_warning(self, text):
        self.app.wait_until(lambda: self.warning() == text, what=f"the warning {text!r}")
