#pragma once

// The program's two windows as the entry makes them, offscreen unless a platform is
// asked for, over an empty program directory, with their interface texts applied.

#include "Application.h"
#include "GeneratedPack.h"
#include "ProgramWindows.h"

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

    // With `settings`, SETTINGS.ini holds them when the windows are made.
    explicit BenchWindows(const QByteArray &settings = {})
    {
        Application &application = *Application::instance();
        QApplication::setQuitOnLastWindowClosed(false);
        application.setProgramDirectory(m_programDirectory.path());
        if (!settings.isEmpty())
            WriteBenchFile(m_programDirectory.filePath(QStringLiteral("SETTINGS.ini")), settings);
        m_windows = std::make_unique<ProgramWindows>();
        form = &m_windows->form1();
        form->tmr1Timer();
        form->show();
        QCoreApplication::processEvents();
    }

    ~BenchWindows()
    {
        // Nothing to ask when the benchmark ends.
        form->document().markSaved(form->document().historyIndex());
    }

    TForm1 *form = nullptr;

private:
    QTemporaryDir m_programDirectory;
    std::unique_ptr<ProgramWindows> m_windows;
};
