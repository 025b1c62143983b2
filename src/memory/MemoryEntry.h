#pragma once

#include <QString>
#include <QtGlobal>

// Where a pair of the memory comes from, as reports and suggestions name it.
struct MemoryOrigin
{
    QString file;    // "ru.gz" of a pack, "old.tmx": the file's name, without its directory
    qint32 item = 0; // the item number (a TMX's tuid when it is one), 0 where the source gives none
};

// One pair of the memory: a source text and its translation.
struct MemoryEntry
{
    QString source;
    QString translation;
    MemoryOrigin origin;
};
