/*
 * Builds the main window, then the settings dialog over it, on one settings store, and publishes
 * each through a global that is emptied again before the window it names is destroyed.
 */
#include "ProgramWindows.h"

#include "Application.h"
#include "SettingsFile.h"

ProgramWindows::ProgramWindows() : m_ownSettings(std::make_unique<SettingsFile>())
{
    create(*m_ownSettings);
}

ProgramWindows::ProgramWindows(SettingsStore &settings)
{
    create(settings);
}

void ProgramWindows::create(SettingsStore &settings)
{
    m_form1 = std::make_unique<TForm1>(settings);
    Application::instance()->setMainWindow(m_form1.get());
    m_form2 = std::make_unique<TForm2>(*m_form1);
    Form2 = m_form2.get();
}

ProgramWindows::~ProgramWindows()
{
    // Emptied first, so that Form2 never names a deleted dialog.
    Form2 = nullptr;
    m_form2.reset();
    Application::instance()->setMainWindow(nullptr);
    m_form1.reset();
}
