// Feeds language files to the decoder, then encodes what it decoded and decodes that
// again: the texts must come back the same, line breaks stored as LF.
//
// The input starts with a byte f, then (f & 31) rows of the table, each a little-endian
// 24-bit signed slot length, enough to reach past the inflater's 256 KiB pieces; the
// rest is the file. Bits 5 and 6 of f say what the rest is:
//   0 or 3: the file's bytes, to try the inflater on streams damaged in every way;
//   1: the file's content, which is compressed here, so that most runs reach the slots;
//   2: as 1, the content repeated until it fills every slot (up to 1 MiB), for long slots.
// When the content is known, the texts are also taken from it directly, as an
// independent check of the decoder. Bit 7 of f puts a non-numeric length in the last row.

#include "LanguageFile.h"
#include "RuntimeErrors.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qsizetype HeaderSize = 32;
constexpr QByteArrayView Header = "PDKMLFS v1.0";
constexpr QByteArrayView Trailer("ENDOFFILE\0", 10);
constexpr qsizetype MaxRepeatedContent = 1024 * 1024;

enum class FileKind { Bytes, Content, RepeatedContent };

struct Input
{
    std::vector<qint32> lengths; // of every row, the one made non-numeric included
    FileKind kind = FileKind::Bytes;
    bool badLastLength = false;
    QByteArray rest;
};

std::optional<Input> parse(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return std::nullopt;
    const int rows = data[0] & 31;
    const int kind = (data[0] >> 5) & 3;
    std::size_t at = 1;
    if (size < at + 3 * std::size_t(rows))
        return std::nullopt;
    Input input;
    input.kind = kind == 1 ? FileKind::Content : kind == 2 ? FileKind::RepeatedContent : FileKind::Bytes;
    input.badLastLength = rows > 0 && (data[0] & 0x80) != 0;
    for (int k = 0; k < rows; ++k, at += 3) {
        const std::uint32_t raw = data[at] | data[at + 1] << 8 | std::uint32_t(data[at + 2]) << 16;
        input.lengths.push_back(static_cast<qint32>(raw << 8) >> 8);
    }
    input.rest = QByteArray(reinterpret_cast<const char *>(data + at), static_cast<qsizetype>(size - at));
    return input;
}

qint64 positiveUnits(const std::vector<qint32> &lengths)
{
    qint64 units = 0;
    for (const qint32 length : lengths)
        units += std::max<qint32>(length, 0);
    return units;
}

QByteArray repeatedToFill(const QByteArray &content, const std::vector<qint32> &lengths)
{
    const qint64 wanted = std::min<qint64>(HeaderSize + 2 * positiveUnits(lengths), MaxRepeatedContent);
    if (content.isEmpty())
        return content;
    QByteArray filled = content.repeated(static_cast<qsizetype>(wanted / content.size() + 1));
    filled.truncate(static_cast<qsizetype>(wanted));
    return filled;
}

QByteArray compressed(const QByteArray &content)
{
    uLongf size = compressBound(static_cast<uLong>(content.size()));
    QByteArray out(static_cast<qsizetype>(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(content.constData()),
                  static_cast<uLong>(content.size()), 1)
        != Z_OK)
        std::abort();
    out.truncate(static_cast<qsizetype>(size));
    return out;
}

// The texts of the slots in `content`: every unit of the slot, then the zero units
// taken out; nothing when the content ends inside a slot.
std::optional<std::vector<QString>> textsIn(QByteArrayView content, const std::vector<qint32> &lengths)
{
    std::vector<QString> texts;
    qsizetype at = HeaderSize;
    for (const qint32 length : lengths) {
        QString text;
        if (length > 0) {
            if (content.size() < at + 2 * qsizetype(length))
                return std::nullopt;
            text.resize(length);
            qFromLittleEndian<char16_t>(content.data() + at, length, text.data());
            text.remove(QChar(0));
            at += 2 * qsizetype(length);
        }
        texts.push_back(text);
    }
    return texts;
}

