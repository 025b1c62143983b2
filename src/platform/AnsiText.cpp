#include "AnsiText.h"

#include <algorithm>
#include <array>

namespace {

// The characters of the bytes 0x80 to 0xBF. Windows leaves 0x98 unassigned and
// reads it as U+0098, which keeps that byte too.
constexpr std::array<char16_t, 64> UpperPunctuation = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

// The bytes 0xC0 to 0xFF are the Cyrillic capitals and small letters А to я in order.
constexpr unsigned char FirstLetterByte = 0xC0;
constexpr char16_t FirstLetter = 0x0410;
constexpr char16_t LastLetter = 0x044F;

char16_t characterOf(unsigned char byte)
{
    if (byte < 0x80)
        return byte;
    if (byte >= FirstLetterByte)
        return static_cast<char16_t>(FirstLetter + (byte - FirstLetterByte));
    return UpperPunctuation[byte - 0x80];
}

char byteOf(char16_t character)
{
    if (character < 0x80)
        return static_cast<char>(character);
    if (character >= FirstLetter && character <= LastLetter)
        return static_cast<char>(FirstLetterByte + (character - FirstLetter));
    const auto found = std::find(UpperPunctuation.begin(), UpperPunctuation.end(), character);
    if (found == UpperPunctuation.end())
        return '?';
    return static_cast<char>(0x80 + (found - UpperPunctuation.begin()));
}

} // namespace

QString fromAnsi(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    std::transform(bytes.begin(), bytes.end(), text.begin(),
                   [](char byte) { return QChar(characterOf(static_cast<unsigned char>(byte))); });
    return text;
}

QByteArray toAnsi(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character beyond the first plane is one "?", not one for each half.
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        bytes.append(pair ? '?' : byteOf(text[i].unicode()));
        if (pair)
            ++i;
    }
    return bytes;
}
