/*
 * Does the font arithmetic in the toolkit's 32-bit integers and builds the Qt font from the
 * result. The height is the stored quantity; size and setSize convert through mulDiv at the font's
 * own pixels per inch, which need not be the screen's.
 */
#include "FontValue.h"

#include <QGuiApplication>
#include <QScreen>

#include <limits>

namespace {

constexpr qint32 PointsPerInch = 72;

// Negation as the toolkit's 32-bit arithmetic does it: the lowest value stays itself.
qint32 negated(qint32 value)
{
    // Negating in 64 bits avoids signed overflow; narrowing then wraps 2147483648 back to
    // -2147483648.
    return static_cast<qint32>(-static_cast<qint64>(value));
}

} // namespace

qint32 screenPixelsPerInch()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        return qRound(screen->logicalDotsPerInchY());
    return 96;
}

qint32 mulDiv(qint32 a, qint32 b, qint32 c)
{
    if (c == 0)
        return -1;
    const qint64 product = static_cast<qint64>(a) * b;
    // Half the divisor is added to magnitudes and the sign is put back afterwards, so both signs
    // round alike: for -11 * 72 / 96 this is (792 + 48) / 96 = 8, giving -8.
    const qint64 magnitude = (qAbs(product) + qAbs(static_cast<qint64>(c)) / 2) / qAbs(static_cast<qint64>(c));
    const qint64 result = (product < 0) != (c < 0) ? -magnitude : magnitude;
    if (result < std::numeric_limits<qint32>::min() || result > std::numeric_limits<qint32>::max())
        return -1;
    return static_cast<qint32>(result);
}

FontValue::FontValue()
    : m_color(ColorValue::system(SystemColor::WindowText)), m_height(-11), m_name(QStringLiteral("MS Sans Serif")),
      m_pixelsPerInch(screenPixelsPerInch())
{
}

qint32 FontValue::size() const
{
    // Height -11 at 96 pixels per inch gives -8, negated to 8 points.
    return negated(mulDiv(m_height, PointsPerInch, m_pixelsPerInch));
}

void FontValue::setSize(qint32 size)
{
    // Size 8 at 96 pixels per inch gives (768 + 36) / 72 = 11, stored as -11.
    m_height = negated(mulDiv(size, m_pixelsPerInch, PointsPerInch));
}

QFont FontValue::toQFont() const
{
    QFont font;
    font.setFamily(m_name);
    // The height is widened before qAbs because the lowest 32-bit value has no positive
    // counterpart, then capped to fit an int.
    if (m_height != 0)
        font.setPixelSize(
            static_cast<int>(qMin<qint64>(qAbs(static_cast<qint64>(m_height)), std::numeric_limits<int>::max())));
    font.setBold(m_style.testFlag(FontStyle::Bold));
    font.setItalic(m_style.testFlag(FontStyle::Italic));
    font.setUnderline(m_style.testFlag(FontStyle::Underline));
    font.setStrikeOut(m_style.testFlag(FontStyle::StrikeOut));
    font.setFixedPitch(m_pitch == FontPitch::Fixed);
    font.setStyleHint(m_pitch == FontPitch::Fixed ? QFont::TypeWriter : QFont::AnyStyle);
    font.setResolveMask(QFont::AllPropertiesResolved);
    return font;
}
