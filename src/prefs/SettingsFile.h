#pragma once

#include "SettingsStore.h"

// SETTINGS.ini in the program directory: the grid's and the main window's fonts and
// colours and the interface language name.
class SettingsFile : public SettingsStore
{
public:
    // Missing keys, and a missing file, give the defaults; a colour that is not an
    // integer gives its default too. A font text that cannot be read raises its
    // error with the fonts read so far applied and nothing after it read.
    void read(const SettingsTargets &targets) override;
    // Each value is written as it comes, so a failure leaves the earlier ones written.
    void write(const SettingsTargets &targets) override;
};
