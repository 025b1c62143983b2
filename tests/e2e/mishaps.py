#!/usr/bin/python3
"""What goes wrong on a user's machine, in a real X server, with real input events.

Session one runs korvex with a file size limit, so that a save fails as on a full disk:
the older save must stay byte for byte and the work stay unsaved, in the window that
stays open; once the limit is lifted, as when room is freed, SAVE writes the work.
Session two types three texts and is killed with SIGKILL a second later: the next start
offers the texts back, and SAVE writes them. Session three chooses a pack whose index
is a FIFO (the window must not freeze), a pack on read-only media (it opens and only
SAVE fails), then a writable pack whose save folder holds a link to the pack's
original: typing a character of two code units into a slot with one unit left is
refused, a long paste is cut to the slot, and SAVE replaces the link, not the original.
Last, OPEN of a language file that is a FIFO reports it at once.

Usage: mishaps.py KORVEX_EXECUTABLE SAMPLE_PACK_DIRECTORY ARTEFACT_DIRECTORY
"""

import os
import resource
import shutil
import signal
import subprocess
import sys
import time

from Xlib import X

from road import BUTTONS, TIMEOUT, Road, read_pack, wait_until

OLDER_SAVE = b"an older save of ru.gz"


class Mishaps(Road):
    def __init__(self, *arguments):
        super().__init__(*arguments)
        self.mounted = None
        self.clipboard = None

    def copy_pack(self, name):
        path = os.path.join(self.work, name)
        shutil.copytree(os.path.join(self.work, "pack"), path)
        return path

    def stop(self):
        if self.clipboard and self.clipboard.poll() is None:
            self.clipboard.kill()
        if self.mounted:
            subprocess.run(["umount", self.mounted], check=False)
        super().stop()

    def wait_gone(self, name):
        wait_until(lambda: not self.windows_named(name), "window %r gone" % name)

    def answer(self, name, key):
        self.wait_for_window(name)
        self.key(key)
        self.wait_gone(name)

    def choose(self, pack):
        self.click(BUTTONS["btn1"])
        self.wait_for_window("Select directory with languages...")
        self.type(pack)
        self.key("Return")
        self.wait_gone("Select directory with languages...")

    def open_language(self, name):
        self.click(BUTTONS["cbb1"])
        self.key("ctrl+a")
        self.type(name)
        self.click(BUTTONS["btn2"])

    def read_only_pack(self):
        """A pack on media that cannot be written: bound read-only where this test may
        mount, else a folder without write permission."""
        source = self.copy_pack("source")
        pack = os.path.join(self.work, "read-only")
        os.makedirs(pack)
        if os.geteuid() == 0 and subprocess.run(["mount", "--bind", source, pack]).returncode == 0:
            self.mounted = pack
            subprocess.run(["mount", "-o", "remount,bind,ro", pack], check=True)
        else:
            os.rmdir(pack)
            os.rename(source, pack)
            os.chmod(pack, 0o555)
        return pack

    def set_clipboard(self, text):
        self.clipboard = subprocess.Popen(["xclip", "-selection", "clipboard", "-quiet"], stdin=subprocess.PIPE,
                                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                          env=self.environment)
        self.clipboard.stdin.write(text.encode("utf-8"))
        self.clipboard.stdin.close()
        selection = self.x.intern_atom("CLIPBOARD")

        def owned():
            owner = self.x.get_selection_owner(selection)
            return getattr(owner, "id", owner) != X.NONE

        wait_until(owned, "xclip holding the clipboard")

    def full_disk(self, pack):
        saved = os.path.join(pack, "SAVED_LANGUAGES", "ru.gz")
        os.makedirs(os.path.dirname(saved))
        with open(saved, "wb") as f:
            f.write(OLDER_SAVE)
        self.start_editor(file_size_limit=1024)
        self.wait_for_title("KORVEX v1.0")
        self.wait_for_interface_texts()
        self.choose(pack)
        self.open_language("ru.gz")
        # The older save is offered; the pack's original is opened.
        self.answer("Open the saved version", "n")
        self.wait_for_title("ru.gz")
        self.edit_row(3, "+")
        self.wait_for_title("* ru.gz")
        self.click(BUTTONS["btn3"])
        self.answer("Overwrite?", "y")
        # The error, and the work stays as it was.
        self.answer("* ru.gz", "Return")
        self.wait_for_title("* ru.gz")
        with open(saved, "rb") as f:
            assert f.read() == OLDER_SAVE, "the older save was replaced"
        assert sorted(os.listdir(os.path.dirname(saved))) == ["ru.gz"], "a temporary file was left"
        # Room is freed: the same work is saved, nothing of it lost.
        resource.prlimit(self.editor.pid, resource.RLIMIT_FSIZE, (resource.RLIM_INFINITY, resource.RLIM_INFINITY))
        self.click(BUTTONS["btn3"])
        self.answer("Overwrite?", "y")
        self.wait_for_title("***SAVED***")
        expected = read_pack(pack, os.path.join(pack, "ru.gz"))
        expected[2] += "+"
        assert read_pack(pack, saved) == expected, "the save after room was freed"
        self.editor.kill()
        self.editor.wait()

    def killed(self, pack):
        """Three texts typed, a second for the journal to reach the disk, SIGKILL: the next
        start offers them back, and SAVE writes them."""
        self.start_editor()
        self.wait_for_title("KORVEX v1.0")
        self.wait_for_interface_texts()
        self.choose(pack)
        self.open_language("ru.gz")
        self.wait_for_title("ru.gz")
        expected = read_pack(pack, os.path.join(pack, "ru.gz"))
        for row, text in ((3, "1"), (8, "2"), (10, "3")):
            self.edit_row(row, text)
            expected[row - 1] += text
        self.wait_for_title("* ru.gz")
        time.sleep(1.0)  # what the journal promises: every change on the disk within a second
        self.editor.send_signal(signal.SIGKILL)
        self.editor.wait()

        self.start_editor()
        self.wait_for_title("KORVEX v1.0")
        self.wait_for_interface_texts()
        self.choose(pack)
        self.open_language("ru.gz")
        self.answer("Recover unsaved work", "y")
        self.wait_for_title("* ru.gz")
        self.click(BUTTONS["btn3"])
        self.wait_for_title("***SAVED***")
        saved = os.path.join(pack, "SAVED_LANGUAGES", "ru.gz")
        assert read_pack(pack, saved) == expected, "the texts typed before the kill"
        self.editor.kill()
        self.editor.wait()

    def run(self):
        self.start_server()
        writable = self.copy_pack("writable")
        self.full_disk(self.copy_pack("full"))
        self.killed(self.copy_pack("killed"))

        self.start_editor()
        self.wait_for_title("KORVEX v1.0")
        self.wait_for_interface_texts()

        fifo_pack = os.path.join(self.work, "fifo-pack")
        os.makedirs(fifo_pack)
        os.mkfifo(os.path.join(fifo_pack, "HeaderInfo.bin"))
        self.choose(fifo_pack)
        self.answer("KORVEX v1.0", "Return")

        read_only = self.read_only_pack()
        self.choose(read_only)
        self.answer("KORVEX v1.0", "Return")
        self.open_language("ru.gz")
        self.wait_for_title("ru.gz")
        self.edit_row(3, "+")
        self.click(BUTTONS["btn3"])
        self.answer("* ru.gz", "Return")
        assert not os.path.exists(os.path.join(read_only, "SAVED_LANGUAGES")), "wrote on read-only media"

        saved = os.path.join(writable, "SAVED_LANGUAGES", "ru.gz")
        os.makedirs(os.path.dirname(saved))
        os.symlink(os.path.join("..", "ru.gz"), saved)
        os.mkfifo(os.path.join(writable, "fifo.gz"))
        self.choose(writable)
        self.answer("File not saved!", "n")
        self.open_language("ru.gz")
        self.wait_for_title("ru.gz")
        original = read_pack(writable, os.path.join(writable, "ru.gz"))
        expected = list(original)

        # "Настройки" has room: the emoji arrives and takes its two units.
        self.edit_row(3)
        self.type("\U0001F600")
        expected[2] += "\U0001F600"
        # "Будильник" in a slot of 11: "x" takes one unit, the emoji would need two.
        self.edit_row(7, "x")
        self.type("\U0001F600")
        expected[6] += "x"
        # "Без звука" in a slot of 11: the paste is cut to its last two units.
        self.set_clipboard("0123456789")
        self.edit_row(17, keys=("ctrl+v",))
        expected[16] += "01"

        self.click(BUTTONS["btn3"])
        self.answer("Overwrite?", "y")
        self.wait_for_title("***SAVED***")
        assert not os.path.islink(saved), "the link was written through"
        assert read_pack(writable, os.path.join(writable, "ru.gz")) == original, "the original changed"
        texts = read_pack(writable, saved)
        for row, (got, want) in enumerate(zip(texts, expected), start=1):
            assert got == want, "row %d: %r, expected %r" % (row, got, want)

        self.open_language("fifo.gz")
        self.answer("***SAVED***", "Return")
        self.editor.wait(timeout=TIMEOUT)


def main():
    mishaps = Mishaps(*sys.argv[1:4])
    try:
        mishaps.run()
    finally:
        mishaps.stop()
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
