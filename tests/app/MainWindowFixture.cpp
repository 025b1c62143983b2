/*
 * Runs the main window and the settings dialog over a temporary program directory, with the
 * prompts and the settings store replaced by recording ones. The constructor hands the directory
 * and the prompts to the one Application object, create() then builds the windows, and the
 * destructor takes the windows down before it clears both. Reading, writing the window's look and
 * prompting land in one event list, so that a test can compare their order.
 */
#include "MainWindowFixture.h"

#include "Application.h"
#include "RuntimeErrors.h"
#include "TestFiles.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

void RecordingSettings::read(const SettingsTargets &targets)
{
    events.append(u"read"_s);
    if (onRead)
        onRead(targets);
}

void RecordingSettings::write(const SettingsValues &)
{
    // Noted before the failure, so that a write that throws still shows in the events.
    events.append(u"write"_s);
    if (failWrites)
        throw IniWriteError(path);
}

void RecordingSettings::writeEditorSetting(EditorSetting setting, const EditorSettings &settings)
{
    if (failWrites)
        throw IniWriteError(path);
    // Only the named field is copied: for TypingLimit, a changed showRoomLeft in `settings` stays
    // unstored.
    switch (setting) {
    case EditorSetting::ShowRoomLeft:
        editor.showRoomLeft = settings.showRoomLeft;
        break;
    case EditorSetting::ReferenceLanguage:
        editor.referenceLanguage = settings.referenceLanguage;
        break;
    case EditorSetting::TypingLimit:
        editor.softTypingLimit = settings.softTypingLimit;
        break;
    }
}

void RecordingSettings::writeReplaceSetting(ReplaceSetting setting, const ReplaceSettings &settings)
{
    // Thrown before the switch, so that a failed write leaves `replace` as it was.
    if (failWrites)
        throw IniWriteError(path);
    switch (setting) {
    case ReplaceSetting::MatchCase:
        replace.matchCase = settings.matchCase;
        break;
    case ReplaceSetting::WholeWords:
        replace.wholeWords = settings.wholeWords;
        break;
    case ReplaceSetting::RegularExpression:
        replace.regularExpression = settings.regularExpression;
        break;
    case ReplaceSetting::Scope:
        replace.rowsShown = settings.rowsShown;
        break;
    }
}

void RecordingSettings::writeMemorySettings(const MemorySettings &settings)
{
    if (failWrites)
        throw IniWriteError(path);
    memory = settings;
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
    // The windows go first, while the application still has the prompts and the directory they
    // were made with.
    m_windows.reset();
    Application &application = *Application::instance();
    // The prompts are a member and die with the fixture, so the application must not keep the
    // pointer.
    application.setPrompts(nullptr);
    application.setProgramDirectory(QString());
}

void MainWindowFixture::create()
{
    // The old windows must be gone before the module state is reset; the assignment below alone
    // would destroy them only after the new ones were built.
    m_windows.reset();
    ResetModuleState();
    m_windows = std::make_unique<ProgramWindows>(settings);
    form1 = &m_windows->form1();
    form2 = &m_windows->form2();
}

bool MainWindowFixture::createShown()
{
    create();
    form1->tmr2Timer();
    form1->tmr1Timer();
    form1->show();
    form1->activateWindow();
    return QTest::qWaitForWindowActive(form1);
}

void MainWindowFixture::markSaved()
{
    if (form1)
        form1->document().markSaved(form1->document().historyIndex());
}

QList<int> MainWindowFixture::shownRows() const
{
    const StringGrid &grid = *form1->tntstrngrd1;
    QList<int> rows;
    for (int row = 1; row < grid.model()->rowCount(); ++row) {
        if (!grid.isRowHidden(row))
            rows.append(row);
    }
    return rows;
}

void MainWindowFixture::writeFile(const QString &name, const QByteArray &content)
{
    testfiles::writeFile(directory.filePath(name), content);
}
