// Feeds arbitrary text to the readers of the settings' values: the one-line font text,
// read into a font and written out again, and the colour values, which the settings
// read with the strict integer conversion. Both are then turned into what the windows
// draw with.

#include "ColorValue.h"
#include "FontText.h"
#include "FontValue.h"
#include "GuiApplication.h"
#include "RuntimeErrors.h"
#include "StrictInt.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString Delimiter = u"|"_s;

// Taking the text apart token by token ends, and loses nothing but the delimiters.
void checkTokens(const QString &text)
{
    QString rest = text;
    QString joined;
    while (!rest.isEmpty()) {
        const qsizetype before = rest.size();
        const QString token = NextToken(Delimiter, rest);
        if (token.contains(u'|') || (rest.size() >= before && !token.isEmpty()) || (token.isEmpty() && !rest.isEmpty()))
            __builtin_trap();
        joined += token;
    }
    QString expected = text;
    expected.remove(u'|');
    if (joined != expected)
        __builtin_trap();
}

// A point size survives being turned into a height and back when a point takes at
// least one pixel and the height fits in 32 bits.
bool sizeSurvives(const FontValue &font)
{
    const qint64 ppi = font.pixelsPerInch();
    return ppi >= 72 && qAbs(qint64(font.size())) * ppi / 72 + 1 < std::numeric_limits<qint32>::max();
}

void checkFontText(const QString &text)
{
    FontValue font;
    try {
        TextToFont(text, font);
    } catch (const ConvertError &) {
        return;
    }
    font.toQFont();
    font.color().toQColor();

    // What FontToText writes, TextToFont reads back.
    const QString written = FontToText(font);
    FontValue again;
    TextToFont(written, again);
    if (again.color() != font.color() || again.name() != font.name() || again.pitch() != font.pitch()
        || again.pixelsPerInch() != font.pixelsPerInch() || again.style() != font.style())
        __builtin_trap();
    if (sizeSurvives(font) && again.size() != font.size())
        __builtin_trap();
}

void checkColorValue(const QString &text)
{
    const std::optional<qint32> value = tryStrToInt(text);
    if (!value)
        return;
    const ColorValue color(*value);
    const QColor drawn = color.toQColor();
    if (!color.isSystem() && ColorValue::plain(drawn).value() != (*value & 0xFFFFFF))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    EnsureGuiApplication();
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    checkTokens(text);
    checkFontText(text);
    checkColorValue(text);
    return 0;
}
