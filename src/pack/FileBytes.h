#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <limits>

class QFile;

// Opens an existing regular file for reading, links followed. Anything else (a
// FIFO, a device, a directory) is refused at once, without waiting for a writer
// that may never come: "Cannot open file "<path>". <reason>" is raised, as it is
// for a file that cannot be opened at all.
void OpenRegularFile(QFile &file, const QString &path);

// Reads a regular file whole, or its first `maxBytes` bytes when it is longer; a
// file that cannot be opened or read raises "Cannot open file "<path>". <reason>".
QByteArray LoadWholeFile(const QString &path, qint64 maxBytes = std::numeric_limits<qint64>::max());

// Forces the entries of `directory` to the disk, so that a crash cannot bring back a
// file that was replaced there. Not every file system can do this; it is a safeguard,
// not a condition of anything, and a failure is not told.
void SyncDirectory(const QString &directory);

// Creates or replaces `path` with `bytes` so that no reader ever sees half a file:
// the bytes go to a temporary file beside the target, are seen to be on the disk,
// and only then does the temporary file take the target's place. A target that is a
// symbolic link is replaced by a regular file; the link's target is never written.
// On any failure an existing target is left exactly as it was, no temporary file
// remains, and "Cannot create file "<path>". <reason>" is raised with the system's
// reason ("No space left on device", "Permission denied"). A kill of the process
// leaves the older target too, and where the file system offers files without a name
// nothing else; whatever temporary file a kill does leave, the next save into the same
// folder removes. An existing file's permissions stay; a new file's follow the
// process's file mode mask, as any newly made file's do.
void SaveWholeFile(const QString &path, const QByteArray &bytes);
