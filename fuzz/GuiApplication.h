#pragma once

#include <QGuiApplication>
#include <QtGlobal>

// Fonts and system colours ask the application for the screen and the palette: a
// target that reads them makes this one application, offscreen, before its first run.
// It lives until the process ends; destroying it among the static objects would
// outlive the platform plugin.
inline void EnsureGuiApplication()
{
    static const QGuiApplication *application = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz";
        static char *argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    Q_UNUSED(application);
}
