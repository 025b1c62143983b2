/*
 * Gives a control its look twice over: resolved into the Qt font, palette or grid colour that
 * draws it, and unresolved as a dynamic property that the matching getter reads back. The getters
 * never consult the palette, so a font or colour set by other means is not reported. keepOwnFont
 * stores no property; it only cuts the control off from its parent's font and text colour.
 */
#include "ControlLook.h"

#include "StringGrid.h"

#include <QVariant>
#include <QWidget>

namespace {

constexpr char FontProperty[] = "korvexFont";
constexpr char ColorProperty[] = "korvexColor";
constexpr char FixedColorProperty[] = "korvexFixedColor";

// The property does not exist until a setter has run, and that absence becomes nullopt instead of
// a default value that would look like a given one.
template<typename Value>
std::optional<Value> given(const QWidget &control, const char *property)
{
    const QVariant value = control.property(property);
    if (!value.isValid())
        return std::nullopt;
    return value.value<Value>();
}

// Sets a role for the active and inactive states; disabled controls keep the
// palette's own greyed colours.
void setTextRoles(QPalette &colors, const QColor &color)
{
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text})
            colors.setColor(group, role, color);
}

} // namespace

void setControlFont(QWidget &control, const FontValue &font)
{
    control.setFont(font.toQFont());
    QPalette colors = control.palette();
    setTextRoles(colors, font.color().toQColor());
    control.setPalette(colors);
    control.setProperty(FontProperty, QVariant::fromValue(font));
}

std::optional<FontValue> controlFont(const QWidget &control)
{
    return given<FontValue>(control, FontProperty);
}

void setControlColor(QWidget &control, ColorValue color)
{
    QPalette colors = control.palette();
    // Without a group argument the colour goes to the active, inactive and disabled states alike.
    colors.setColor(QPalette::Window, color.toQColor());
    control.setPalette(colors);
    control.setProperty(ColorProperty, QVariant::fromValue(color));
}

// The overload is picked by static type: a grid passed as a plain QWidget gets the palette version
// above instead.
void setControlColor(StringGrid &grid, ColorValue color)
{
    grid.setColor(color.toQColor());
    grid.setProperty(ColorProperty, QVariant::fromValue(color));
}

std::optional<ColorValue> controlColor(const QWidget &control)
{
    return given<ColorValue>(control, ColorProperty);
}

void setFixedColor(StringGrid &grid, ColorValue color)
{
    grid.setFixedColor(color.toQColor());
    grid.setProperty(FixedColorProperty, QVariant::fromValue(color));
}

std::optional<ColorValue> fixedColor(const StringGrid &grid)
{
    return given<ColorValue>(grid, FixedColorProperty);
}

void keepOwnFont(QWidget &control)
{
    QFont font = control.font();
    // The values stay as they are; marking them all as resolved is what stops Qt from merging in
    // the parent's font.
    font.setResolveMask(QFont::AllPropertiesResolved);
    control.setFont(font);
    QPalette colors = control.palette();
    // Each colour is written back unchanged because setting a role marks it as the control's own,
    // and marked roles are not inherited. The disabled state is included, so greyed text is pinned
    // too.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text})
            colors.setColor(group, role, colors.color(group, role));
    control.setPalette(colors);
}
