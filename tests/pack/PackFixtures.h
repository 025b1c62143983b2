#pragma once

// Bytes for the format tests, made with zlib's own one-shot functions and by hand,
// so that the code under test is never checked against itself.

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <zlib.h>

#include <initializer_list>
#include <stdexcept>
#include <vector>

namespace fixtures {

inline QByteArray zlibCompress(const QByteArray &plain, int level = Z_DEFAULT_COMPRESSION)
{
    uLongf size = compressBound(static_cast<uLong>(plain.size()));
    QByteArray out(static_cast<qsizetype>(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(plain.constData()),
                  static_cast<uLong>(plain.size()), level)
        != Z_OK)
        throw std::runtime_error("compress2 failed");
    out.truncate(static_cast<qsizetype>(size));
    return out;
}

// Inflates a complete zlib stream; anything else is a test failure.
inline QByteArray zlibInflate(const QByteArray &compressed)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        throw std::runtime_error("inflateInit failed");
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.constData()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    QByteArray out;
    char piece[65536];
    int result = Z_OK;
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(piece);
        stream.avail_out = sizeof piece;
        result = inflate(&stream, Z_NO_FLUSH);
        out.append(piece, static_cast<qsizetype>(sizeof piece - stream.avail_out));
    }
    inflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw std::runtime_error("not a complete zlib stream");
    return out;
}

inline QByteArray le32(qint32 value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// UTF-16 little-endian bytes of the given code units.
inline QByteArray le16(std::initializer_list<char16_t> units)
{
    QByteArray bytes;
    for (const char16_t u : units) {
        bytes.append(static_cast<char>(u & 0xFF));
        bytes.append(static_cast<char>(u >> 8));
    }
    return bytes;
}

inline QByteArray le16(const QString &text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

// An index file: 24 unread bytes, the table size T, 8 unread bytes, the offsets.
inline QByteArray indexBytes(qint32 tableSize, const std::vector<qint32> &offsets)
{
    QByteArray bytes(24, '\x11');
    bytes += le32(tableSize);
    bytes += QByteArray(8, '\x22');
    for (const qint32 offset : offsets)
        bytes += le32(offset);
    return bytes;
}

// An index file for slots of the given lengths in code units.
inline QByteArray indexForSlots(const std::vector<qint32> &lengths)
{
    std::vector<qint32> offsets;
    qint32 end = 0;
    for (const qint32 length : lengths)
        offsets.push_back(end += 2 * length);
    return indexBytes(static_cast<qint32>(4 * lengths.size()), offsets);
}

inline const QByteArray &languageHeader()
{
    static const QByteArray header = QByteArray("PDKMLFS v1.0") + QByteArray(20, '\0');
    return header;
}

inline const QByteArray &languageTrailer()
{
    static const QByteArray trailer("ENDOFFILE\0", 10);
    return trailer;
}

// The decompressed content of a language file with the given slot bytes.
inline QByteArray languagePlain(const QByteArray &slotBytes)
{
    return languageHeader() + slotBytes + languageTrailer();
}

} // namespace fixtures
