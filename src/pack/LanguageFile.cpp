#include "LanguageFile.h"

#include "EveryCore.h"
#include "FileBytes.h"
#include "HugePages.h"
#include "RuntimeErrors.h"
#include "SlotRoom.h"
#include "StringBlock.h"
#include "TwoHalves.h"
#include "UtilityPasZlib.h"
#include "WholeBufferZlib.h"

#include <QStringView>
#include <QSysInfo>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

namespace {

constexpr char Header[] = "PDKMLFS v1.0";
constexpr qsizetype HeaderSize = 32;
constexpr char Trailer[] = "ENDOFFILE"; // written with its terminating zero byte
constexpr qsizetype TrailerSize = sizeof Trailer;

// The slot lengths of rows 1..itemCount as far as column 1 holds integers; a row
// whose column 1 does not ends the list, and its error is kept for when the
// decoding reaches that row.
struct SlotLengths
{
    std::vector<qint32> lengths;
    std::optional<ConvertError> error;
    qint64 totalUnits = 0; // of the positive lengths

    static SlotLengths of(const std::vector<qint32> &lengths)
    {
        SlotLengths layout;
        layout.lengths = lengths;
        for (const qint32 length : lengths)
            layout.totalUnits += std::max<qint32>(length, 0);
        return layout;
    }

    static SlotLengths parse(const StringTable &table, qint32 itemCount)
    {
        SlotLengths layout;
        layout.lengths.reserve(static_cast<size_t>(std::max<qint32>(itemCount, 0)));
        for (qint32 row = 1; row <= itemCount; ++row) {
            const std::optional<qint32> length = TrySlotLengthOfRow(table, row);
            if (!length) {
                layout.error.emplace(table.cell(StringTable::SlotLengthColumn, row));
                break;
            }
            layout.lengths.push_back(*length);
            layout.totalUnits += std::max<qint32>(*length, 0);
        }
        return layout;
    }
};

char16_t unitAt(const char *slot, qsizetype index)
{
    return qFromLittleEndian<char16_t>(slot + 2 * index);
}

bool allZero(const char *bytes, qsizetype size)
{
    static constexpr char zeros[4096] = {};
    for (; size > 0; bytes += sizeof zeros, size -= qsizetype(sizeof zeros)) {
        if (std::memcmp(bytes, zeros, static_cast<size_t>(std::min<qsizetype>(size, sizeof zeros))) != 0)
            return false;
    }
    return true;
}

// Usually the text fills the front of a slot and zeros pad the rest: then the slot's
// units, read as they lie, are the text. This gives the text's length in that case;
// nothing when a zero stands inside the text or the slot's memory is not aligned for
// UTF-16 units.
std::optional<qsizetype> frontTextLength(const char *slot, qint32 length)
{
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        if (reinterpret_cast<quintptr>(slot) % alignof(char16_t) == 0) {
            const QStringView units(reinterpret_cast<const char16_t *>(slot), length);
            const qsizetype firstZero = units.indexOf(QChar(0));
            if (firstZero < 0)
                return length;
            if (allZero(slot + 2 * firstZero, 2 * (length - firstZero)))
                return firstZero;
        }
    }
    return std::nullopt;
}

// Writes the units of a slot at `out`, zero units dropped wherever they stand, and
// returns how many it wrote.
qsizetype copyNonZeroUnits(char16_t *out, const char *slot, qint32 length)
{
    qsizetype kept = 0;
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t u = unitAt(slot, i);
        out[kept] = u;
        kept += u != 0;
    }
    return kept;
}

// Writes the text of a slot at `out` and returns its length, as decodeSlot reads it.
qsizetype copySlotText(char16_t *out, const char *slot, qint32 length)
{
    if (const std::optional<qsizetype> front = frontTextLength(slot, length)) {
        std::memcpy(out, slot, static_cast<size_t>(2 * *front));
        return *front;
    }
    return copyNonZeroUnits(out, slot, length);
}

