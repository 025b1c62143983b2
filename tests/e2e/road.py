#!/usr/bin/python3
"""The whole road of a translator, in a real X server, with real input events.

Starts Xvfb and the built korvex in a temporary directory, chooses a copy of the
sample pack in the real folder dialog, picks and opens the Russian language, types
into the grid (also past a slot, which must be refused), inserts line breaks, searches
and steps to a hit, saves twice (answering the overwrite question), types into two
rows, undoes both and redoes one and saves again, chooses English as the reference
language in the grid's context menu, steps past rows that only fill their slots to a
problem with F8, mends it and saves again, types past a slot with the soft limit and
lets SAVE cut it, edits once more and closes, answering the unsaved-changes question.
The window's title shows the work on the way. Then it
reads the saved file with a reader of its own and compares every text. Screenshots of
the main window are kept beside the test: road.png with the language open,
reference.png with the reference shown beside it.

Usage: road.py KORVEX_EXECUTABLE SAMPLE_PACK_DIRECTORY ARTEFACT_DIRECTORY
"""

import os
import resource
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

from Xlib import X, Xatom, display, protocol

CAPTION = "KORVEX v1.0 - mobile language pack editor"
# How long a state may take to come: far more than it ever needs, since every wait
# polls for what it waits for and ends as soon as it is there; a machine busy with
# other builds has made a start and a dialog take over 20 s.
TIMEOUT = 60.0
POLL = 0.02

# Positions in the main window's client area, from its layout.
GRID = (17, 145)  # top left of the grid's cells, inside its frame
# In the text's own half of the text column, which a reference would share.
TEXT_COLUMN_X = GRID[0] + 65 + 65 + 599 // 2 + 60
ITEM_COLUMN_X = GRID[0] + 30
BUTTONS = {
    "btn1": (8 + 464 + 76, 8 + 16 + 10),    # select directory
    "cbb1": (8 + 112 + 150, 8 + 48 + 10),   # language box, its text
    "btn2": (8 + 464 + 36, 8 + 48 + 10),    # OPEN
    "btn3": (8 + 544 + 36, 8 + 48 + 10),    # SAVE
    "btn4": (8 + 8 + 112, 96 + 16 + 12),    # line break
    "tntdt1": (8 + 240 + 8 + 100, 96 + 8 + 14 + 10),  # search box
    "btn6": (8 + 240 + 280 + 24, 96 + 8 + 14 + 10),   # next hit
}


def row_centre(row):
    """Row 0 and rows from 2 on are 20 pixels high, the first string's row 18."""
    if row == 1:
        return GRID[1] + 20 + 9
    return GRID[1] + 20 + 18 + (row - 2) * 20 + 10


def wait_until(condition, what):
    """Polls `condition` until it gives something true, and returns that. `what` names
    the state waited for; it may be a function, asked only when the state never came."""
    deadline = time.monotonic() + TIMEOUT
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise AssertionError("%s: not within %d s" % (what() if callable(what) else what, TIMEOUT))
        time.sleep(POLL)


def dark(pixel):
    return max(pixel) < 100


def selection_blue(pixel):
    red, green, blue = pixel
    return blue > 150 and red < 100


def overrun_red(pixel):
    red, green, blue = pixel
    return red > 120 and green < 70 and blue < 70


def hit_green(pixel):
    red, green, blue = pixel
    return green > 80 and red < 60 and blue < 60


def read_pack(directory, language):
    """The texts of a language file, read with this test's own reader."""
    with open(os.path.join(directory, "HeaderInfo.bin"), "rb") as f:
        index = f.read()
    count = struct.unpack_from("<i", index, 24)[0] // 4
    offsets = struct.unpack_from("<%di" % count, index, 36)
    with open(language, "rb") as f:
        content = zlib.decompress(f.read())
    assert content[:12] == b"PDKMLFS v1.0" and content[12:32] == b"\0" * 20, "bad header"
    texts, position, previous = [], 32, 0
    for offset in offsets:
        length = (offset - previous) // 2
        previous = offset
        units = content[position:position + 2 * length]
        position += 2 * length
        text = units.decode("utf-16-le")
        texts.append(text.rstrip("\0"))
    assert content[position:] == b"ENDOFFILE\0", "bad trailer"
    return texts


def write_png(path, width, height, bgrx):
    rows = b"".join(b"\0" + bytes(
        c for i in range(width) for c in (bgrx[4 * (y * width + i) + 2], bgrx[4 * (y * width + i) + 1],
                                          bgrx[4 * (y * width + i)]))
        for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows, 6)) + chunk(b"IEND", b""))


