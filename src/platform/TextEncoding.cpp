/*
 * Turns the bytes of a text file into a string and back, remembering the encoding so that a file
 * can be written as it was found. decodeText tries the byte order marks of UTF-16, then UTF-8, and
 * falls back to the ANSI code page, which needs no proof. storableText runs a text through the
 * same conversions without the mark, to show what would survive.
 */
#include "TextEncoding.h"

#include "AnsiText.h"

#include <QtEndian>

namespace {

constexpr QByteArrayView Utf8Mark = "\xEF\xBB\xBF";
constexpr QByteArrayView Utf16LittleEndianMark = "\xFF\xFE";
constexpr QByteArrayView Utf16BigEndianMark = "\xFE\xFF";

// Code units are taken as they come, so a lone surrogate survives a round trip.
QString fromUtf16(QByteArrayView bytes, bool bigEndian)
{
    // Halving rounds down, so 5 bytes give 2 code units and the fifth byte is left out.
    QString text(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype unit = 0; unit < text.size(); ++unit) {
        // The pair may lie at an odd address; Qt's endian functions ask for no alignment.
        const char *pair = bytes.data() + 2 * unit;
        text[unit] = QChar(bigEndian ? qFromBigEndian<quint16>(pair) : qFromLittleEndian<quint16>(pair));
    }
    return text;
}

QByteArray toUtf16(QStringView text, bool bigEndian)
{
    QByteArray bytes(2 * text.size(), Qt::Uninitialized);
    for (qsizetype unit = 0; unit < text.size(); ++unit) {
        char *pair = bytes.data() + 2 * unit;
        if (bigEndian)
            qToBigEndian<quint16>(text[unit].unicode(), pair);
        else
            qToLittleEndian<quint16>(text[unit].unicode(), pair);
    }
    return bytes;
}

} // namespace

DecodedText decodeText(QByteArrayView bytes)
{
    // Tested before UTF-8, where neither FF nor FE can occur: such bytes would otherwise end up as
    // ANSI.
    if (bytes.startsWith(Utf16LittleEndianMark))
        return {fromUtf16(bytes.sliced(Utf16LittleEndianMark.size()), false), TextEncoding::Utf16LittleEndian};
    if (bytes.startsWith(Utf16BigEndianMark))
        return {fromUtf16(bytes.sliced(Utf16BigEndianMark.size()), true), TextEncoding::Utf16BigEndian};

    const bool marked = bytes.startsWith(Utf8Mark);
    const QByteArrayView body = marked ? bytes.sliced(Utf8Mark.size()) : bytes;
    // Valid UTF-8 is exactly what comes back unchanged from decoding and encoding:
    // a broken, overlong or cut-off sequence comes back as replacement characters.
    QString text = QString::fromUtf8(body);
    // A lone byte E9 decodes to U+FFFD, which encodes as EF BF BD: not the same, so not UTF-8.
    // Empty input compares equal and counts as UTF-8.
    if (text.toUtf8() == body)
        return {std::move(text), marked ? TextEncoding::Utf8WithMark : TextEncoding::Utf8};
    // Decodes all the bytes, not the body: a UTF-8 mark before invalid UTF-8 stays in the text as
    // ANSI characters.
    return {fromAnsi(bytes), TextEncoding::Ansi};
}

QByteArray encodeText(QStringView text, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        return text.toUtf8();
    case TextEncoding::Utf8WithMark:
        return Utf8Mark.toByteArray() + text.toUtf8();
    case TextEncoding::Utf16LittleEndian:
        return Utf16LittleEndianMark.toByteArray() + toUtf16(text, false);
    case TextEncoding::Utf16BigEndian:
        return Utf16BigEndianMark.toByteArray() + toUtf16(text, true);
    case TextEncoding::Ansi:
        break;
    }
    return toAnsi(text);
}

QString storableText(QStringView text, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
    case TextEncoding::Utf8WithMark:
        // Only a lone surrogate changes here, since UTF-8 has no form for it.
        return QString::fromUtf8(text.toUtf8());
    case TextEncoding::Utf16LittleEndian:
    case TextEncoding::Utf16BigEndian:
        return text.toString();
    case TextEncoding::Ansi:
        break;
    }
    return fromAnsi(toAnsi(text));
}