// Zero units are dropped wherever they stand in a slot.
QString decodeSlot(const char *slot, qint32 length)
{
    // The usual case is copied with the library's fast string routines.
    if (const std::optional<qsizetype> front = frontTextLength(slot, length))
        return QStringView(reinterpret_cast<const char16_t *>(slot), *front).toString();
    QString text(length, Qt::Uninitialized);
    text.truncate(copyNonZeroUnits(reinterpret_cast<char16_t *>(text.data()), slot, length));
    return text;
}

// The text of a slot that stays where `slot` holds it when it can. The caller keeps
// the slot's memory alive and unchanged for as long as the text.
QString viewOfSlot(const char *slot, qint32 length)
{
    if (const std::optional<qsizetype> front = frontTextLength(slot, length))
        return QString::fromRawData(reinterpret_cast<const QChar *>(slot), *front);
    return decodeSlot(slot, length);
}

// A column of `count` texts, its room obtained as a large buffer.
StringTable::Column textColumn(size_t count)
{
    StringTable::Column texts;
    texts.reserve(count);
    AdviseHugePages(texts.data(), qsizetype(sizeof(QString) * count));
    return texts;
}

// The table's header text and room for the texts of `count` rows after it: a column
// that replaces the table's own whole, without a copy of what shares the old one.
StringTable::Column wholeTextColumn(const StringTable &table, size_t count)
{
    StringTable::Column texts = textColumn(count + 1);
    texts.push_back(table.cell(StringTable::TextColumn, 0));
    return texts;
}

void replaceTextColumn(StringTable &table, StringTable::Column texts)
{
    if (texts.size() > 1)
        table.replaceCells(StringTable::TextColumn, 0, std::move(texts));
}

// The content of a sound file of this layout: the header, the slots, the trailer.
qint64 soundContentSize(const SlotLengths &layout)
{
    return HeaderSize + 2 * layout.totalUnits + TrailerSize;
}

// No deflate stream inflates to more than this many bytes per byte it takes: at best
// a code of 2 bits repeats 258 bytes.
constexpr qint64 LargestInflation = 1032;

// The content of a file whose layout is sound, inflated in one call into a buffer of
// exactly the size that the layout gives it; nothing when that fails for any reason,
// among them data beyond the trailer, a damaged stream, a short one, or no memory
// for the buffer.
std::optional<QByteArray> inflateSoundContent(const SlotLengths &layout, const QByteArray &fileBytes,
                                              StringCores cores = StringCores::One)
{
    const qint64 size = soundContentSize(layout);
    if (layout.error || size > LargestInflation * fileBytes.size())
        return std::nullopt;
    try {
        QByteArray content = UninitializedLargeBytes(size);
        bool inflated = false;
        const auto inflate = [&] { inflated = InflateExactly(fileBytes, content.data(), size); };
        // Where the other cores would wait, the pages of the buffer are faulted in on one of
        // them ahead of the stream, which fills them without stopping at each.
        if (cores == StringCores::Every)
            RunSideBySide(inflate, [&] { PopulatePages(content.data(), size); });
        else
            inflate();
        if (inflated)
            return content;
    } catch (const std::bad_alloc &) {
        // The streaming way needs no buffer of that size.
    }
    return std::nullopt;
}

// Hands each slot of the content laid out by `layout` to `onSlot(slot, length)`; a
// slot of 0 or less comes with no bytes.
template<typename OnSlot>
void forEachSlot(const SlotLengths &layout, const QByteArray &content, OnSlot onSlot)
{
    const char *slot = content.constData() + HeaderSize;
    for (const qint32 length : layout.lengths) {
        if (length <= 0) {
            onSlot(nullptr, length);
            continue;
        }
        onSlot(slot, length);
        slot += 2 * qsizetype(length);
    }
}

