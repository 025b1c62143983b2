#!/usr/bin/python3
"""SAVE of a big language in a real X server, with real input events: the window takes
keys while the file is written. A key typed into a text just after SAVE is clicked shows
in the application title before the saved file is there, and is not in it; a second SAVE
asks its question only once the first has written; a key typed during that one keeps
the work unsaved, so that closing asks, and the last save holds both keys.

Usage: saving.py KORVEX_EXECUTABLE SAMPLE_PACK_DIRECTORY ARTEFACT_DIRECTORY
"""

import os
import struct
import sys
import zlib

from road import BUTTONS, TEXT_COLUMN_X, TIMEOUT, Road, read_pack, row_centre, wait_until

STRINGS = 1_000_000
SLOT = 12  # code units
LETTERS = "абвгдежзиклмнопрстуфхцчшщэюя"


def write_big_pack(directory):
    """A language of a million texts in slots of 12, varied enough that compressing it
    takes the editor a while, written with this test's own writer."""
    os.makedirs(directory)
    offsets = struct.pack("<%di" % STRINGS, *range(2 * SLOT, 2 * SLOT * (STRINGS + 1), 2 * SLOT))
    with open(os.path.join(directory, "HeaderInfo.bin"), "wb") as f:
        f.write(bytes(24) + struct.pack("<i", 4 * STRINGS) + bytes(8) + offsets)
    slots = bytearray()
    state = 12345
    for item in range(STRINGS):
        state = (state * 1103515245 + 12345) % 2 ** 31
        text = "%d %s" % (item, LETTERS[state % 28] + LETTERS[(state >> 8) % 28])
        slots += text.encode("utf-16-le").ljust(2 * SLOT, b"\0")
    content = b"PDKMLFS v1.0" + bytes(20) + bytes(slots) + b"ENDOFFILE\0"
    with open(os.path.join(directory, "big.gz"), "wb") as f:
        f.write(zlib.compress(content, 1))


class Saving(Road):
    def save_then_type(self, row, text):
        """Clicks SAVE, then the text of `row`, and types `text` at its end, in one go, so
        that nothing of the test's own stands between the click and the keys."""
        self.wait_for_focus(self.window)
        origin = self.window.translate_coords(self.x.screen().root, 0, 0)
        steps = []
        for x, y in (BUTTONS["btn3"], (TEXT_COLUMN_X, row_centre(row))):
            steps += ["mousemove", "--sync", str(x - origin.x), str(y - origin.y), "click", "1"]
        self.xdotool(*steps, "key", "End", "type", text)

    def run(self):
        big = os.path.join(self.work, "big")
        write_big_pack(big)
        original = read_pack(big, os.path.join(big, "big.gz"))
        saved = os.path.join(big, "SAVED_LANGUAGES", "big.gz")

        self.start()
        self.wait_for_title("KORVEX v1.0")
        self.wait_for_interface_texts()
        self.click(BUTTONS["btn1"])
        self.wait_for_window("Select directory with languages...")
        self.type(big)
        self.key("Return")
        wait_until(lambda: os.path.isdir(os.path.dirname(saved)), "the save folder")
        self.click(BUTTONS["cbb1"])
        self.key("ctrl+a")
        self.type("big.gz")
        self.click(BUTTONS["btn2"])
        self.wait_for_title("big.gz")

        # Nothing is unsaved yet: the key typed during the save is what marks the work,
        # and it does so while the file is still being written.
        self.save_then_type(2, "a")
        self.wait_for_title("* big.gz")
        assert not os.path.exists(saved), "the key waited for the save"
        wait_until(lambda: os.path.exists(saved), "the first save")
        assert read_pack(big, saved) == original, "the first save holds a text typed after the click"

        # The second SAVE waits for the first before it asks; a key typed while it writes
        # keeps the work unsaved.
        self.click(BUTTONS["btn3"])
        self.wait_for_window("Overwrite?")
        self.key("y")
        self.edit_row(3, "b")
        wait_until(lambda: read_pack(big, saved)[1] == original[1] + "a", "the second save")
        self.request_close()
        self.wait_for_window("File not saved!")
        self.key("y")
        self.wait_for_window("Overwrite?")
        self.key("y")
        self.editor.wait(timeout=TIMEOUT)

        texts = read_pack(big, saved)
        expected = list(original)
        expected[1] += "a"
        expected[2] += "b"
        assert texts == expected, "the last save: rows 2 and 3 are %r and %r" % (texts[1], texts[2])


def main():
    saving = Saving(*sys.argv[1:4])
    try:
        saving.run()
    finally:
        saving.stop()
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
