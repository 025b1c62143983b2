#pragma once

#include <QString>
#include <QStringList>

// Adds to `List` the names, without path, of the files in `Directory` whose names
// match `Mask` whatever their letter case, in the order in which the file system
// returns them. Directories are left out, hidden files are not; an empty mask, like
// "*.*", matches every name. `List` is not cleared. Pending events are processed
// before each entry, so the window stays alive over a slow directory.
void ListFiles(const QString &Directory, const QString &Mask, QStringList &List);