// The file inflated piece by piece as far as the slots need it, so that a small file
// cannot fill the memory, and every damage is told where the slots meet it: each
// slot goes to `onSlot(slot, length)` as forEachSlot gives it, and only a file that
// holds them all gets past the end.
template<typename OnSlot>
void forEachStreamedSlot(const SlotLengths &layout, const QByteArray &fileBytes, OnSlot onSlot)
{
    InflateStream content(fileBytes.constData(), fileBytes.size());
    const bool hasHeader = content.peek(HeaderSize) != nullptr;
    if (hasHeader)
        content.skip(HeaderSize);

    for (const qint32 length : layout.lengths) {
        if (length <= 0) {
            onSlot(nullptr, length);
            continue;
        }
        const qsizetype bytes = 2 * qsizetype(length);
        const char *slot = hasHeader ? content.peek(bytes) : nullptr;
        if (!slot)
            throw StreamReadError();
        onSlot(slot, length);
        content.skip(bytes);
    }
    // Reading on past the trailer shows a damaged end of the stream, such as a bad
    // check value, as inflating the whole file would.
    content.peek(TrailerSize + 1);

    if (layout.error)
        throw *layout.error;
}

// Blocks of strings of at most this many units. Qt grows a string at the offset its
// data has in its allocation, so a text taken from a block and then lengthened asks for
// room for as much of the block as lies before it: a block is kept small enough for
// that to cost little, and large enough for huge pages to back most of it.
constexpr qsizetype BlockUnits = 8 * 1024 * 1024;

// Rows whose strings a core makes at least, when the strings are made on every core.
constexpr size_t RowsWorthAThread = 50'000;

// The texts of a content share a few blocks of strings, of each part of the rows its own;
// a text takes no more than its slot and a zero.
void decodeContent(StringTable &table, const SlotLengths &layout, const QByteArray &content, StringCores cores)
{
    const size_t rows = layout.lengths.size();
    const size_t parts = cores == StringCores::Every ? PartsOnEveryCore(rows, RowsWorthAThread) : 1;
    // Where each part's first slot starts, in units after the header.
    std::vector<qint64> partStarts(parts, 0);
    {
        qint64 units = 0;
        size_t part = 1;
        for (size_t row = 0; row < rows && part < parts; ++row) {
            if (row == PartBoundary(rows, parts, part))
                partStarts[part++] = units;
            units += std::max<qint32>(layout.lengths[row], 0);
        }
    }
    StringTable::Column texts = wholeTextColumn(table, rows);
    texts.resize(rows + 1);
    RunInParts(rows, parts, [&](size_t part, size_t first, size_t end) {
        qint64 unitsLeft = 0;
        for (size_t row = first; row < end; ++row)
            unitsLeft += layout.lengths[row] > 0 ? qint64(layout.lengths[row]) + 1 : 0;
        std::optional<StringBlock> block;
        const char *slot = content.constData() + HeaderSize + 2 * partStarts[part];
        for (size_t row = first; row < end; ++row) {
            const qint32 length = layout.lengths[row];
            if (length <= 0)
                continue;
            const qsizetype most = qsizetype(length) + 1;
            if (!block || block->roomLeft() < most)
                block.emplace(std::max(most, qsizetype(std::min<qint64>(unitsLeft, BlockUnits))));
            unitsLeft -= most;
            texts[row + 1] = block->take(length, [&](char16_t *out) { return copySlotText(out, slot, length); });
            slot += 2 * qsizetype(length);
        }
    });
    replaceTextColumn(table, std::move(texts));
}

void decodeStreaming(StringTable &table, const SlotLengths &layout, const QByteArray &fileBytes)
{
    StringTable::Column texts = wholeTextColumn(table, layout.lengths.size());
    forEachStreamedSlot(layout, fileBytes, [&texts](const char *slot, qint32 length) {
        texts.push_back(slot ? decodeSlot(slot, length) : QString());
    });
    replaceTextColumn(table, std::move(texts));
}

// The texts of a sound file from its inflated content; any other file's the streaming
// way, which tells what is wrong with it. `fileBytes` is let go as soon as the content no
// longer needs it.
void decodeInflatedOrStreamed(StringTable &table, const SlotLengths &layout, std::optional<QByteArray> content,
                              QByteArray fileBytes, StringCores cores)
{
    if (content) {
        fileBytes = {};
        decodeContent(table, layout, *content, cores);
        return;
    }
    decodeStreaming(table, layout, fileBytes);
}

