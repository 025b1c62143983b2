#pragma once

#include <QString>

class QWidget;
class StringGrid;
class TForm2;

// What the settings act on: the live main window and its grid, the interface
// language name read at start, and the settings dialog, whose language box holds the
// name to store. The dialog is null while it does not exist yet.
struct SettingsTargets
{
    QWidget &form;
    StringGrid &grid;
    QString &interfaceLanguageName;
    const TForm2 *dialog;
};

// Where the main window's look and the interface language are kept between runs.
class SettingsStore
{
public:
    virtual ~SettingsStore() = default;

    virtual void read(const SettingsTargets &targets) = 0;
    // Raises "Unable to write to %s" when the store cannot be written.
    virtual void write(const SettingsTargets &targets) = 0;
};
