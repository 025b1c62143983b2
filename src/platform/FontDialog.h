#pragma once

#include "FontValue.h"

#include <QObject>

class QFontDialog;
class QWidget;
class ColorBox;

// The font dialog of the Windows toolkit: face, size, styles, the effects (underline,
// strikeout, colour) and an Apply button. It starts from its own font; Apply makes
// the font chosen at that moment its font and emits `applied`, OK makes the chosen
// font its font, Cancel leaves it as it was.
class FontDialog : public QObject
{
    Q_OBJECT

public:
    FontDialog(const FontValue &font, QWidget *owner);

    const FontValue &font() const { return m_font; }

    // Shows the dialog modally; true when it was confirmed with OK.
    bool execute();

signals:
    void applied();

private:
    FontValue chosenFont(const QFontDialog &dialog, const ColorBox &colors) const;

    FontValue m_font;
    QWidget *m_owner;
};