// A sound file is inflated whole; any other goes the streaming way.
void decodeWithLayout(StringTable &table, const SlotLengths &layout, QByteArray fileBytes,
                      StringCores cores = StringCores::One)
{
    std::optional<QByteArray> content = inflateSoundContent(layout, fileBytes, cores);
    decodeInflatedOrStreamed(table, layout, std::move(content), std::move(fileBytes), cores);
}

// The most bytes a sound language file of this layout can take: its content stored
// with a few bytes of framing per block, or coded with fixed codes at up to 9 bits a
// byte, whichever an encoder chose. Bytes beyond are never needed to decode it.
qint64 largestSoundFileSize(const SlotLengths &layout)
{
    const qint64 content = soundContentSize(layout);
    return content + content / 8 + 64 * 1024;
}

} // namespace

namespace {

LanguageTexts readTextsWithLayout(const SlotLengths &layout, const QString &path)
{
    QByteArray fileBytes = LoadWholeFile(path, largestSoundFileSize(layout));
    std::optional<QByteArray> content = inflateSoundContent(layout, fileBytes);
    if (!content) {
        // The slots are gathered behind a header's room, so that they stand where
        // they stand in a sound file's content.
        QByteArray streamed(HeaderSize, '\0');
        forEachStreamedSlot(layout, fileBytes, [&streamed](const char *slot, qint32 length) {
            if (slot)
                streamed.append(slot, 2 * qsizetype(length));
        });
        content = std::move(streamed);
    }
    fileBytes = {};
    StringTable::Column texts = textColumn(layout.lengths.size());
    forEachSlot(layout, *content, [&texts](const char *slot, qint32 length) {
        texts.push_back(slot ? viewOfSlot(slot, length) : QString());
    });
    return LanguageTexts(std::move(*content), std::move(texts));
}

// The file at `path` read into the table as far as a sound file of this layout reaches.
void readFileWithLayout(StringTable &table, const SlotLengths &layout, const QString &path,
                        StringCores cores = StringCores::One)
{
    decodeWithLayout(table, layout, LoadWholeFile(path, largestSoundFileSize(layout)), cores);
}

} // namespace

void ReadLanguageFileBesideLayout(StringTable &table, const std::vector<qint32> &slotLengths,
                                  const std::function<void()> &layOut, const QString &path, StringCores cores)
{
    const SlotLengths layout = SlotLengths::of(slotLengths);
    // The thread beside touches no table: it reads the file and inflates it.
    QByteArray fileBytes;
    std::optional<QByteArray> content;
    std::exception_ptr readFailed;
    RunSideBySide(layOut, [&] {
        try {
            fileBytes = LoadWholeFile(path, largestSoundFileSize(layout));
            content = inflateSoundContent(layout, fileBytes, cores);
        } catch (...) {
            readFailed = std::current_exception();
        }
    });
    if (readFailed)
        std::rethrow_exception(readFailed);
    decodeInflatedOrStreamed(table, layout, std::move(content), std::move(fileBytes), cores);
}

LanguageTexts ReadLanguageTexts(const StringTable &table, qint32 itemCount, const QString &path)
{
    return readTextsWithLayout(SlotLengths::parse(table, itemCount), path);
}

void DecodeLanguageFile(StringTable &table, qint32 itemCount, const QByteArray &fileBytes)
{
    decodeWithLayout(table, SlotLengths::parse(table, itemCount), fileBytes);
}

void ReadLanguageFile(StringTable &table, qint32 itemCount, const QString &path, StringCores cores)
{
    readFileWithLayout(table, SlotLengths::parse(table, itemCount), path, cores);
}

// The reference's thread reads nothing but the layout, parsed before it starts, and
// its own file; only this thread touches the table.
ReferenceRead ReadLanguageFileWithReference(StringTable &table, qint32 itemCount, const QString &path,
                                            const QString &referencePath)
{
    const SlotLengths layout = SlotLengths::parse(table, itemCount);
    ReferenceRead reference;
    RunSideBySide([&] { readFileWithLayout(table, layout, path); },
                  [&] {
                      try {
                          reference.texts = readTextsWithLayout(layout, referencePath);
                      } catch (...) {
                          reference.failure = std::current_exception();
                      }
                  });
    return reference;
}

