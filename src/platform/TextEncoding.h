#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// How the bytes of a text file made on Windows hold its text. Windows reads profile
// (INI) files in UTF-16 when they start with its byte order mark, and in the ANSI
// code page otherwise; files made elsewhere are mostly UTF-8.
enum class TextEncoding {
    Utf8,
    Utf8WithMark,
    Utf16LittleEndian,
    Utf16BigEndian,
    Ansi,
};

struct DecodedText
{
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
};

// Bytes that start with a UTF-16 byte order mark are UTF-16 in its byte order; bytes
// that are valid UTF-8, with or without its mark, are UTF-8; any other bytes are in
// the ANSI code page. The mark is not part of the text. Encoding the text again in
// the encoding found gives back the same bytes, with one exception: an odd last byte
// of UTF-16, half a character, is dropped.
DecodedText decodeText(QByteArrayView bytes);

// The bytes of `text` in `encoding`, preceded by the encoding's byte order mark if it
// has one.
QByteArray encodeText(QStringView text, TextEncoding encoding);

// What reading `text` back gives once it has been encoded in `encoding`: a character
// that the encoding cannot hold is replaced as the encoding writes it.
QString storableText(QStringView text, TextEncoding encoding);
