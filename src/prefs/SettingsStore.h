#pragma once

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

// Where the main window's look and the interface language are kept between runs.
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
};
