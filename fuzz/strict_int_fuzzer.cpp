// Feeds arbitrary text to the strict integer conversion and compares it with a reading
// of its own: blanks, a sign, "$" or "0x" for hexadecimal, then nothing but digits; a
// decimal value must fit in 32 signed bits, a hexadecimal one may use all 32 bits.

#include "RuntimeErrors.h"
#include "StrictInt.h"

#include <QRegularExpression>
#include <QString>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

using namespace Qt::Literals::StringLiterals;

namespace {

std::optional<qint32> expectedValue(const QString &text)
{
    static const QRegularExpression decimal(u"^ *([-+]?)([0-9]+)\\z"_s);
    static const QRegularExpression hexadecimal(u"^ *([-+]?)(?:\\$|0[xX])([0-9a-fA-F]+)\\z"_s);
    QRegularExpressionMatch match = hexadecimal.match(text);
    const bool hex = match.hasMatch();
    if (!hex)
        match = decimal.match(text);
    if (!match.hasMatch())
        return std::nullopt;

    const std::string digits = match.captured(2).toStdString();
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, hex ? 16 : 10);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    const bool negative = match.captured(1) == u"-";
    if (hex) {
        if (magnitude > 0xFFFFFFFFu)
            return std::nullopt;
        // The 32 bits are a signed value; its sign then flips it, wrapping around.
        const auto value = static_cast<std::uint32_t>(magnitude);
        return static_cast<qint32>(negative ? 0u - value : value);
    }
    if (magnitude > (negative ? 2147483648u : 2147483647u))
        return std::nullopt;
    return static_cast<qint32>(negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const std::optional<qint32> value = tryStrToInt(text);
    if (value != expectedValue(text))
        __builtin_trap();
    try {
        if (StrToInt(text) != value)
            __builtin_trap();
    } catch (const ConvertError &error) {
        if (value || error.message() != u'\'' + text + u"' is not a valid integer value"_s)
            __builtin_trap();
    }
    return 0;
}
