#pragma once

#include "FileIdentity.h"
#include "StringTable.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <map>
#include <optional>
#include <vector>

// The recovery journal of an open language keeps every change the document takes, so
// that a killed program loses none of them. Its bytes, every number little-endian:
//
//   "KORVEX recovery journal 1\n"          what the file is, and the version of its layout
//   a frame holding the header             the pack, the language file and what it was
//   a frame per change, appended in order
//
// A frame is a u64 length n, n bytes, and the CRC-32 of the length and those bytes, so
// that a reader knows where each ends and whether it is whole. The header holds the
// pack's directory and the file's name (each a u32 count of UTF-16 units, then the
// units), the file's size and time (i64 each), its SHA-256 (a u32 count of bytes, then
// the bytes), the item count (i32) and the layout hash (as the SHA-256). A change holds
// the time it was made (i64) and then, to the end of its frame, a row (i32) and its text
// (as the directory) per row it changed. Texts are their UTF-16 units exactly as given,
// lone surrogates and U+0000 included.

// A hash of a pack's slot lengths: a journal of another layout is known by it.
QByteArray LayoutHash(const std::vector<qint32> &slotLengths);

struct JournalHeader
{
    QString packDirectory; // as the folder browser gave it
    QString languageFile;  // the name, "ru.gz"
    FileIdentity opened;   // the file the texts were read from
    qint32 itemCount = 0;  // the rows of a change lie in 1..itemCount
    QByteArray layoutHash;
    bool operator==(const JournalHeader &) const = default;
};

// One change the document took: the texts of its rows after it, and when it was made.
struct JournalChange
{
    qint64 madeMsecs = 0; // since the epoch, UTC
    std::vector<RowText> texts;
};

// What a journal gives back.
struct JournalContents
{
    JournalHeader header;
    std::map<qint32, QString> texts; // the last text of every row its sound records changed
    qint64 lastChangeMsecs = 0;      // of the last sound record; 0 without one
    bool damaged = false;            // it ended in a record that is cut or damaged
    bool operator==(const JournalContents &) const = default;
};

// The first bytes of a journal: what it is and its header, a journal of no change yet.
QByteArray EncodeJournalHeader(const JournalHeader &header);

// Appends the record of `change` to `journal`.
void AppendJournalRecord(QByteArray &journal, const JournalChange &change);

// The bytes the record of `change` takes, without making it.
qint64 JournalRecordSize(const JournalChange &change);
// The bytes a record of `rows` texts of `units` UTF-16 units in all takes.
qint64 JournalRecordSize(qint64 rows, qint64 units);

// Reads a journal: every record up to the first that is cut or damaged, nothing after it.
// Nothing when the bytes hold no sound header (an empty file, another kind of file).
// Never throws for what the bytes hold; never gives a text holding half a surrogate pair
// that the record did not hold, nor a row outside 1..itemCount: a record with one is
// damaged.
std::optional<JournalContents> ReadJournal(const QByteArray &bytes);
