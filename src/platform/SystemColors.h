#pragma once

#include <QColor>

// The Windows system colours, numbered by their indices; 25 has no role there.
enum class SystemColor {
    ScrollBar = 0,
    Background = 1, // the desktop
    ActiveCaption = 2,
    InactiveCaption = 3,
    Menu = 4,
    Window = 5, // background of edits and grids
    WindowFrame = 6,
    MenuText = 7,
    WindowText = 8,
    CaptionText = 9,
    ActiveBorder = 10,
    InactiveBorder = 11,
    AppWorkSpace = 12,
    Highlight = 13,
    HighlightText = 14,
    BtnFace = 15,   // face of buttons and dialogs
    BtnShadow = 16, // shadow edge of buttons; the fixed cells of a grid
    GrayText = 17,
    BtnText = 18,
    InactiveCaptionText = 19,
    BtnHighlight = 20,
    DkShadow3D = 21,
    Light3D = 22,
    InfoText = 23,
    InfoBk = 24,
    HotLight = 26,
    GradientActiveCaption = 27,
    GradientInactiveCaption = 28,
    MenuHighlight = 29,
    MenuBar = 30,
};

// The colour that the desktop's palette gives the role of `color`.
QColor systemColor(SystemColor color);

// The same by index; an index that names no role is black, as Windows gives it.
QColor systemColor(int index);
