#pragma once

#include "FileDescriptor.h"

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

// The recovery journal on the disk. A journal that cannot be written must never stop the
// editing, so nothing here throws: a failure is told by the result, with errno set.

// Puts a file holding `bytes` in the place of whatever is at `path`: the bytes are
// written beside it and forced to the disk before the new file takes the name, so that
// a kill at any moment leaves the file that was there or the new one, whole. The folder
// is made when missing. Gives the new file, open for appending at its end; -1 when it
// cannot be made, with the file that was there left as it was.
Descriptor ReplaceJournalFile(const QString &path, QByteArrayView bytes);

// Writes `bytes` at `end`, the size of what the file holds whole, and forces them to the
// disk. A failed write is done again whole from `end` by the next call.
bool AppendToJournalFile(int fd, qint64 end, QByteArrayView bytes);

// Removes the journal at `path`, and makes its removal last beyond a crash where the
// file system allows.
void RemoveJournalFile(const QString &path);
