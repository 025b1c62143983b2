#include "Application.h"
#include "ProgramWindows.h"

#include <csignal>

int main(int argc, char *argv[])
{
    // Past a file size limit a write fails as on a full disk, and the save reports it,
    // instead of the signal ending the program with the user's work.
    std::signal(SIGXFSZ, SIG_IGN);
    Application application(argc, argv);
    // Ties the window to the installed desktop entry where the desktop asks for one.
    QGuiApplication::setDesktopFileName(QStringLiteral("korvex"));
    ProgramWindows windows;
    windows.form1().show();
    return application.exec();
}
