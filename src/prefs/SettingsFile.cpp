/*
 * Moves the program's settings between SETTINGS.ini and the running program. The six settings of
 * look and language are read straight into the controls and written together, while the editor,
 * replace and memory settings travel in structs of their own. read() records in m_keepStored what
 * it could not get to, write() leaves those entries of the file alone, and setByUser() releases
 * one when the user has chosen a new value. The file is opened anew for each call.
 */
#include "SettingsFile.h"

#include "ControlLook.h"
#include "FontText.h"
#include "IniFile.h"
#include "ProgramFolders.h"
#include "StrictInt.h"
#include "StringGrid.h"

#include <QScopeGuard>

using namespace Qt::Literals::StringLiterals;

namespace {

// These sections and keys are the format of the user's existing files; after a change to one, the
// value stored under the old name is no longer found.
const QString FontsSection = u"Fonts"_s;
const QString ColorsSection = u"Colors"_s;
const QString LanguageSection = u"APPLICATION_LANGUAGE"_s;
const QString GridFontKey = u"String_grid"_s;
const QString FormFontKey = u"Form"_s;
const QString FixedColorKey = u"String_grid_color_1"_s;
const QString GridColorKey = u"String_grid_color_2"_s;
const QString FormColorKey = u"Form_color"_s;
const QString LanguageKey = u"name"_s;
const QString EditorSection = u"Editor"_s;
const QString ShowRoomLeftKey = u"Show_room_left"_s;
const QString ReferenceLanguageKey = u"Reference_language"_s;
const QString TypingLimitKey = u"Typing_limit"_s;
const QString SoftLimit = u"soft"_s;
const QString HardLimit = u"hard"_s;
const QString ReplaceSection = u"Replace"_s;
const QString MatchCaseKey = u"Match_case"_s;
const QString WholeWordsKey = u"Whole_words"_s;
const QString RegularExpressionKey = u"Regular_expression"_s;
const QString ScopeKey = u"Scope"_s;
const QString AllRowsScope = u"all"_s;
const QString RowsShownScope = u"shown"_s;
const QString MemorySection = u"Memory"_s;

QString sourceKey(qsizetype number)
{
    return u"Source_"_s + QString::number(number);
}

// Starts from the font that ShownFont gives for the default text and lays the stored fields over
// it. TextToFont raises an error on a bad number, which passes through here to read() and ends the
// reading there.
void readFont(const IniFile &ini, const QString &key, QStringView defaultText, QWidget &control)
{
    FontValue font = ShownFont(control, defaultText);
    // The fields read before a bad one stay applied.
    const auto apply = qScopeGuard([&] { setControlFont(control, font); });
    TextToFont(ini.readString(FontsSection, key, defaultText.toString()), font);
}

// Unlike a font, a colour never stops the reading: a missing entry or one that is not a number
// gives the default.
ColorValue readColor(const IniFile &ini, const QString &key, ColorValue defaultColor)
{
    const std::optional<qint32> value = tryStrToInt(ini.readString(ColorsSection, key, QString()));
    return value ? ColorValue(*value) : defaultColor;
}

// A switch of [Replace]: on only for a number other than 0, so that a value that does
// not parse is off, as without the setting.
bool readSwitch(const IniFile &ini, const QString &key)
{
    return tryStrToInt(ini.readString(ReplaceSection, key, QString())).value_or(0) != 0;
}

QString switchText(bool on)
{
    return on ? u"1"_s : u"0"_s;
}

// Decimal digits, the form that readColor parses again.
QString colorText(ColorValue color)
{
    return QString::number(color.value());
}

} // namespace

void SettingsFile::read(const SettingsTargets &targets)
{
    const IniFile ini(SettingsFilePath());
    // All six count as unread at first, and each font is struck off only after it was read. If the
    // grid font's text is bad, all six stay listed; if the form font's is, the other five do. The
    // next write() then cannot replace stored values that were never loaded.
    m_keepStored = {Setting::GridFont,  Setting::FormFont,  Setting::FixedColor,
                    Setting::GridColor, Setting::FormColor, Setting::InterfaceLanguage};
    readFont(ini, GridFontKey, DefaultGridFontText, targets.grid);
    m_keepStored.erase(Setting::GridFont);
    readFont(ini, FormFontKey, DefaultFormFontText, targets.form);
    m_keepStored.erase(Setting::FormFont);
    setFixedColor(targets.grid, readColor(ini, FixedColorKey, DefaultFixedColor));
    setControlColor(targets.grid, readColor(ini, GridColorKey, DefaultGridColor));
    setControlColor(targets.form, readColor(ini, FormColorKey, DefaultFormColor));
    targets.interfaceLanguageName = ini.readString(LanguageSection, LanguageKey, DefaultInterfaceLanguage.toString());
    // Only a font text can stop the reading; everything after the fonts is read.
    m_keepStored.clear();
}

