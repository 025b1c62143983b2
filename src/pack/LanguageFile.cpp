#include "LanguageFile.h"

#include "FileBytes.h"
#include "MemoryStream.h"
#include "RuntimeErrors.h"
#include "SlotRoom.h"
#include "StrictInt.h"
#include "UtilityPasZlib.h"

#include <QStringView>
#include <QSysInfo>
#include <QtEndian>

#include <algorithm>
#include <cstring>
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

// Zero units are dropped wherever they stand in a slot.
QString decodeSlot(const char *slot, qint32 length)
{
    // Usually the text fills the front of the slot and zeros pad the rest: that case
    // is found and copied with the library's fast string routines.
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        if (reinterpret_cast<quintptr>(slot) % alignof(char16_t) == 0) {
            const QStringView units(reinterpret_cast<const char16_t *>(slot), length);
            const qsizetype firstZero = units.indexOf(QChar(0));
            if (firstZero < 0)
                return units.toString();
            if (allZero(slot + 2 * firstZero, 2 * (length - firstZero)))
                return units.first(firstZero).toString();
        }
    }
    QString text(length, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    qsizetype kept = 0;
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t u = unitAt(slot, i);
        out[kept] = u;
        kept += u != 0;
    }
    text.truncate(kept);
    return text;
}

} // namespace

namespace {

void decodeWithLayout(StringTable &table, const SlotLengths &layout, const QByteArray &fileBytes)
{
    // The content is inflated only as far as the slots need it, so a small file
    // cannot fill the memory, and every text is built while its bytes are at hand.
    InflateStream content(fileBytes.constData(), fileBytes.size());
    const bool hasHeader = content.peek(HeaderSize) != nullptr;
    if (hasHeader)
        content.skip(HeaderSize);

    StringTable::Column texts;
    texts.reserve(layout.lengths.size());
    for (const qint32 length : layout.lengths) {
        if (length <= 0) {
            texts.emplace_back();
            continue;
        }
        const qsizetype bytes = 2 * qsizetype(length);
        const char *slot = hasHeader ? content.peek(bytes) : nullptr;
        if (!slot)
            throw StreamReadError();
        texts.push_back(decodeSlot(slot, length));
        content.skip(bytes);
    }
    // Reading on past the trailer shows a damaged end of the stream, such as a bad
    // check value, as inflating the whole file would.
    content.peek(TrailerSize + 1);

    if (layout.error)
        throw *layout.error;
    if (!texts.empty())
        table.replaceCells(StringTable::TextColumn, 1, std::move(texts));
}

// The most bytes a sound language file of this layout can take: its content stored
// with a few bytes of framing per block, or coded with fixed codes at up to 9 bits a
// byte, whichever an encoder chose. Bytes beyond are never needed to decode it.
qint64 largestSoundFileSize(const SlotLengths &layout)
{
    const qint64 content = HeaderSize + 2 * layout.totalUnits + TrailerSize;
    return content + content / 8 + 64 * 1024;
}

} // namespace

void DecodeLanguageFile(StringTable &table, qint32 itemCount, const QByteArray &fileBytes)
{
    decodeWithLayout(table, SlotLengths::parse(table, itemCount), fileBytes);
}

void ReadLanguageFile(StringTable &table, qint32 itemCount, const QString &path)
{
    const SlotLengths layout = SlotLengths::parse(table, itemCount);
    decodeWithLayout(table, layout, LoadWholeFile(path, largestSoundFileSize(layout)));
}

namespace {

// Collects the content of a language file in small pieces and compresses each piece
// as it fills, so that the whole uncompressed content never needs to be in memory.
class ContentWriter
{
public:
    explicit ContentWriter(DeflateStream &compressor) : m_compressor(compressor), m_piece(PieceSize, Qt::Uninitialized) {}

    void write(const char *data, qsizetype length)
    {
        while (length > 0) {
            const qsizetype n = std::min(length, PieceSize - m_used);
            std::memcpy(m_piece.data() + m_used, data, static_cast<size_t>(n));
            advance(n);
            data += n;
            length -= n;
        }
    }

    // A slot of `length` units holding the start of `text`; CR is stored as LF.
    void writeSlot(const QString &text, qint32 length)
    {
        const char16_t *units = reinterpret_cast<const char16_t *>(text.constData());
        // Cut at the end of its slot, a text loses no half of a character: a high
        // surrogate whose partner falls outside becomes a zero unit. A lone surrogate
        // is a unit like any other and stays.
        const qsizetype used = CutToUnits(text, length).size();
        for (qsizetype j = 0; j < length;) {
            const qsizetype n = std::min<qsizetype>(length - j, (PieceSize - m_used) / 2);
            char *out = m_piece.data() + m_used;
            const qsizetype fromText = std::clamp<qsizetype>(used - j, 0, n);
            for (qsizetype i = 0; i < fromText; ++i) {
                const char16_t u = units[j + i];
                qToLittleEndian<char16_t>(u == u'\r' ? u'\n' : u, out + 2 * i);
            }
            std::memset(out + 2 * fromText, 0, static_cast<size_t>(2 * (n - fromText)));
            advance(2 * n);
            j += n;
        }
    }

    void flush()
    {
        m_compressor.write(m_piece.constData(), m_used);
        m_used = 0;
    }

private:
    static constexpr qsizetype PieceSize = 64 * 1024;

    void advance(qsizetype n)
    {
        m_used += n;
        // A full piece is compressed; room for at least one code unit always remains.
        if (PieceSize - m_used < 2)
            flush();
    }

    DeflateStream &m_compressor;
    QByteArray m_piece;
    qsizetype m_used = 0;
};

} // namespace

QByteArray EncodeLanguageFile(const StringTable &table, qint32 itemCount)
{
    const SlotLengths layout = SlotLengths::parse(table, itemCount);
    if (layout.error)
        throw *layout.error;

    MemoryStream compressed;
    DeflateStream compressor(compressed, CompressionLevel::Default, HeaderSize + 2 * layout.totalUnits + TrailerSize);
    ContentWriter content(compressor);
    char header[HeaderSize] = {};
    std::memcpy(header, Header, sizeof Header - 1);
    content.write(header, HeaderSize);
    for (qint32 row = 1; row <= itemCount; ++row) {
        const qint32 length = layout.lengths[row - 1];
        if (length > 0)
            content.writeSlot(table.cell(StringTable::TextColumn, row), length);
    }
    content.write(Trailer, TrailerSize);
    content.flush();
    compressor.finish();
    return compressed.takeBytes();
}

void WriteEncodedLanguageFile(const QString &path, const QByteArray &encoded)
{
    SaveWholeFile(path, encoded);
}

void WriteLanguageFile(const StringTable &table, qint32 itemCount, const QString &path)
{
    WriteEncodedLanguageFile(path, EncodeLanguageFile(table, itemCount));
}
