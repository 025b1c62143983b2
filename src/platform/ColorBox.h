#pragma once

#include "ColorValue.h"

#include <QComboBox>

// The colour box of the Windows toolkit: a list of named colours, each item a
// square swatch and the name, 16 pixels high, without entries for no colour, the
// default colour or a custom colour. `changed` is emitted when the user chooses an
// item, never when the program sets the selection.
class ColorBox : public QComboBox
{
    Q_OBJECT

public:
    enum class ColorList {
        // The standard, extended and system colours by the names of their constants (clBtnFace).
        Constants,
        // The 16 standard colours by their plain names (Maroon), as a font dialog offers them.
        FontColors,
    };

    explicit ColorBox(QWidget *parent = nullptr, ColorList list = ColorList::Constants);

    // The colour of the selected item; black while none is selected.
    ColorValue selected() const;
    // Selects the item of `color`, or none when it is not listed.
    void setSelected(ColorValue color);

signals:
    void changed();
};
