"""A staged install of a build tree: `cmake --install` for the prefix /usr, with
DESTDIR pointing into a folder of the test's own, as a package build does it."""

import os
import subprocess


def stage(cmake, build, destination):
    """Installs `build` under `destination` and returns the staged prefix."""
    subprocess.run([cmake, "--install", build, "--prefix", "/usr"], check=True, stdout=subprocess.DEVNULL,
                   env=dict(os.environ, DESTDIR=destination))
    return os.path.join(destination, "usr")
