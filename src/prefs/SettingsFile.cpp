#include "SettingsFile.h"

#include "Application.h"
#include "ControlLook.h"
#include "FontText.h"
#include "IniFile.h"
#include "StrictInt.h"
#include "StringGrid.h"
#include "Unit2.h"

#include <QScopeGuard>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString FontsSection = u"Fonts"_s;
const QString ColorsSection = u"Colors"_s;
const QString LanguageSection = u"APPLICATION_LANGUAGE"_s;
const QString GridFontKey = u"String_grid"_s;
const QString FormFontKey = u"Form"_s;
const QString FixedColorKey = u"String_grid_color_1"_s;
const QString GridColorKey = u"String_grid_color_2"_s;
const QString FormColorKey = u"Form_color"_s;
const QString LanguageKey = u"name"_s;

const QString DefaultGridFont = u"-16777208|-13|Lucida Sans Unicode|0|96|10|nnnn"_s;
const QString DefaultFormFont = u"-16777208|-11|Tahoma|0|96|8|nnnn"_s;
constexpr ColorValue DefaultFixedColor = ColorValue::system(SystemColor::BtnShadow);
constexpr ColorValue DefaultGridColor = ColorValue::system(SystemColor::Window);
constexpr ColorValue DefaultFormColor = ColorValue::system(SystemColor::BtnFace);
const QString DefaultLanguage = u"default"_s;

QString settingsPath()
{
    return Application::instance()->programDirectory() + u"SETTINGS.ini"_s;
}

FontValue fontOf(const QString &text)
{
    FontValue font;
    TextToFont(text, font);
    return font;
}

// A control that was never given a font still shows its design font, which is
// the key's default.
FontValue currentFont(const QWidget &control, const QString &defaultText)
{
    return controlFont(control).value_or(fontOf(defaultText));
}

void readFont(const IniFile &ini, const QString &key, const QString &defaultText, QWidget &control)
{
    FontValue font = currentFont(control, defaultText);
    // The fields read before a bad one stay applied.
    const auto apply = qScopeGuard([&] { setControlFont(control, font); });
    TextToFont(ini.readString(FontsSection, key, defaultText), font);
}

ColorValue readColor(const IniFile &ini, const QString &key, ColorValue defaultColor)
{
    const std::optional<qint32> value = tryStrToInt(ini.readString(ColorsSection, key, QString()));
    return value ? ColorValue(*value) : defaultColor;
}

QString colorText(std::optional<ColorValue> color, ColorValue defaultColor)
{
    return QString::number(color.value_or(defaultColor).value());
}

} // namespace

void SettingsFile::read(const SettingsTargets &targets)
{
    const IniFile ini(settingsPath());
    m_keepStored = {Setting::GridFont,  Setting::FormFont,  Setting::FixedColor,
                    Setting::GridColor, Setting::FormColor, Setting::InterfaceLanguage};
    readFont(ini, GridFontKey, DefaultGridFont, targets.grid);
    m_keepStored.erase(Setting::GridFont);
    readFont(ini, FormFontKey, DefaultFormFont, targets.form);
    m_keepStored.erase(Setting::FormFont);
    setFixedColor(targets.grid, readColor(ini, FixedColorKey, DefaultFixedColor));
    setControlColor(targets.grid, readColor(ini, GridColorKey, DefaultGridColor));
    setControlColor(targets.form, readColor(ini, FormColorKey, DefaultFormColor));
    targets.interfaceLanguageName = ini.readString(LanguageSection, LanguageKey, DefaultLanguage);
    // Only a font text can stop the reading; everything after the fonts is read.
    m_keepStored.clear();
}

void SettingsFile::write(const SettingsTargets &targets)
{
    IniFile ini(settingsPath());
    const auto store = [&](Setting setting, const QString &section, const QString &key, const QString &value) {
        if (!m_keepStored.contains(setting))
            ini.writeString(section, key, value);
    };
    store(Setting::GridFont, FontsSection, GridFontKey, FontToText(currentFont(targets.grid, DefaultGridFont)));
    store(Setting::FormFont, FontsSection, FormFontKey, FontToText(currentFont(targets.form, DefaultFormFont)));
    store(Setting::FixedColor, ColorsSection, FixedColorKey, colorText(fixedColor(targets.grid), DefaultFixedColor));
    store(Setting::GridColor, ColorsSection, GridColorKey, colorText(controlColor(targets.grid), DefaultGridColor));
    store(Setting::FormColor, ColorsSection, FormColorKey, colorText(controlColor(targets.form), DefaultFormColor));
    // Without the dialog the name read at start is stored again.
    store(Setting::InterfaceLanguage, LanguageSection, LanguageKey,
          targets.dialog ? targets.dialog->cbb1->currentText() : targets.interfaceLanguageName);
}

void SettingsFile::setByUser(Setting setting)
{
    m_keepStored.erase(setting);
}
