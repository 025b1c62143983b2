#pragma once

#include "EditorSettings.h"
#include "MemorySettings.h"
#include "ReplaceSettings.h"
#include "SettingsValues.h"

#include <QString>

class QComboBox;
class QWidget;
class StringGrid;

// What the settings act on: the live main window and its grid, the interface
// language name read at start, and the settings dialog's language box, which holds
// the name to store. The box is null while the dialog does not exist yet.
struct SettingsTargets
{
    QWidget &form;
    StringGrid &grid;
    QString &interfaceLanguageName;
    const QComboBox *languageBox;
};

// The settings that the store keeps, one value each.
enum class Setting {
    GridFont,
    FormFont,
    FixedColor,
    GridColor,
    FormColor,
    InterfaceLanguage,
};

// Where the main window's look, the interface language and the editor's own settings
// are kept between runs.
class SettingsStore
{
public:
    virtual ~SettingsStore() = default;

    // Applies the stored settings to the live controls.
    virtual void read(const SettingsTargets &targets) = 0;
    // Raises "Unable to write to %s" when the store cannot be written.
    virtual void write(const SettingsValues &values) = 0;
    // The user has set `setting` through the settings dialog: the next writing stores
    // what the controls show for it, even when the reading never got as far as its
    // stored value. A store that writes every setting anyway has nothing to note.
    virtual void setByUser(Setting) {}

    // The editor's own settings: a missing one, or a value that does not parse, gives
    // its default.
    virtual EditorSettings readEditorSettings() = 0;
    // Stores `setting` as `settings` has it, and nothing else; raises "Unable to write
    // to %s" when the store cannot be written.
    virtual void writeEditorSetting(EditorSetting setting, const EditorSettings &settings) = 0;

    // The options of find and replace, read and written as the editor's own are. A store
    // that does not keep them gives the defaults and writes nothing.
    virtual ReplaceSettings readReplaceSettings() { return {}; }
    virtual void writeReplaceSetting(ReplaceSetting, const ReplaceSettings &) {}

    // The sources of the translation memory, read as the editor's own settings are and
    // written whole whenever the user adds or removes one. A store that does not keep
    // them has none and writes nothing.
    virtual MemorySettings readMemorySettings() { return {}; }
    virtual void writeMemorySettings(const MemorySettings &) {}
};
