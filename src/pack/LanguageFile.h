#pragma once

#include "LanguageTexts.h"
#include "StringTable.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <exception>
#include <functional>
#include <vector>

// A language file is one zlib stream over: the 12 bytes "PDKMLFS v1.0", 20 zero
// bytes, then for each string k its slot of (column 1 of row k) UTF-16 code units,
// little-endian, text first and zero units after it, then "ENDOFFILE" and a zero byte.
// Line breaks are CR in the table and LF in the file.

// Decodes the bytes of a language file into column 2 of rows 1..itemCount; the
// slot lengths come from column 1. All or nothing: when the file cannot be decoded
// no row changes. Damaged compressed data raises "Error", data too short for the
// slots "Stream read error", a column 1 that is no integer "'<text>' is not a
// valid integer value", whichever comes first in the file's order.
void DecodeLanguageFile(StringTable &table, qint32 itemCount, const QByteArray &fileBytes);

// Which cores make the strings of a file once it is inflated: the editor's OPEN makes
// them on its own thread; a tool or the memory, which reads whole languages and leaves
// the other cores idle while it does, on every core.
enum class StringCores { One, Every };

// DecodeLanguageFile of the file at `path`, which raises
// "Cannot open file "<path>". <reason>" when it cannot be read or is no regular file.
// The file is read no further than a sound file of the table's layout can reach.
void ReadLanguageFile(StringTable &table, qint32 itemCount, const QString &path, StringCores cores = StringCores::One);

// ReadLanguageFile of a table that `layOut` lays out with `slotLengths`, as an index gives
// them: the file is read and inflated on a thread of its own while `layOut` runs, and the
// slot lengths are taken as given instead of read back from column 1. For a reader of
// whole languages, whose table is laid out for the file alone.
void ReadLanguageFileBesideLayout(StringTable &table, const std::vector<qint32> &slotLengths,
                                  const std::function<void()> &layOut, const QString &path, StringCores cores);

// ReadLanguageFile into LanguageTexts of their own, which leaves the table as it is:
// the same layout from column 1, the same texts, the same errors in the same order.
LanguageTexts ReadLanguageTexts(const StringTable &table, qint32 itemCount, const QString &path);

// What reading a reference beside a language gave: its texts, or why it could not be read.
struct ReferenceRead
{
    LanguageTexts texts;
    std::exception_ptr failure;
};

// ReadLanguageFile of `path` and ReadLanguageTexts of `referencePath`, both from the
// layout the table has now, read at once on two cores when the machine has them.
// Throws what ReadLanguageFile throws, once both are done; the reference's failure is
// handed back instead.
ReferenceRead ReadLanguageFileWithReference(StringTable &table, qint32 itemCount, const QString &path,
                                            const QString &referencePath);

// Encodes column 2 of rows 1..itemCount into the compressed bytes of a language
// file. Texts longer than their slot are cut to it, never inside a surrogate pair;
// slots of 0 or less hold nothing.
// A column 1 that is no integer raises the conversion error.
QByteArray EncodeLanguageFile(const StringTable &table, qint32 itemCount);

// The slot lengths of rows 1..itemCount and the texts as they stood at one moment, to
// be encoded on another thread while the table goes on changing.
struct LanguageSnapshot
{
    std::vector<qint32> slotLengths;
    SharedTexts texts; // of every row, the header's included
};

// A column 1 that is no integer raises the conversion error, as EncodeLanguageFile does.
LanguageSnapshot TakeLanguageSnapshot(const StringTable &table, qint32 itemCount);

// The items whose texts are longer than their slots, which saving would cut.
std::vector<qint32> ItemsOverTheirSlot(const LanguageSnapshot &snapshot);

// The slot lengths of rows 1..itemCount, from column 1; one that is no integer raises
// the conversion error.
std::vector<qint32> TableSlotLengths(const StringTable &table, qint32 itemCount);

// EncodeLanguageFile of the table the snapshot was taken of, as it stood then.
QByteArray EncodeLanguageSnapshot(const LanguageSnapshot &snapshot);

// Writes encoded bytes to `path`, replacing it safely (see SaveWholeFile).
void WriteEncodedLanguageFile(const QString &path, const QByteArray &encoded);

// EncodeLanguageFile, then WriteEncodedLanguageFile.
void WriteLanguageFile(const StringTable &table, qint32 itemCount, const QString &path);