namespace {

// Writes a slot of `length` units holding the start of `text` at `out`; CR is stored
// as LF. Returns where the next slot begins.
char *writeSlot(char *out, const QString &text, qint32 length)
{
    const char16_t *units = reinterpret_cast<const char16_t *>(text.constData());
    // Cut at the end of its slot, a text loses no half of a character: a high
    // surrogate whose partner falls outside becomes a zero unit. A lone surrogate is
    // a unit like any other and stays.
    const qsizetype used = CutToUnits(text, length).size();
    for (qsizetype i = 0; i < used; ++i) {
        const char16_t u = units[i];
        qToLittleEndian<char16_t>(u == u'\r' ? u'\n' : u, out + 2 * i);
    }
    std::memset(out + 2 * used, 0, static_cast<size_t>(2 * (length - used)));
    return out + 2 * qsizetype(length);
}

} // namespace

namespace {

// The compressed bytes of a language file whose slots have `slotLengths` (none of them
// a conversion error) and whose row k holds `textOf(k)`.
template<typename TextOf>
QByteArray encodeSlots(const std::vector<qint32> &slotLengths, TextOf textOf)
{
    qint64 totalUnits = 0;
    for (const qint32 length : slotLengths)
        totalUnits += std::max<qint32>(length, 0);
    // The whole content is laid out first, to be compressed in one call.
    QByteArray content = UninitializedLargeBytes(HeaderSize + 2 * totalUnits + TrailerSize);
    char *out = content.data();
    std::memset(out, 0, HeaderSize);
    std::memcpy(out, Header, sizeof Header - 1);
    out += HeaderSize;
    for (size_t index = 0; index < slotLengths.size(); ++index) {
        const qint32 length = slotLengths[index];
        if (length > 0)
            out = writeSlot(out, textOf(static_cast<qint32>(index) + 1), length);
    }
    std::memcpy(out, Trailer, TrailerSize);
    return DeflateWhole(content);
}

} // namespace

std::vector<qint32> TableSlotLengths(const StringTable &table, qint32 itemCount)
{
    SlotLengths layout = SlotLengths::parse(table, itemCount);
    if (layout.error)
        throw *layout.error;
    return std::move(layout.lengths);
}

QByteArray EncodeLanguageFile(const StringTable &table, qint32 itemCount)
{
    return encodeSlots(TableSlotLengths(table, itemCount),
                       [&table](qint32 row) -> const QString & { return table.cell(StringTable::TextColumn, row); });
}

LanguageSnapshot TakeLanguageSnapshot(const StringTable &table, qint32 itemCount)
{
    return {TableSlotLengths(table, itemCount), table.texts()};
}

std::vector<qint32> ItemsOverTheirSlot(const LanguageSnapshot &snapshot)
{
    std::vector<qint32> items;
    const size_t rows = std::min(snapshot.slotLengths.size() + 1, snapshot.texts.size());
    for (size_t row = 1; row < rows; ++row)
        if (SlotRoomOf(snapshot.slotLengths[row - 1], snapshot.texts[row]).isOver())
            items.push_back(static_cast<qint32>(row));
    return items;
}

QByteArray EncodeLanguageSnapshot(const LanguageSnapshot &snapshot)
{
    return encodeSlots(snapshot.slotLengths, [&snapshot](qint32 row) -> const QString & {
        static const QString outside;
        return static_cast<size_t>(row) < snapshot.texts.size() ? snapshot.texts[static_cast<size_t>(row)] : outside;
    });
}

void WriteEncodedLanguageFile(const QString &path, const QByteArray &encoded)
{
    SaveWholeFile(path, encoded);
}

void WriteLanguageFile(const StringTable &table, qint32 itemCount, const QString &path)
{
    WriteEncodedLanguageFile(path, EncodeLanguageFile(table, itemCount));
}
