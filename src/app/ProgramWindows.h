#pragma once

#include "SettingsStore.h"
#include "Unit1.h"
#include "Unit2.h"

#include <memory>

// The program's windows and the store of its settings, made in the order the program
// starts them: the main window first, which reads the settings while the settings
// dialog does not exist yet, then the dialog, hidden, with the main window as its
// host. While they live the application knows the main window as its own and Form2
// names the dialog; both are taken back, and the windows closed, in the reverse order.
class ProgramWindows
{
public:
    // Over SETTINGS.ini, which it owns.
    ProgramWindows();
    // Over a store that outlives the windows.
    explicit ProgramWindows(SettingsStore &settings);
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows &) = delete;
    ProgramWindows &operator=(const ProgramWindows &) = delete;

    TForm1 &form1() { return *m_form1; }
    TForm2 &form2() { return *m_form2; }

private:
    void create(SettingsStore &settings);

    std::unique_ptr<SettingsStore> m_ownSettings;
    std::unique_ptr<TForm1> m_form1;
    std::unique_ptr<TForm2> m_form2;
};
