#pragma once

#include "SystemColors.h"

#include <QColor>
#include <QtGlobal>

// A colour in the 32-bit encoding of the Windows toolkit: 0x00BBGGRR for a plain
// colour, 0xFF0000nn for system colour nn, which follows the desktop's palette.
class ColorValue
{
public:
    constexpr ColorValue() = default;
    constexpr explicit ColorValue(qint32 value) : m_value(value) {}

    static constexpr ColorValue system(SystemColor color)
    {
        return ColorValue(static_cast<qint32>(0xFF000000u | static_cast<quint32>(color)));
    }
    static ColorValue plain(const QColor &color);

    constexpr qint32 value() const { return m_value; }
    constexpr bool isSystem() const { return m_value < 0; }

    // As the toolkit's conversion to RGB: any value with the top bit set is the
    // system colour of its low byte; otherwise the high byte is ignored.
    QColor toQColor() const;

    friend constexpr bool operator==(ColorValue, ColorValue) = default;

private:
    qint32 m_value = 0;
};
