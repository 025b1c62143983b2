#pragma once

#include "StringTable.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

class QIODevice;

// The name of the index file in a pack directory.
inline constexpr char16_t IndexFileName[] = u"HeaderInfo.bin";

// The most strings a pack may have: ten million rows of the string table fit this
// machine's memory comfortably.
inline constexpr qint32 MaxItemCount = 10'000'000;

// The most UTF-16 code units all slots of a pack may hold together: 2 GiB of text,
// sixteen times a pack of a million strings, and still within what this machine can
// hold open, decode and encode at once.
inline constexpr qint64 MaxTotalSlotUnits = qint64(1) << 30;

// What HeaderInfo.bin says: the number of strings and the room of each in UTF-16
// code units. The slot lengths are read only when there are more than 2 strings.
struct IndexFile
{
    qint32 itemCount = 0;
    std::vector<qint32> slotLengths;
};

// The texts of the header row, which come from the interface texts.
struct TableHeaders
{
    QString itemNumber;
    QString slotLength;
    QString text;
};

// Reads an index file from a device positioned anywhere. The whole file is checked
// before anything is returned: a file that ends before its count or inside its
// offset table raises "Read beyond end of file", a count above MaxItemCount or slots
// that hold more than MaxTotalSlotUnits together raise "Grid too large for operation".
IndexFile ReadIndexFrom(QIODevice &device);

// Reads the index file at `path`; nothing when there is no such file. One that exists
// but cannot be read, or is no regular file, raises "Cannot open file "<path>". <reason>";
// errors of its content are raised as by ReadIndexFrom.
std::optional<IndexFile> ReadIndexFile(const QString &path);

// Empties every cell of the table; for more than 2 strings it then gives the table
// one row per string under the header row, with item numbers and slot lengths.
// With 2 strings or fewer the table keeps its row count and stays empty.
void LayOutStringTable(StringTable &table, const IndexFile &index, const TableHeaders &headers);
