/*
 * Reads an integer from left to right in one pass: blanks, sign, base prefix, digits. tryStrToInt
 * answers a refusal with nothing, which StrToInt turns into a ConvertError.
 */
#include "StrictInt.h"

#include "RuntimeErrors.h"

namespace {

int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    int value = -1;
    if (u >= u'0' && u <= u'9')
        value = u - u'0';
    else if (u >= u'a' && u <= u'f')
        value = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
        value = u - u'A' + 10;
    // In a decimal number 'a' gives 10, which is not below the base, and is refused.
    return value < base ? value : -1;
}

} // namespace

std::optional<qint32> tryStrToInt(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < n && text[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // Without a digit, as in "", "-" or "0x", there is no number.
    if (i == n)
        return std::nullopt;

    // Hexadecimal numbers may use all 32 bits ("$FFFFFFFF" is -1); decimal ones must fit in range.
    const qint64 limit =
        base == 16 ? Q_INT64_C(0xFFFFFFFF) : (negative ? Q_INT64_C(2147483648) : Q_INT64_C(2147483647));
    qint64 value = 0;
    for (; i < n; ++i) {
        const int digit = digitValue(text[i], base);
        if (digit < 0)
            return std::nullopt;
        value = value * base + digit;
        // Checked after each digit, so that a long text cannot overflow the 64 bits.
        if (value > limit)
            return std::nullopt;
    }
    // The bits become signed before the sign applies: "-$FFFFFFFF" is 1.
    if (base == 16)
        value = static_cast<qint32>(static_cast<quint32>(value));
    return static_cast<qint32>(negative ? -value : value);
}

qint32 StrToInt(const QString &text)
{
    if (const auto value = tryStrToInt(text))
        return *value;
    throw ConvertError(text);
}