class Road:
    def __init__(self, executable, sample, artefacts):
        self.work = tempfile.mkdtemp(prefix="korvex-road-")
        self.artefacts = artefacts
        self.program = os.path.join(self.work, "program")
        self.pack = os.path.join(self.work, "pack")
        os.makedirs(self.program)
        shutil.copy(executable, self.program)
        shutil.copytree(sample, self.pack)
        self.environment = dict(os.environ, HOME=self.work, XDG_RUNTIME_DIR=self.work,
                                XDG_CONFIG_HOME=os.path.join(self.work, "config"),
                                XDG_CACHE_HOME=os.path.join(self.work, "cache"))
        self.environment.pop("QT_QPA_PLATFORM", None)
        self.server = None
        self.editor = None

    def start(self, file_size_limit=None):
        self.start_server()
        self.start_editor(file_size_limit)

    def start_server(self):
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as f:
            number = f.readline().strip()
        self.environment["DISPLAY"] = ":" + number
        self.x = display.Display(":" + number)

    def start_editor(self, file_size_limit=None):
        """Starts korvex; with a file size limit every file it writes stops there, as on
        a full disk."""
        def limit_files():
            if file_size_limit is not None:
                resource.setrlimit(resource.RLIMIT_FSIZE, (file_size_limit, resource.RLIM_INFINITY))

        self.editor = subprocess.Popen([os.path.join(self.program, "korvex")], cwd=self.program,
                                       env=self.environment, preexec_fn=limit_files)
        self.window = self.wait_for_window(CAPTION)

    def stop(self):
        if self.editor and self.editor.poll() is None:
            self.editor.kill()
            self.editor.wait()
        if self.server:
            self.server.terminate()
            self.server.wait()
        shutil.rmtree(self.work, ignore_errors=True)

    def xdotool(self, *arguments):
        subprocess.run(["xdotool"] + list(arguments), env=self.environment, check=True, timeout=TIMEOUT)

    def windows_named(self, name):
        found = []
        pending = [self.x.screen().root]
        while pending:
            window = pending.pop()
            try:
                if window.get_wm_name() == name and window.get_attributes().map_state == X.IsViewable:
                    found.append(window)
                pending.extend(window.query_tree().children)
            except Exception:
                pass
        return found

    def wait_for_window(self, name):
        """The window once it is shown and has the keyboard: keys typed before would go
        to the window behind it."""
        window = wait_until(lambda: next(iter(self.windows_named(name)), None), "a window named %r" % name)
        self.wait_for_focus(window)
        return window

    def focused(self, window):
        """Whether keys go to `window`. With no window manager the main window never
        takes the focus: keys go to the window under the pointer, as they do when the
        focus has gone back to the root window from a closed dialog."""
        focus = self.x.get_input_focus().focus
        focus = getattr(focus, "id", focus)
        main = (self.window_title(window) or "").endswith(CAPTION)
        return focus == window.id or (main and focus in (X.PointerRoot, self.x.screen().root.id))

    def window_title(self, window):
        """The title window lists show: the main window's holds the application title
        before the caption while a language is open, beyond Latin-1."""
        value = window.get_full_property(self.x.intern_atom("_NET_WM_NAME"), self.x.intern_atom("UTF8_STRING"))
        return value.value.decode("utf-8") if value else window.get_wm_name()

    def wait_for_window_title(self, state):
        """The main window's title: the application title `state`, a dash and the caption."""
        title = state + " \u2014 " + CAPTION
        shown = [None]

        def title_shown():
            shown[0] = self.window_title(self.window)
            return shown[0] == title

        wait_until(title_shown, lambda: "window title %r, not %r" % (shown[0], title))

    def wait_for_focus(self, window):
        wait_until(lambda: self.focused(window), "the keyboard in window %s" % window.get_wm_name())

    def menus_shown(self):
        """The context menu and its submenus that are open: the windows that the window
        manager is not asked about, less tooltips."""
        kind = self.x.intern_atom("_NET_WM_WINDOW_TYPE")
        tooltip = self.x.intern_atom("_NET_WM_WINDOW_TYPE_TOOLTIP")
        shown = 0
        for window in self.x.screen().root.query_tree().children:
            try:
                attributes = window.get_attributes()
                kinds = window.get_full_property(kind, Xatom.ATOM)
                if (attributes.override_redirect and attributes.map_state == X.IsViewable
                        and not (kinds and tooltip in kinds.value)):
                    shown += 1
            except Exception:
                pass
        return shown

    def wait_for_menus(self, count):
        wait_until(lambda: self.menus_shown() == count, "%d menus open" % count)

    def pixels(self, area):
        """The main window's pixels in `area` (x, y, width, height), as (red, green, blue)."""
        x, y, width, height = area
        data = self.window.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF).data
        return [[(data[4 * (row * width + column) + 2], data[4 * (row * width + column) + 1],
                  data[4 * (row * width + column)]) for column in range(width)] for row in range(height)]

    def wait_for_pixel(self, area, colour, what):
        wait_until(lambda: any(colour(pixel) for row in self.pixels(area) for pixel in row), what)

    def wait_for_interface_texts(self):
        """The buttons say "---" until the interface texts arrive, about 200 ms after the
        start; the caption of the directory button spans far more of it."""
        x, y = BUTTONS["btn1"]
        button = (x - 70, y - 8, 140, 16)

        def caption_width():
            rows = self.pixels(button)
            inked = [column for column in range(button[2]) if any(dark(row[column]) for row in rows)]
            return inked and inked[-1] - inked[0] > 40

        wait_until(caption_width, "the interface texts")

    def wait_for_title(self, title):
        """The application title, which the main window carries as its icon name."""
        atom = self.x.intern_atom("_NET_WM_ICON_NAME")
        utf8 = self.x.intern_atom("UTF8_STRING")
        shown = [None]

        def title_shown():
            value = self.window.get_full_property(atom, utf8)
            shown[0] = value.value.decode("utf-8") if value else None
            return shown[0] == title

        wait_until(title_shown, lambda: "application title %r, not %r" % (shown[0], title))

    def click(self, point, button=1):
        """A click into the main window, once it has the keyboard back from a dialog: the
        keys that follow go to the control clicked."""
        self.wait_for_focus(self.window)
        root = self.x.screen().root
        origin = self.window.translate_coords(root, 0, 0)
        x, y = point[0] - origin.x, point[1] - origin.y
        pointer = root.query_pointer()
        # A synchronous move waits for the pointer to move, which it does not when it is
        # there already: xdotool gives up on that only after some 15 seconds.
        move = ["mousemove", "--sync", str(x), str(y)] if (pointer.root_x, pointer.root_y) != (x, y) else []
        self.xdotool(*move, "click", str(button))

    def setting(self, key):
        with open(os.path.join(self.program, "SETTINGS.ini"), encoding="utf-8") as f:
            for line in f:
                if line.startswith(key + "="):
                    return line.strip()[len(key) + 1:]
        return None

    def type(self, text):
        self.xdotool("type", "--delay", "40", text)

    def key(self, *keys):
        self.xdotool("key", "--delay", "40", *keys)

    def edit_row(self, row, text=None, keys=()):
        self.click((TEXT_COLUMN_X, row_centre(row)))
        self.key("End")
        if text:
            self.type(text)
        if keys:
            self.key(*keys)

    def request_close(self):
        """What the title bar's close button sends."""
        protocols = self.x.intern_atom("WM_PROTOCOLS")
        delete = self.x.intern_atom("WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(window=self.window, client_type=protocols,
                                             data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        self.window.send_event(event, event_mask=X.NoEventMask)
        self.x.flush()

    def screenshot(self, name):
        geometry = self.window.get_geometry()
        image = self.window.get_image(0, 0, geometry.width, geometry.height, X.ZPixmap, 0xFFFFFFFF)
        os.makedirs(self.artefacts, exist_ok=True)
        write_png(os.path.join(self.artefacts, name), geometry.width, geometry.height, image.data)

    def run(self):
        self.start()
        geometry = self.window.get_geometry()
        assert (geometry.width, geometry.height) == (786, 641), "client area %dx%d" % (geometry.width,
                                                                                       geometry.height)
        self.wait_for_title("KORVEX v1.0")
        self.wait_for_interface_texts()
        assert self.window_title(self.window) == CAPTION, "window title %r before a language is open" % (
            self.window_title(self.window))

        self.click(BUTTONS["btn1"])
        self.wait_for_window("Select directory with languages...")
        self.type(self.pack)
        self.key("Return")
        wait_until(lambda: os.path.isdir(os.path.join(self.pack, "SAVED_LANGUAGES")), "the save folder")

        self.click(BUTTONS["cbb1"])
        self.key("ctrl+a")
        self.type("ru.gz")
        self.click(BUTTONS["btn2"])
        self.wait_for_title("ru.gz")
        self.wait_for_window_title("ru.gz")
        original = read_pack(self.pack, os.path.join(self.pack, "ru.gz"))
        expected = list(original)

        # "Нет" fills its slot of 3: the character is refused.
        self.edit_row(13, "x")
        # "Да" in a slot of 9: seven more fit, the last two are refused.
        self.edit_row(12, "!!!!!!!!!")
        expected[11] = "Да!!!!!!!"
        self.wait_for_title("* ru.gz")
        self.wait_for_window_title("* ru.gz")
        # A line break at the end of "Назад".
        self.edit_row(14)
        self.click(BUTTONS["btn4"])
        expected[13] = "Назад\n"

        # "PIN" is found in rows 19, 20 and more; Next steps to row 20, which the
        # line-break button then acts on.
        self.click(BUTTONS["tntdt1"])
        self.type("PIN")
        self.click(BUTTONS["btn6"])
        self.wait_for_pixel((ITEM_COLUMN_X - 10, row_centre(20) - 5, 20, 10), hit_green, "row 20 marked as the hit")
        self.screenshot("road.png")
        self.click(BUTTONS["btn4"])
        expected[19] += "\n"

        saved = os.path.join(self.pack, "SAVED_LANGUAGES", "ru.gz")
        self.click(BUTTONS["btn3"])
        self.wait_for_title("***SAVED***")
        self.wait_for_window_title("***SAVED***")
        assert read_pack(self.pack, saved) == expected, "first save"

        # A click past the end of a text puts the caret there: the key goes after the
        # text instead of replacing it.
        self.click((TEXT_COLUMN_X, row_centre(3)))
        self.type("+")
        expected[2] += "+"
        self.click(BUTTONS["btn3"])
        self.wait_for_window("Overwrite?")
        self.key("y")
        self.wait_for_title("***SAVED***")
        assert read_pack(self.pack, saved) == expected, "second save"

        # Two rows typed into, both taken back with Ctrl+Z, the first brought back with Ctrl+Y.
        self.edit_row(8, "1")
        self.edit_row(10, "2")
        self.key("ctrl+z", "ctrl+z")
        self.wait_for_title("***SAVED***")
        self.key("ctrl+y")
        self.wait_for_title("* ru.gz")
        expected[7] += "1"
        self.click(BUTTONS["btn3"])
        self.wait_for_window("Overwrite?")
        self.key("y")
        self.wait_for_title("***SAVED***")
        assert read_pack(self.pack, saved) == expected, "save after undo and redo"

        # English beside the texts, from the grid's context menu: Reference language,
        # then past "None" and el.gz to en.gz (the open ru.gz is not offered).
        self.click((ITEM_COLUMN_X, row_centre(2)), button=3)
        self.wait_for_menus(1)
        self.key("e")
        self.wait_for_menus(2)
        self.key("Down", "Down", "Return")
        wait_until(lambda: self.setting("Reference_language") == "en.gz", "en.gz chosen as the reference")
        # From row 11, F8 steps past rows 12 and 13, which only fill their slots, to the
        # next row with a problem, row 14, whose line break the English "Back" lacks, and
        # selects its text. Mend it there and save.
        self.edit_row(11)
        self.key("F8")
        self.wait_for_pixel((TEXT_COLUMN_X - 60, row_centre(14) - 5, 30, 10), selection_blue,
                            "the text of row 14 selected")
        self.screenshot("reference.png")
        self.key("End", "BackSpace")
        expected[13] = "Назад"
        self.click(BUTTONS["btn3"])
        self.wait_for_window("Overwrite?")
        self.key("y")
        self.wait_for_title("***SAVED***")
        assert read_pack(self.pack, saved) == expected, "save after the problem was mended"

        # Room to rephrase: with the soft limit a text goes past its slot, the room left
        # shows the overrun in red, and SAVE cuts it only when told to.
        self.click((ITEM_COLUMN_X, row_centre(13)), button=3)
        self.wait_for_menus(1)
        self.key("f")
        self.wait_for_menus(0)
        wait_until(lambda: self.setting("Typing_limit") == "soft", "the soft limit chosen")
        self.edit_row(13, "xy")
        self.wait_for_pixel((GRID[0] + 65 + 65 + 599 - 40, row_centre(13) - 6, 36, 12), overrun_red,
                            "the overrun of row 13 in red")
        self.wait_for_title("* ru.gz")
        self.click(BUTTONS["btn3"])
        self.wait_for_window("Longer than the slot")
        self.key("c")
        self.wait_for_window("Overwrite?")
        self.key("y")
        self.wait_for_title("***SAVED***")
        assert read_pack(self.pack, saved) == expected, "save that cut the text past its slot"

        self.edit_row(5, "#")
        expected[4] += "#"
        self.request_close()
        self.wait_for_window("File not saved!")
        self.key("y")
        self.wait_for_window("Overwrite?")
        self.key("y")
        self.editor.wait(timeout=TIMEOUT)

        texts = read_pack(self.pack, saved)
        for row, (got, want) in enumerate(zip(texts, expected), start=1):
            assert got == want, "row %d: %r, expected %r" % (row, got, want)
        assert len(texts) == len(expected)
        assert read_pack(self.pack, os.path.join(self.pack, "ru.gz")) == original, "original changed"
        assert os.path.isfile(os.path.join(self.program, "SETTINGS.ini")), "settings not written on closing"


def main():
    road = Road(*sys.argv[1:4])
    try:
        road.run()
    finally:
        road.stop()
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
