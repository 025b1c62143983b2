#include "Application.h"
#include "SettingsFile.h"
#include "Unit1.h"
#include "Unit2.h"

#include <csignal>

int main(int argc, char *argv[])
{
    // Past a file size limit a write fails as on a full disk, and the save reports it,
    // instead of the signal ending the program with the user's work.
    std::signal(SIGXFSZ, SIG_IGN);
    Application application(argc, argv);
    SettingsFile settings;
    TForm1 form1(settings);
    application.setMainWindow(&form1);
    TForm2 form2;
    Form2 = &form2;
    form1.show();
    const int exitCode = application.exec();
    Form2 = nullptr;
    return exitCode;
}
