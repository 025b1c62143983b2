#pragma once

#include "FileDescriptor.h"

#include <QByteArray>
#include <QString>

// The temporary file of a save lies beside its target, named `.korvex-<8 hex digits>.tmp`,
// from the moment it has a name until it takes the target's place. The save holds it
// locked (flock) all that time, and a save that ends without removing it has been
// killed, which also ends its lock. So an unlocked file of that name is a leftover, and
// a locked one belongs to a save that still runs, in this process or another.

// A new file in `directory` that has no name, so that a kill before it is whole leaves
// nothing behind; locked before anyone can see it. -1 where the file system offers none.
Descriptor OpenUnnamedTemporaryFile(const QString &directory);

// Gives the unnamed file `fd` a temporary name in `directory`. False, with errno set,
// where it cannot have one (no /proc in a chroot, say).
bool NameTemporaryFile(int fd, const QString &directory, QByteArray &path);

// A new temporary file in `directory` under a name of its own, locked; -1 with errno set
// where none can be made.
Descriptor CreateNamedTemporaryFile(const QString &directory, QByteArray &path);

// Removes the leftovers of killed saves from `directory`: the regular files of the
// temporary name that no save holds locked. Links, folders, other names and the files
// of running saves stay. A folder that cannot be read or cleaned is left as it is:
// cleaning is a courtesy, never a condition of the save.
void RemoveSaveLeftovers(const QString &directory);
