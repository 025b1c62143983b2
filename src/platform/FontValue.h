#pragma once

#include "ColorValue.h"

#include <QFlags>
#include <QFont>
#include <QString>

enum class FontPitch : qint32 { Default = 0, Variable = 1, Fixed = 2 };

enum class FontStyle { Bold = 0x1, Italic = 0x2, Underline = 0x4, StrikeOut = 0x8 };
Q_DECLARE_FLAGS(FontStyles, FontStyle)
Q_DECLARE_OPERATORS_FOR_FLAGS(FontStyles)

// A font as the Windows toolkit holds one: colour, height, face name, pitch, the
// pixels per inch its point size is reckoned at, and four styles. The height is kept;
// the size in points follows from it and setting the size sets the height, both
// rounded half away from zero. A negative height is a character height in pixels, a
// positive one a cell height. The character set is not kept.
class FontValue
{
public:
    // MS Sans Serif, height -11, clWindowText, at the screen's pixels per inch.
    FontValue();

    ColorValue color() const { return m_color; }
    void setColor(ColorValue color) { m_color = color; }
    qint32 height() const { return m_height; }
    void setHeight(qint32 height) { m_height = height; }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    FontPitch pitch() const { return m_pitch; }
    void setPitch(FontPitch pitch) { m_pitch = pitch; }
    qint32 pixelsPerInch() const { return m_pixelsPerInch; }
    void setPixelsPerInch(qint32 pixelsPerInch) { m_pixelsPerInch = pixelsPerInch; }
    // -round(height * 72 / pixels per inch).
    qint32 size() const;
    // height := -round(size * pixels per inch / 72).
    void setSize(qint32 size);
    FontStyles style() const { return m_style; }
    void setStyle(FontStyles style) { m_style = style; }

    // The Qt font that draws it, every property its own so that none is taken
    // from a parent widget. Qt sizes fonts by character height only, so a cell
    // height is drawn as a character height of as many pixels; a zero height keeps
    // Qt's default size.
    QFont toQFont() const;

    friend bool operator==(const FontValue &, const FontValue &) = default;

private:
    ColorValue m_color;
    qint32 m_height;
    QString m_name;
    FontPitch m_pitch = FontPitch::Default;
    qint32 m_pixelsPerInch;
    FontStyles m_style;
};

// The logical pixels per inch of the primary screen; 96 without one.
qint32 screenPixelsPerInch();

// a * b / c rounded half away from zero, as the Windows MulDiv: -1 when c is zero or
// the result does not fit in 32 bits.
qint32 mulDiv(qint32 a, qint32 b, qint32 c);
