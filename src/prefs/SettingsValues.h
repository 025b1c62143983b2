#pragma once

#include "ColorValue.h"
#include "FontValue.h"

#include <QString>
#include <QStringView>

class QWidget;
struct SettingsTargets;

// What the settings keep: the fonts and colours of the main window and its grid, and
// the name of the interface language file.
struct SettingsValues
{
    FontValue gridFont;
    FontValue formFont;
    ColorValue fixedColor;
    ColorValue gridColor;
    ColorValue formColor;
    QString interfaceLanguageName;
};

// The design look, which is also what a missing setting gives.
inline constexpr QStringView DefaultGridFontText = u"-16777208|-13|Lucida Sans Unicode|0|96|10|nnnn";
inline constexpr QStringView DefaultFormFontText = u"-16777208|-11|Tahoma|0|96|8|nnnn";
inline constexpr ColorValue DefaultFixedColor = ColorValue::system(SystemColor::BtnShadow);
inline constexpr ColorValue DefaultGridColor = ColorValue::system(SystemColor::Window);
inline constexpr ColorValue DefaultFormColor = ColorValue::system(SystemColor::BtnFace);
inline constexpr QStringView DefaultInterfaceLanguage = u"default";

// The font a control shows: the one it was given, else its design font, written as
// `designText`.
FontValue ShownFont(const QWidget &control, QStringView designText);

// What the live controls show at this moment: a control never given a font or colour
// still has its design look. The language name is the text of the settings dialog's
// language box, or, while there is no dialog, the name read at start.
SettingsValues CurrentSettings(const SettingsTargets &targets);
