#!/usr/bin/python3
"""Find and replace in a real X server, with real input events.

A pack of five texts, written by this test, where "Handy" becomes "Telefon": Ctrl+H
opens the dialog, Replace all changes every text but the one the longer word would not
fit; Ctrl+Z in the grid takes all of it back at once, and the work is unmodified again;
a second Replace all, with the fields as they were left, and SAVE write what the first
one did, read back with the test's own reader.

Usage: replace.py KORVEX_EXECUTABLE SAMPLE_PACK_DIRECTORY ARTEFACT_DIRECTORY
"""

import os
import struct
import sys
import zlib

from road import BUTTONS, Road, read_pack, wait_until

DIALOG = "Find and replace"
# Slot lengths and texts: "Telefon aus" would take 11 units of a slot of 9.
ROWS = [(10, "Handy"), (9, "Handy aus"), (16, "Neues Handy"), (8, "Ohne"), (8, "handy")]
REPLACED = ["Telefon", "Handy aus", "Neues Telefon", "Ohne", "Telefon"]


def write_pack(directory, rows, language):
    """HeaderInfo.bin and the language file `language` for `rows`, as the phone has them."""
    os.makedirs(directory)
    offsets, end = [], 0
    for slot, _ in rows:
        end += 2 * slot
        offsets.append(end)
    index = b"\x11" * 24 + struct.pack("<i", 4 * len(rows)) + b"\x22" * 8 + struct.pack("<%di" % len(rows), *offsets)
    with open(os.path.join(directory, "HeaderInfo.bin"), "wb") as f:
        f.write(index)
    slots = b"".join(text.encode("utf-16-le").ljust(2 * slot, b"\0") for slot, text in rows)
    with open(os.path.join(directory, language), "wb") as f:
        f.write(zlib.compress(b"PDKMLFS v1.0" + b"\0" * 20 + slots + b"ENDOFFILE\0"))


class Replace(Road):
    def wait_gone(self, name):
        wait_until(lambda: not self.windows_named(name), "window %r gone" % name)

    def open_dialog(self):
        # The keyboard in the grid's editor, where Ctrl+H was Backspace.
        self.edit_row(4)
        self.key("ctrl+h")
        self.wait_for_window(DIALOG)

    def close_dialog(self):
        self.key("Escape")
        self.wait_gone(DIALOG)

    def run(self):
        self.start()
        self.wait_for_title("KORVEX v1.0")
        self.wait_for_interface_texts()
        pack = os.path.join(self.work, "replace")
        write_pack(pack, ROWS, "de.gz")
        self.click(BUTTONS["btn1"])
        self.wait_for_window("Select directory with languages...")
        self.type(pack)
        self.key("Return")
        wait_until(lambda: os.path.isdir(os.path.join(pack, "SAVED_LANGUAGES")), "the save folder")
        self.click(BUTTONS["cbb1"])
        self.key("ctrl+a")
        self.type("de.gz")
        self.click(BUTTONS["btn2"])
        self.wait_for_title("de.gz")
        assert read_pack(pack, os.path.join(pack, "de.gz")) == [text for _, text in ROWS], "the pack written"

        # Find has the keyboard; Tab goes on to Replace with.
        self.open_dialog()
        self.type("Handy")
        self.key("Tab")
        self.type("Telefon")
        self.key("alt+a")
        self.wait_for_title("* de.gz")
        self.close_dialog()

        # Undo takes back every row of it: the work is as opened.
        self.edit_row(1)
        self.key("ctrl+z")
        self.wait_for_title("de.gz")

        # The fields keep what they held; Replace all again, then SAVE.
        self.open_dialog()
        self.key("alt+a")
        self.wait_for_title("* de.gz")
        self.close_dialog()
        self.click(BUTTONS["btn3"])
        self.wait_for_title("***SAVED***")
        saved = read_pack(pack, os.path.join(pack, "SAVED_LANGUAGES", "de.gz"))
        for row, (got, want) in enumerate(zip(saved, REPLACED), start=1):
            assert got == want, "row %d: %r, expected %r" % (row, got, want)
        assert len(saved) == len(REPLACED)
        assert read_pack(pack, os.path.join(pack, "de.gz")) == [text for _, text in ROWS], "the original changed"
        self.editor.kill()
        self.editor.wait()


def main():
    replace = Replace(*sys.argv[1:4])
    try:
        replace.run()
    finally:
        replace.stop()
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
