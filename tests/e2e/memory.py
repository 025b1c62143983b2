#!/usr/bin/python3
"""The translation memory in a real X server, with real input events.

Two packs written by this test: an older one, of an older firmware's layout, and the
new one, which has two strings inserted at the start, two of the older ones removed and
one reworded. The older pack is the memory, named in [Memory] of SETTINGS.ini before the
start, and English the reference. Ctrl+Space on the reworded row lists its fuzzy match,
which Enter applies; on a row whose slot is too small for its match the list shows it
muted, Enter is refused and the list stays until Escape (suggestions.png beside the
test shows it). "Fill from memory..." in the
grid's context menu fills the untranslated texts that have an exact match and fit their
slot, and leaves the one that would not fit and the one translated otherwise. SAVE
writes it all, read back with the test's own reader and compared row by row.

Usage: memory.py KORVEX_EXECUTABLE SAMPLE_PACK_DIRECTORY ARTEFACT_DIRECTORY
"""

import os
import struct
import sys
import time
import zlib

from road import BUTTONS, ITEM_COLUMN_X, X, Road, read_pack, row_centre, wait_until, write_png

FILL_QUESTION = "Fill from memory"

# Slot lengths, English and German, in the older firmware's order.
OLD = [
    (12, "Delete", "Löschen"),
    (12, "Removed one", "Entfernt"),
    (12, "Cancel", "Abbrechen"),
    (24, "Save changes", "Änderungen speichern"),
    (10, "Back", "Zurück"),
    (10, "Exit", "Beenden"),
    (16, "Messages", "Nachrichten"),
    (16, "Call history", "Anrufliste"),
    (16, "Settings", "Einstellungen"),
    (20, "Send message", "Nachricht senden"),
]

# The new firmware's: slot, English, the German as it comes, and as it is saved.
NEW = [
    (16, "Welcome", "", ""),                      # new: nothing to suggest
    (16, "Battery low", "", ""),                  # new
    (12, "Delete", "Delete", "Löschen"),          # the same as its reference: untranslated, filled
    (12, "Cancel", "", "Abbrechen"),              # filled
    (24, "Save changes", "", "Änderungen speichern"),
    (4, "Back", "", ""),                          # "Zurück" would not fit the slot of 4
    (16, "Messages", "Nachrichten", "Nachrichten"),
    (16, "Call history", "", "Anrufliste"),
    (16, "Settings", "Optionen", "Optionen"),     # translated otherwise: the fill leaves it
    (20, "Send a message", "", "Nachricht senden"),  # reworded: only a fuzzy match, by Ctrl+Space
]
REWORDED_ROW = 10
TOO_SMALL_ROW = 6


def write_pack(directory, slots, languages):
    """HeaderInfo.bin for `slots` and a language file for each of `languages` (file
    name: texts), as the phone has them."""
    os.makedirs(directory)
    offsets, end = [], 0
    for slot in slots:
        end += 2 * slot
        offsets.append(end)
    index = b"\x11" * 24 + struct.pack("<i", 4 * len(slots)) + b"\x22" * 8 + struct.pack("<%di" % len(slots), *offsets)
    with open(os.path.join(directory, "HeaderInfo.bin"), "wb") as f:
        f.write(index)
    for name, texts in languages.items():
        content = b"".join(text.encode("utf-16-le").ljust(2 * slot, b"\0") for slot, text in zip(slots, texts))
        with open(os.path.join(directory, name), "wb") as f:
            f.write(zlib.compress(b"PDKMLFS v1.0" + b"\0" * 20 + content + b"ENDOFFILE\0"))


class Memory(Road):
    def screenshot(self, name):
        """The screen where the main window is, with the popups over it: they are windows
        of their own, which the main window's image leaves black."""
        root = self.x.screen().root
        geometry = self.window.get_geometry()
        origin = self.window.translate_coords(root, 0, 0)
        image = root.get_image(-origin.x, -origin.y, geometry.width, geometry.height, X.ZPixmap, 0xFFFFFFFF)
        os.makedirs(self.artefacts, exist_ok=True)
        write_png(os.path.join(self.artefacts, name), geometry.width, geometry.height, image.data)

    def suggestions(self, row):
        """Ctrl+Space in the text of `row`: the list of suggestions, a popup of its own."""
        self.edit_row(row)
        self.key("ctrl+space")
        self.wait_for_menus(1)

    def run(self):
        old = os.path.join(self.work, "old")
        new = os.path.join(self.work, "new")
        write_pack(old, [slot for slot, _, _ in OLD],
                   {"en.gz": [english for _, english, _ in OLD], "de.gz": [german for _, _, german in OLD]})
        write_pack(new, [slot for slot, _, _, _ in NEW],
                   {"en.gz": [english for _, english, _, _ in NEW], "de.gz": [german for _, _, german, _ in NEW]})
        with open(os.path.join(self.program, "SETTINGS.ini"), "w", encoding="utf-8") as f:
            f.write("[Editor]\nReference_language=en.gz\n[Memory]\nSource_1=%s\n" % old)

        self.start()
        self.wait_for_title("KORVEX v1.0")
        self.wait_for_interface_texts()
        self.click(BUTTONS["btn1"])
        self.wait_for_window("Select directory with languages...")
        self.type(new)
        self.key("Return")
        wait_until(lambda: os.path.isdir(os.path.join(new, "SAVED_LANGUAGES")), "the save folder")
        self.click(BUTTONS["cbb1"])
        self.key("ctrl+a")
        self.type("de.gz")
        self.click(BUTTONS["btn2"])
        self.wait_for_title("de.gz")

        # The reworded text has only a fuzzy match, the first and only line: Enter applies it.
        self.suggestions(REWORDED_ROW)
        self.key("Return")
        self.wait_for_menus(0)
        self.wait_for_title("* de.gz")

        # "Zurück" is listed but would not fit: Enter is refused and the list stays.
        self.suggestions(TOO_SMALL_ROW)
        self.key("Return")
        time.sleep(0.5)
        assert self.menus_shown() == 1, "the list closed on a suggestion that would not fit"
        self.screenshot("suggestions.png")
        self.key("Escape")
        self.wait_for_menus(0)

        # Translation memory, then Fill from memory..., and Yes to its question.
        self.click((ITEM_COLUMN_X, row_centre(2)), button=3)
        self.wait_for_menus(1)
        self.key("m")
        self.wait_for_menus(2)
        self.key("f")
        self.wait_for_window(FILL_QUESTION)
        self.key("y")
        wait_until(lambda: not self.windows_named(FILL_QUESTION), "the question answered")

        self.click(BUTTONS["btn3"])
        self.wait_for_title("***SAVED***")
        saved = read_pack(new, os.path.join(new, "SAVED_LANGUAGES", "de.gz"))
        expected = [german for _, _, _, german in NEW]
        for row, (got, want) in enumerate(zip(saved, expected), start=1):
            assert got == want, "row %d: %r, expected %r" % (row, got, want)
        assert len(saved) == len(expected)
        assert read_pack(old, os.path.join(old, "de.gz")) == [german for _, _, german in OLD], "the memory changed"
        self.editor.kill()
        self.editor.wait()


def main():
    memory = Memory(*sys.argv[1:4])
    try:
        memory.run()
    finally:
        memory.stop()
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
