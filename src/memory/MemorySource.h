#pragma once

#include "TranslationMemory.h"

#include <QString>

// The names a memory source is read by: for a pack, its language file and its reference
// file ("ru", "ru.gz", found whatever their letter case); for a TMX, the languages
// (xml:lang) whose texts are the translation and the source.
struct MemorySourceNames
{
    QString language;
    QString reference;
};

// Adds the pairs of one source to `memory`: a directory is a pack (its index, its two
// files of those names, read side by side), a file a TMX memory. Raises a RuntimeError
// whose message names the file (and the line of a TMX) when it cannot be read.
//
// Of a pack the two files must be different ones; a name the pack does not have raises
// UnknownLanguageError. A TMX (a regular file named *.tmx, 1 GiB at most) gives its
// sources in the header's srclang (in the reference when that is *all*), its
// translations in the tag that is the language ignoring case, else one with a region
// ("ru-RU" for "ru"), else in the one language it has besides the source; a unit without
// both gives no pair. A tuid of decimal digits is the item number. CR LF and CR become
// LF, as a pack holds a line break.
void AddMemorySource(TranslationMemory &memory, const QString &path, const MemorySourceNames &names);
