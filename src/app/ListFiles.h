#pragma once

#include <QString>
#include <QStringList>

// Adds to `List` the names, without path, of the files in `Directory` whose names
// match `Mask` whatever their letter case, in the order of their names with letter
// case ignored, as Windows lists them. Directories are left out; hidden files, FIFOs
// and devices are not. An empty mask, like "*.*", matches every name. `List` is not cleared: the
// names come after what it holds. Pending events are processed before each entry,
// so the window stays alive over a slow directory.
void ListFiles(const QString &Directory, const QString &Mask, QStringList &List);
