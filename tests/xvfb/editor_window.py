"""fieldplan's window as the editor's window tests drive it: started on
scen.dat in a folder, its title, and the panel's warning line."""

from harness import shown_rgb
from screen_text import read_text

WARNING_COLOUR = shown_rgb(46, 13, 1)  # the editor's colour 16
PANEL_TEXT = shown_rgb(24, 32, 63)
BOX_LABEL = shown_rgb(0, 0, 0)  # the label beside a type chooser box
CHOOSER_ROWS = [19, 18, 19, 19, 19, 12]  # boxes in a column of each plane's chooser


def cell_point(x, y):
    """The middle of map cell (x, y)."""
    return 7 * x + 3, 7 * y + 3


def box_corner(plane, box):
    """The top left corner of box `box` of the plane's type chooser."""
    column, row = divmod(box, CHOOSER_ROWS[plane])
    return 20 + 110 * column, 20 + 20 * row


def box_point(plane, box):
    """A point inside box `box` of the plane's type chooser."""
    x, y = box_corner(plane, box)
    return x + 5, y + 5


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

    def cell(self):
        """The panel's "Cell:" number, or None while it shows none."""
        text = read_text(self.app.screenshot(), 560, 130, 4, PANEL_TEXT)
        return int(text) if text.isdigit() else None

    def brush_line(self):
        return read_text(self.app.screenshot(), 480, 420, 19, PANEL_TEXT)

    def box_label(self, plane, box):
        """The label the type chooser shows beside a box (nothing while it is closed)."""
        x, y = box_corner(plane, box)
        return read_text(self.app.screenshot(), x + 15, y - 1, 11, BOX_LABEL)

    def wait_warning(self, text):
        self.app.wait_until(lambda: self.warning() == text, what=f"the warning {text!r}")
