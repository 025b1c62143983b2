#pragma once

#include <QString>
#include <QStringList>

// Where the program keeps its files. A portable copy keeps them in its program
// folder, the executable's, as long as that folder holds SETTINGS.ini or may be
// written. An installed copy, whose folder (/usr/bin) is neither, keeps its settings
// in the user's configuration folder, $XDG_CONFIG_HOME/korvex, its state (the recovery
// journals and the saves it replaced) in the user's state folder,
// $XDG_STATE_HOME/korvex, and reads interface language files from the user's data
// folder, $XDG_DATA_HOME/korvex, and from the folder share/korvex that is installed
// beside its bin folder.

// The settings file in use. Asking makes no folder.
QString SettingsFilePath();

// The settings file in use; the user's configuration folder is made when it is
// missing. A folder that cannot be made leaves the writing to fail on the file.
QString SettingsFileToWrite();

// The folder of the program's state, ending in "/": the user's state folder
// ($XDG_STATE_HOME/korvex, ~/.local/state/korvex when that is not set), or for a portable
// copy the folder "state" beside its settings. Asking makes no folder.
QString StateFolder();

// The folders that interface language files are listed from, each ending in "/", in
// the order in which a name is looked for (the first that holds a name wins): the
// program folder or the user's data folder, then the installed share/korvex.
QStringList InterfaceLanguageFolders();

// The folder of the interface language file `name`: the first of those folders that
// holds it, or the first of them when none does.
QString InterfaceLanguageFolder(const QString &name);
