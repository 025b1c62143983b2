/*
 * Keeps m_bytes larger than its content and counts the bytes written in m_size. Every append asks
 * room() for space before it writes, and take() cuts the spare bytes off.
 */
#include "Utf8Writer.h"

#include <algorithm>
#include <cstring>

Utf8Writer::Utf8Writer(qsizetype expectedBytes)
{
    m_bytes.resize(std::max<qsizetype>(expectedBytes, 256));
}

char *Utf8Writer::room(qsizetype bytes)
{
    // Growth at least doubles the buffer and may move it, so a pointer from room() holds only
    // until the next call.
    if (m_bytes.size() - m_size < bytes)
        m_bytes.resize(std::max(2 * m_bytes.size(), m_size + bytes));
    return m_bytes.data() + m_size;
}

void Utf8Writer::append(QStringView text)
{
    char *out = room(m_encoder.requiredSpace(text.size()));
    m_size = m_encoder.appendToBuffer(out, text) - m_bytes.constData();
}

void Utf8Writer::append(QLatin1StringView ascii)
{
    std::memcpy(room(ascii.size()), ascii.data(), static_cast<size_t>(ascii.size()));
    m_size += ascii.size();
}

void Utf8Writer::appendNumber(qint64 value)
{
    char digits[24];
    char *end = digits + sizeof digits;
    char *start = end;
    const bool negative = value < 0;
    // Negated as unsigned, since the lowest qint64 has no positive counterpart: its magnitude is
    // 2^63.
    quint64 magnitude = negative ? 0 - quint64(value) : quint64(value);
    do {
        *--start = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative)
        *--start = '-';
    append(QLatin1StringView(start, end - start));
}

QByteArray Utf8Writer::take()
{
    m_bytes.resize(m_size);
    m_size = 0;
    return std::move(m_bytes);
}
