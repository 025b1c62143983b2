#pragma once

#include "SettingsStore.h"

#include <set>

// SETTINGS.ini, in the program directory or, for an installed copy, in the user's
// configuration folder (see ProgramFolders.h): the grid's and the main window's fonts
// and colours and the interface language name, and the editor's own settings in the
// section [Editor], the options of find and replace in [Replace], the sources of the
// translation memory in [Memory].
class SettingsFile : public SettingsStore
{
public:
    // Missing keys, and a missing file, give the defaults; a colour that is not an
    // integer gives its default too. A font text that cannot be read raises its
    // error with the fonts read so far applied and nothing after it read.
    void read(const SettingsTargets &targets) override;
    // Each value is written as it comes, so a failure leaves the earlier ones written.
    // A value that the reading did not get through, the one that stopped it included,
    // keeps its stored text until the user sets it: the controls show only defaults
    // in its place.
    void write(const SettingsValues &values) override;
    void setByUser(Setting setting) override;
    EditorSettings readEditorSettings() override;
    void writeEditorSetting(EditorSetting setting, const EditorSettings &settings) override;
    ReplaceSettings readReplaceSettings() override;
    void writeReplaceSetting(ReplaceSetting setting, const ReplaceSettings &settings) override;
    MemorySettings readMemorySettings() override;
    // Source_1 to Source_n as `settings` has them; the keys after those that held a
    // source are emptied, so that a removed source ends the list.
    void writeMemorySettings(const MemorySettings &settings) override;

private:
    std::set<Setting> m_keepStored;
};
