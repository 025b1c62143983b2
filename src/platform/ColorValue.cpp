/*
 * Packs red into the low byte and blue into the third, so pure red is 0x0000FF, and unpacks
 * likewise; alpha is dropped.
 */
#include "ColorValue.h"

ColorValue ColorValue::plain(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return ColorValue(rgb.red() | rgb.green() << 8 | rgb.blue() << 16);
}

QColor ColorValue::toQColor() const
{
    if (isSystem())
        return systemColor(m_value & 0xFF);
    return QColor(m_value & 0xFF, (m_value >> 8) & 0xFF, (m_value >> 16) & 0xFF);
}
