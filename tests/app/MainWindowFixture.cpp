#include "MainWindowFixture.h"

#include "Application.h"
#include "RuntimeErrors.h"
#include "TestFiles.h"

using namespace Qt::Literals::StringLiterals;

void RecordingSettings::read(const SettingsTargets &targets)
{
    events.append(u"read"_s);
    if (onRead)
        onRead(targets);
}

void RecordingSettings::write(const SettingsTargets &)
{
    events.append(u"write"_s);
    if (failWrites)
        throw IniWriteError(path);
}

MainWindowFixture::MainWindowFixture()
{
    settings.path = directory.filePath(u"SETTINGS.ini"_s);
    prompts.whilePrompting = [this](const RecordedPrompt &prompt) {
        settings.events.append(u"prompt: "_s + prompt.text);
    };
    Application &application = *Application::instance();
    application.setProgramDirectory(directory.path());
    application.setPrompts(&prompts);
}

MainWindowFixture::~MainWindowFixture()
{
    destroyWindows();
    Application &application = *Application::instance();
    application.setPrompts(nullptr);
    application.setProgramDirectory(QString());
}

void MainWindowFixture::destroyWindows()
{
    Form2 = nullptr;
    form2.reset();
    Application::instance()->setMainWindow(nullptr);
    form1.reset();
}

void MainWindowFixture::create()
{
    destroyWindows();
    ResetModuleState();
    form1 = std::make_unique<TForm1>(settings);
    Application::instance()->setMainWindow(form1.get());
    form2 = std::make_unique<TForm2>();
    Form2 = form2.get();
}

void MainWindowFixture::writeFile(const QString &name, const QByteArray &content)
{
    testfiles::writeFile(directory.filePath(name), content);
}