MemoryStringTable tableOf(const Input &input)
{
    const int rows = static_cast<int>(input.lengths.size());
    MemoryStringTable table(rows + 1);
    for (int k = 1; k <= rows; ++k) {
        table.setCell(StringTable::SlotLengthColumn, k, QString::number(input.lengths[k - 1]));
        table.setCell(StringTable::TextColumn, k, u"old"_s);
    }
    if (input.badLastLength)
        table.setCell(StringTable::SlotLengthColumn, rows, u"x"_s);
    return table;
}

std::vector<QString> textsOf(const StringTable &table, int rows)
{
    std::vector<QString> texts;
    for (int k = 1; k <= rows; ++k)
        texts.push_back(table.cell(StringTable::TextColumn, k));
    return texts;
}

// A failed read must change no row.
void checkUnchanged(const StringTable &table, int rows)
{
    for (const QString &text : textsOf(table, rows))
        if (text != u"old")
            __builtin_trap();
}

// The encoded file, inflated by zlib itself, holds exactly the header, the texts in
// their slots and the trailer; decoding it gives the texts once more.
void checkRoundTrip(const StringTable &decoded, const std::vector<qint32> &lengths)
{
    const int rows = static_cast<int>(lengths.size());
    std::vector<QString> expected = textsOf(decoded, rows);
    for (QString &text : expected)
        text.replace(u'\r', u'\n');

    const QByteArray encoded = EncodeLanguageFile(decoded, rows);
    const qint64 contentSize = HeaderSize + 2 * positiveUnits(lengths) + Trailer.size();
    QByteArray content(static_cast<qsizetype>(contentSize + 1), Qt::Uninitialized);
    uLongf produced = static_cast<uLongf>(content.size());
    if (uncompress(reinterpret_cast<Bytef *>(content.data()), &produced,
                   reinterpret_cast<const Bytef *>(encoded.constData()), static_cast<uLong>(encoded.size()))
            != Z_OK
        || qint64(produced) != contentSize)
        __builtin_trap();
    content.truncate(static_cast<qsizetype>(produced));
    if (!content.startsWith(Header) || content.mid(Header.size(), HeaderSize - Header.size()).count('\0') != 20
        || !content.endsWith(Trailer) || textsIn(content, lengths) != expected)
        __builtin_trap();

    MemoryStringTable again(rows + 1);
    for (int k = 1; k <= rows; ++k)
        again.setCell(StringTable::SlotLengthColumn, k, QString::number(lengths[k - 1]));
    DecodeLanguageFile(again, rows, encoded);
    if (textsOf(again, rows) != expected)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::optional<Input> input = parse(data, size);
    if (!input)
        return 0;
    const int rows = static_cast<int>(input->lengths.size());
    std::vector<qint32> readLengths = input->lengths;
    if (input->badLastLength)
        readLengths.pop_back();

    std::optional<QByteArray> content;
    if (input->kind == FileKind::Content)
        content = input->rest;
    else if (input->kind == FileKind::RepeatedContent)
        content = repeatedToFill(input->rest, readLengths);
    const QByteArray file = content ? compressed(*content) : input->rest;
    const std::optional<std::vector<QString>> expected =
        content ? textsIn(*content, readLengths) : std::optional<std::vector<QString>>();

    MemoryStringTable table = tableOf(*input);
    try {
        DecodeLanguageFile(table, rows, file);
    } catch (const StreamReadError &) {
        // With the content known, only a content that ends inside a slot is too short.
        if (content && expected)
            __builtin_trap();
        checkUnchanged(table, rows);
        return 0;
    } catch (const ConvertError &) {
        if (!input->badLastLength || (content && !expected))
            __builtin_trap();
        checkUnchanged(table, rows);
        return 0;
    } catch (const RuntimeError &) {
        if (content) // a stream compressed here is sound
            __builtin_trap();
        checkUnchanged(table, rows);
        return 0;
    }
    if (input->badLastLength || (content && !expected))
        __builtin_trap();
    for (int k = 1; k <= rows; ++k) {
        const QString &text = table.cell(StringTable::TextColumn, k);
        if (text.contains(QChar(0)) || text.size() > std::max(0, input->lengths[k - 1]))
            __builtin_trap();
    }
    if (expected && textsOf(table, rows) != *expected)
        __builtin_trap();
    checkRoundTrip(table, input->lengths);
    return 0;
}
