#pragma once

#include "SettingsStore.h"

class QAbstractButton;
class QTimer;

// The main window as the settings dialog reaches it; the dialog finds it as the
// application's main window.
class SettingsDialogHost
{
public:
    // What the dialog's colours and fonts act on, and what its save button stores.
    virtual SettingsTargets settingsTargets() = 0;
    virtual SettingsStore &settingsStore() = 0;
    // The button that opens the dialog, whose caption is the dialog's.
    virtual const QAbstractButton &settingsButton() const = 0;
    // Applies the interface texts of the file named in the dialog's language box
    // once it fires.
    virtual QTimer &interfaceTextsTimer() = 0;

protected:
    ~SettingsDialogHost() = default;
};
