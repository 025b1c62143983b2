#pragma once

#include "ColorValue.h"
#include "FontValue.h"

#include <optional>

class QWidget;
class StringGrid;

// The font and colours of a control as the Windows toolkit gives them. Each is drawn
// through the control's Qt font and palette and also kept on the control, so that it
// can be stored as it was given: a system colour stays a system colour. A control
// that was never given one still has its design font or colour.

// The font reaches the widgets under `control` that take their parent's font; its
// colour is the text colour of the control and of those widgets.
void setControlFont(QWidget &control, const FontValue &font);
std::optional<FontValue> controlFont(const QWidget &control);

// A window's colour, the background of the widgets under it that have none of their own.
void setControlColor(QWidget &control, ColorValue color);
// A grid's colour, the background of its cells other than the fixed ones.
void setControlColor(StringGrid &grid, ColorValue color);
std::optional<ColorValue> controlColor(const QWidget &control);

void setFixedColor(StringGrid &grid, ColorValue color);
std::optional<ColorValue> fixedColor(const StringGrid &grid);

// Makes the control's present font and text colour its own, so that a font given to
// its parent no longer reaches it.
void keepOwnFont(QWidget &control);
