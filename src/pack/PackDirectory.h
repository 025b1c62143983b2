#pragma once

#include <QString>
#include <QStringList>

// The subdirectory of a pack that saved languages go to, unless the interface
// language names another.
inline constexpr char16_t SavedLanguagesDirectory[] = u"SAVED_LANGUAGES";

// The path of the file `name` in `directory`, found whatever the letter case of its
// name, as on the phone makers' own systems; the exact name when no file matches.
QString FileInDirectoryIgnoringCase(const QString &directory, const QString &name);

// Sorts file names as Windows lists a folder: by their names in capitals, so "_"
// comes after the letters; names that differ in letter case alone keep a fixed order.
void SortFileNames(QStringList &names);

// Makes the directory `path` (one level) when it is missing. Raises
// "Cannot create directory "<path>". <reason>" with the system's reason when it
// cannot be made.
void MakeDirectory(const QString &path);

// MakeDirectory of every missing level of `path`, the outermost first.
void MakeDirectories(const QString &path);
