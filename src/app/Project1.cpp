#include "Application.h"
#include "SettingsFile.h"
#include "Unit1.h"
#include "Unit2.h"

int main(int argc, char *argv[])
{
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
