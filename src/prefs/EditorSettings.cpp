/*
 * Keeps the editor's settings in one section of an INI file. Nothing is cached: each call opens
 * the file anew, and each write changes a single key.
 */
#include "EditorSettings.h"

#include "IniFile.h"
#include "ProgramFolders.h"
#include "StrictInt.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString EditorSection = u"Editor"_s;
const QString ShowRoomLeftKey = u"Show_room_left"_s;
const QString ReferenceLanguageKey = u"Reference_language"_s;

} // namespace

EditorSettings ReadEditorSettings()
{
    const IniFile ini(SettingsFilePath());
    EditorSettings settings;
    // If the text is no number, the default from EditorSettings stands. 0 means off, and any other
    // number, such as 2, means on.
    if (const std::optional<qint32> shown = tryStrToInt(ini.readString(EditorSection, ShowRoomLeftKey, QString())))
        settings.showRoomLeft = *shown != 0;
    settings.referenceLanguage = ini.readString(EditorSection, ReferenceLanguageKey, QString());
    return settings;
}

void WriteShowRoomLeft(bool shown)
{
    IniFile(SettingsFileToWrite()).writeString(EditorSection, ShowRoomLeftKey, shown ? u"1"_s : u"0"_s);
}

void WriteReferenceLanguage(const QString &name)
{
    IniFile(SettingsFileToWrite()).writeString(EditorSection, ReferenceLanguageKey, name);
}
