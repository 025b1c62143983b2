#pragma once

#include <QString>

// The name of the save subdirectory from the interface text that names it. The text
// comes from an interface language file, which must not steer where files are
// written: a name holding a path separator, or "." or "..", gives the default. An
// empty name stays empty and means the work directory itself.
QString SaveSubdirectoryName(const QString &text);

// Where SAVE writes the language opened as `openedName`: the save subdirectory of the
// work directory, under the file's own name. A name typed with a path ("../fr.gz")
// keeps only its last part, so that a save never lands beside the pack's originals.
// Only "/" separates the parts of a path here; a backslash is part of a name.
QString SaveTarget(const QString &workDirectory, const QString &subdirectoryText, const QString &openedName);

// The program's own files for the pack in `workDirectory` lie outside the pack, in its
// state folder (StateFolder): "journals/<pack>/" the recovery journal of each open
// language, "backups/<pack>/" the saves a SAVE replaced, where <pack> is the pack's
// folder name and a hash of its path, so that two packs of one name keep apart.
QString JournalPath(const QString &workDirectory, const QString &language);
QString BackupFolder(const QString &workDirectory);

// Makes the save subdirectory of the work directory (one level) when it is missing.
// Raises "Cannot create directory "<path>". <reason>" when it cannot be made.
void MakeSaveDirectory(const QString &workDirectory, const QString &subdirectoryText);
