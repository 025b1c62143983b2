#pragma once

// The program's two windows as the entry makes them, offscreen unless a platform is
// asked for, over an empty program directory, with their interface texts applied.

#include "Application.h"
#include "SettingsFile.h"
#include "Unit1.h"
#include "Unit2.h"

#include <QTemporaryDir>

#include <memory>

class BenchWindows
{
public:
    static void chooseOffscreenPlatform()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    BenchWindows()
    {
        Application &application = *Application::instance();
        QApplication::setQuitOnLastWindowClosed(false);
        application.setProgramDirectory(m_programDirectory.path());
        form = std::make_unique<TForm1>(m_settings);
        application.setMainWindow(form.get());
        m_dialog = std::make_unique<TForm2>();
        Form2 = m_dialog.get();
        form->tmr1Timer();
        form->show();
        QCoreApplication::processEvents();
    }

    ~BenchWindows()
    {
        Modified = false; // nothing to ask when the benchmark ends
    }

    std::unique_ptr<TForm1> form;

private:
    QTemporaryDir m_programDirectory;
    SettingsFile m_settings;
    std::unique_ptr<TForm2> m_dialog;
};
