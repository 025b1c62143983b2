#!/usr/bin/python3
"""A staged install holds what a Debian desktop looks for: both programs in bin/, the
menu entry, the icon in the sizes that menus ask for, the AppStream description and
the interface languages that ship with the editor; and the entry and the description
name the program and the icon by the names they are installed under.

Usage: staged_install.py CMAKE BUILD_DIRECTORY
"""

import configparser
import os
import shutil
import struct
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

from staging import stage

METAINFO = "share/metainfo/example.korvex.Korvex.metainfo.xml"
ICON_SIZES = (16, 32, 48, 256)
LANGUAGES = ("German.lng", "Russian.lng")


def png_size(path):
    with open(path, "rb") as f:
        header = f.read(24)
    assert header[:8] == b"\x89PNG\r\n\x1a\n", "%s is no PNG" % path
    return struct.unpack(">II", header[16:24])


def check(prefix):
    def installed(relative):
        path = os.path.join(prefix, relative)
        assert os.path.isfile(path), "%s is not installed" % relative
        return path

    for program in ("korvex", "korvex-pack"):
        assert os.access(installed("bin/" + program), os.X_OK), "bin/%s cannot be run" % program

    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(installed("share/applications/korvex.desktop"), encoding="utf-8")
    desktop = entry["Desktop Entry"]
    assert desktop["GenericName"] == "Language pack editor", desktop["GenericName"]
    assert desktop["Categories"].split(";")[:2] == ["Development", "Translation"], desktop["Categories"]
    installed("bin/" + desktop["Exec"].split()[0])

    icon = desktop["Icon"]
    with open(installed("share/icons/hicolor/scalable/apps/%s.svg" % icon), "rb") as f:
        assert b"<svg" in f.read(), "the scalable icon is no SVG"
    for size in ICON_SIZES:
        path = installed("share/icons/hicolor/%dx%d/apps/%s.png" % (size, size, icon))
        assert png_size(path) == (size, size), "%s is %dx%d" % ((path,) + png_size(path))

    component = ElementTree.parse(installed(METAINFO)).getroot()
    launchable = component.find("launchable[@type='desktop-id']").text
    installed("share/applications/" + launchable)
    assert component.find("icon").text == icon, "the metainfo names another icon"

    for language in LANGUAGES:
        installed("share/korvex/" + language)


def main():
    cmake, build = sys.argv[1:3]
    work = tempfile.mkdtemp(prefix="korvex-staged-")
    try:
        check(stage(cmake, build, work))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
