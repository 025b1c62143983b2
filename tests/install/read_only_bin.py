#!/usr/bin/python3
"""The installed editor, run from a staged prefix whose bin/ it may not write, keeps its
settings in the user's configuration folder, which it makes when it first writes
them, and reads them back from there; it finds the interface languages installed in
share/korvex.

A first run closes at once: SETTINGS.ini must appear in $XDG_CONFIG_HOME/korvex and
not in bin/. A second run starts with German chosen in that file: its settings dialog
must carry the German caption, and closing must keep the choice there.

Root writes wherever it likes, so as root the editor runs as the unprivileged user
nobody. Usage: read_only_bin.py CMAKE BUILD_DIRECTORY
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

from Xlib import X, display, protocol

from staging import stage

CAPTION = "KORVEX v1.0 - mobile language pack editor"
GERMAN_SETTINGS_CAPTION = "Optionen"
SETTINGS_BUTTON = (696 + 37, 112 + 12)
# Where the directory button writes its caption: x, y, width, height.
DIRECTORY_CAPTION = (478, 26, 140, 16)
# Each wait polls for its state and ends once it is there; this is how long it may take.
TIMEOUT = 20.0
POLL = 0.02
NOBODY = 65534


def wait_until(condition, what):
    deadline = time.monotonic() + TIMEOUT
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise AssertionError("%s: not within %d s" % (what, TIMEOUT))
        time.sleep(POLL)


class InstalledEditor:
    def __init__(self):
        self.work = tempfile.mkdtemp(prefix="korvex-installed-")
        os.chmod(self.work, 0o755)
        self.bin = None
        self.as_nobody = os.geteuid() == 0
        home = os.path.join(self.work, "home")
        runtime = os.path.join(home, "runtime")
        os.makedirs(runtime, mode=0o700)
        if self.as_nobody:
            for folder in (home, runtime):
                os.chown(folder, NOBODY, NOBODY)
        self.config = os.path.join(home, "config")
        self.environment = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=self.config,
                                XDG_DATA_HOME=os.path.join(home, "data"),
                                XDG_CACHE_HOME=os.path.join(home, "cache"))
        self.environment.pop("QT_QPA_PLATFORM", None)
        self.server = None
        self.editor = None

    def install(self, cmake, build):
        self.bin = os.path.join(stage(cmake, build, os.path.join(self.work, "stage")), "bin")
        os.chmod(self.bin, 0o555)

    def settings(self):
        return os.path.join(self.config, "korvex", "SETTINGS.ini")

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

    def start_editor(self):
        def drop_root():
            if self.as_nobody:
                os.setgroups([])
                os.setgid(NOBODY)
                os.setuid(NOBODY)

        self.editor = subprocess.Popen([os.path.join(self.bin, "korvex")], cwd=self.work, env=self.environment,
                                       preexec_fn=drop_root)
        window = self.wait_for_window(CAPTION)
        self.wait_for_interface_texts(window)
        return window

    def wait_for_interface_texts(self, window):
        """The buttons say "---" until the interface texts arrive, about 200 ms after the
        start; the caption of the directory button spans far more of it."""
        x, y, width, height = DIRECTORY_CAPTION

        def caption_width():
            data = window.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF).data
            inked = [column for column in range(width)
                     if any(max(data[4 * (row * width + column):4 * (row * width + column) + 3]) < 100
                            for row in range(height))]
            return inked and inked[-1] - inked[0] > 40

        wait_until(caption_width, "the interface texts")

    def stop(self):
        if self.editor and self.editor.poll() is None:
            self.editor.kill()
            self.editor.wait()
        if self.server:
            self.server.terminate()
            self.server.wait()
        if self.bin:
            os.chmod(self.bin, 0o755)
        shutil.rmtree(self.work, ignore_errors=True)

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
        def shown():
            assert self.editor.poll() is None, "korvex ended with %d" % self.editor.returncode
            return next(iter(self.windows_named(name)), None)

        return wait_until(shown, "a window named %r" % name)

    def click(self, window, point):
        origin = window.translate_coords(self.x.screen().root, 0, 0)
        x, y = point[0] - origin.x, point[1] - origin.y
        subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "1"], env=self.environment,
                       check=True, timeout=TIMEOUT)

    def request_close(self, window):
        """What the title bar's close button sends."""
        protocols = self.x.intern_atom("WM_PROTOCOLS")
        delete = self.x.intern_atom("WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                             data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(event, event_mask=X.NoEventMask)
        self.x.flush()

    def close(self, window):
        self.request_close(window)
        try:
            self.editor.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            raise AssertionError("korvex did not close: it may be showing an error") from None
        assert self.editor.returncode == 0, "korvex ended with %d" % self.editor.returncode

    def run(self):
        self.start_server()

        assert not os.path.exists(self.config), "the configuration folder is there before the start"
        self.close(self.start_editor())
        assert os.path.isfile(self.settings()), "settings not written to the configuration folder"
        assert not os.path.exists(os.path.join(self.bin, "SETTINGS.ini")), "settings written beside the program"

        with open(self.settings(), "w", encoding="utf-8") as f:
            f.write("[APPLICATION_LANGUAGE]\nname=German.lng\n")
        window = self.start_editor()
        self.click(window, SETTINGS_BUTTON)
        self.request_close(self.wait_for_window(GERMAN_SETTINGS_CAPTION))
        wait_until(lambda: not self.windows_named(GERMAN_SETTINGS_CAPTION), "the settings dialog closed")
        self.close(window)
        with open(self.settings(), encoding="utf-8") as f:
            assert "name=German.lng" in f.read().splitlines(), "the language choice was not kept"


def main():
    editor = InstalledEditor()
    try:
        editor.install(*sys.argv[1:3])
        editor.run()
    finally:
        editor.stop()
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