void SettingsFile::write(const SettingsValues &values)
{
    IniFile ini(SettingsFileToWrite());
    // A setting still listed in m_keepStored is skipped, so its text in the file stays as it is, a
    // faulty font text included, until setByUser() or a complete read() takes it off the list.
    const auto store = [&](Setting setting, const QString &section, const QString &key, const QString &value) {
        if (!m_keepStored.contains(setting))
            ini.writeString(section, key, value);
    };
    store(Setting::GridFont, FontsSection, GridFontKey, FontToText(values.gridFont));
    store(Setting::FormFont, FontsSection, FormFontKey, FontToText(values.formFont));
    store(Setting::FixedColor, ColorsSection, FixedColorKey, colorText(values.fixedColor));
    store(Setting::GridColor, ColorsSection, GridColorKey, colorText(values.gridColor));
    store(Setting::FormColor, ColorsSection, FormColorKey, colorText(values.formColor));
    store(Setting::InterfaceLanguage, LanguageSection, LanguageKey, values.interfaceLanguageName);
}

// To be called before write() for a value the user chose; otherwise a setting that read() did not
// reach would not be stored. For one not on the list it does nothing.
void SettingsFile::setByUser(Setting setting)
{
    m_keepStored.erase(setting);
}

EditorSettings SettingsFile::readEditorSettings()
{
    const IniFile ini(SettingsFilePath());
    EditorSettings settings;
    // A missing entry or one that is not a number leaves the struct's default, which is on; "0"
    // turns it off and any other number leaves it on.
    if (const std::optional<qint32> shown = tryStrToInt(ini.readString(EditorSection, ShowRoomLeftKey, QString())))
        settings.showRoomLeft = *shown != 0;
    settings.referenceLanguage = ini.readString(EditorSection, ReferenceLanguageKey, QString());
    // Spaces around the word and its letter case do not count, so " Soft " is soft; a missing
    // entry is the hard limit.
    settings.softTypingLimit =
        ini.readString(EditorSection, TypingLimitKey, QString()).trimmed().compare(SoftLimit, Qt::CaseInsensitive) == 0;
    return settings;
}

// Takes the whole struct but writes only the named setting, so the other entries in the file stay
// untouched. The switch has no default branch, which lets a compiler warn when a new enumerator
// has no case.
void SettingsFile::writeEditorSetting(EditorSetting setting, const EditorSettings &settings)
{
    IniFile ini(SettingsFileToWrite());
    switch (setting) {
    case EditorSetting::ShowRoomLeft:
        ini.writeString(EditorSection, ShowRoomLeftKey, settings.showRoomLeft ? u"1"_s : u"0"_s);
        break;
    case EditorSetting::ReferenceLanguage:
        ini.writeString(EditorSection, ReferenceLanguageKey, settings.referenceLanguage);
        break;
    case EditorSetting::TypingLimit:
        ini.writeString(EditorSection, TypingLimitKey, settings.softTypingLimit ? SoftLimit : HardLimit);
        break;
    }
}

ReplaceSettings SettingsFile::readReplaceSettings()
{
    const IniFile ini(SettingsFilePath());
    ReplaceSettings settings;
    settings.matchCase = readSwitch(ini, MatchCaseKey);
    settings.wholeWords = readSwitch(ini, WholeWordsKey);
    settings.regularExpression = readSwitch(ini, RegularExpressionKey);
    settings.rowsShown =
        ini.readString(ReplaceSection, ScopeKey, QString()).trimmed().compare(RowsShownScope, Qt::CaseInsensitive) == 0;
    return settings;
}

void SettingsFile::writeReplaceSetting(ReplaceSetting setting, const ReplaceSettings &settings)
{
    IniFile ini(SettingsFileToWrite());
    switch (setting) {
    case ReplaceSetting::MatchCase:
        ini.writeString(ReplaceSection, MatchCaseKey, switchText(settings.matchCase));
        break;
    case ReplaceSetting::WholeWords:
        ini.writeString(ReplaceSection, WholeWordsKey, switchText(settings.wholeWords));
        break;
    case ReplaceSetting::RegularExpression:
        ini.writeString(ReplaceSection, RegularExpressionKey, switchText(settings.regularExpression));
        break;
    case ReplaceSetting::Scope:
        ini.writeString(ReplaceSection, ScopeKey, settings.rowsShown ? RowsShownScope : AllRowsScope);
        break;
    }
}

MemorySettings SettingsFile::readMemorySettings()
{
    const IniFile ini(SettingsFilePath());
    MemorySettings settings;
    // The loop has no upper bound and ends at the first blank entry: with Source_1, Source_2 and
    // Source_4 set, only the first two are read. Writing therefore has to number the sources
    // without a gap.
    for (qsizetype number = 1;; ++number) {
        const QString source = ini.readString(MemorySection, sourceKey(number), QString()).trimmed();
        if (source.isEmpty())
            break;
        settings.sources.append(source);
    }
    return settings;
}

// Numbers the sources from 1 in list order. An empty string in the list would end it there at the
// next reading.
void SettingsFile::writeMemorySettings(const MemorySettings &settings)
{
    IniFile ini(SettingsFileToWrite());
    qsizetype number = 1;
    for (const QString &source : settings.sources)
        ini.writeString(MemorySection, sourceKey(number++), source);
    // Goes on from the number after the last source and blanks what a longer list left behind.
    // With five stored and two now kept, it empties Source_3 to Source_5 and stops at Source_6.
    // Blanking only Source_3 would end the list for now, but Source_4 would come back as soon as a
    // third source was added.
    for (; !ini.readString(MemorySection, sourceKey(number), QString()).isEmpty(); ++number)
        ini.writeString(MemorySection, sourceKey(number), QString());
}
