#pragma once

#include <QDateTime>
#include <QString>

// The saves that a SAVE replaces, kept in a folder of their own outside the pack: a
// file per replaced save, named by the language and the time of the save that replaced
// it ("ru-20261217-180501.gz"), the last ten of each language.

inline constexpr int KeptBackupsPerLanguage = 10;

// Copies `file`, the save of the language file `language` about to be replaced, into
// `folder` (made when missing) as of `when`, forced to the disk, and removes the oldest
// of that language's backups there beyond the last ten. Raises "Cannot open file ...",
// "Cannot create directory ..." or "Cannot create file ..." with the path and the
// system's reason when the copy cannot be made; a backup that cannot be removed stays.
void KeepBackup(const QString &file, const QString &folder, const QString &language, const QDateTime &when);
