#pragma once

#include <QColor>

// The system colours of the design, taken from the desktop's palette.
enum class SystemColor {
    BtnFace,   // face of buttons and dialogs
    BtnShadow, // shadow edge of buttons; the fixed cells of a grid
    Window,    // background of edits and grids
};

QColor systemColor(SystemColor color);
