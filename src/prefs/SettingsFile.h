#pragma once

#include "SettingsStore.h"

// SETTINGS.ini beside the program. Its keys and the one-line font text arrive with
// the settings file itself; until then the program starts from the design look and
// stores nothing.
class SettingsFile : public SettingsStore
{
public:
    void read(const SettingsTargets &) override {}
    void write(const SettingsTargets &) override {}
};
