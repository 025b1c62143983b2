/*
 * Checks how the application object deals with exceptions that escape from event handling, and how
 * it keeps its title and program directory. An exception thrown in a slot, a timer or a key event
 * must reach the handler set with setOnException, or be shown through the prompts when there is
 * none. The tests share the one Application made by KORVEX_TEST_MAIN, so what one sets would be
 * seen by the next; `cleanup` takes back the handler, the prompts and the directory.
 */
#include "Application.h"
#include "RuntimeErrors.h"
#include "ScriptedPrompts.h"
#include "TestMain.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Caught
{
    // Only compared with the address of a widget that is still alive in the test.
    QObject *sender = nullptr;
    QString message;
    int count = 0;
};

class ThrowingEdit : public QLineEdit
{
protected:
    void keyPressEvent(QKeyEvent *) override { throw StreamReadError(); }
};

} // namespace

enum class Source { Slot, Timer, KeyEvent };
Q_DECLARE_METATYPE(Source)

class TestApplication : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void escapingExceptionReachesHandler_data();
    void escapingExceptionReachesHandler();
    void foreignExceptionShowsItsText();
    void withoutHandlerTheMessageIsShown();
    void titleIsMainWindowIconText();
    void programDirectoryEndsWithSeparator();
};

// QtTest calls this after each test function and each data row, also when a check has failed and
// returned early. The handlers refer to local variables of the test, and the prompts may be one,
// so neither may stay set once the test has returned.
void TestApplication::cleanup()
{
    Application::instance()->setOnException({});
    Application::instance()->setPrompts(nullptr);
    Application::instance()->setProgramDirectory(QString());
}

void TestApplication::escapingExceptionReachesHandler_data()
{
    QTest::addColumn<Source>("source");
    QTest::newRow("exception of a clicked slot lost") << Source::Slot;
    QTest::newRow("exception of a timer lost") << Source::Timer;
    QTest::newRow("exception of a key event lost") << Source::KeyEvent;
}

void TestApplication::escapingExceptionReachesHandler()
{
    QFETCH(Source, source);
    Caught caught;
    Application::instance()->setOnException([&caught](QObject *sender, const std::exception &error) {
        caught.sender = sender;
        caught.message = ExceptionMessage(error);
        ++caught.count;
    });

    // Both widgets are made before the switch, because a case label may not jump over their
    // initialization.
    QPushButton button;
    ThrowingEdit edit;
    switch (source) {
    case Source::Slot:
        connect(&button, &QPushButton::clicked, [] { throw DecompressionError(); });
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(caught.sender, &button);
        QCOMPARE(caught.message, u"Error"_s);
        break;
    case Source::Timer:
        QTimer::singleShot(0, [] { throw GridError::indexOutOfRange(); });
        // The click and the key press are delivered within the call, but the timer fires only in
        // the event loop, which QTRY_COMPARE keeps running until the count is 1 or its time is up.
        QTRY_COMPARE(caught.count, 1);
        QCOMPARE(caught.message, u"Grid index out of range"_s);
        break;
    case Source::KeyEvent:
        edit.show();
        QTest::keyClick(&edit, Qt::Key_A);
        QCOMPARE(caught.sender, &edit);
        QCOMPARE(caught.message, u"Stream read error"_s);
        break;
    }
    // Checked for all three sources: an exception reported twice on its way out would give 2.
    QCOMPARE(caught.count, 1);

    // The exception must not have stopped the dispatching of events: a timer started afterwards
    // still has to fire.
    bool loopRunsOn = false;
    QTimer::singleShot(0, [&loopRunsOn] { loopRunsOn = true; });
    QTRY_VERIFY(loopRunsOn);
}

void TestApplication::foreignExceptionShowsItsText()
{
    QString message;
    Application::instance()->setOnException(
        [&message](QObject *, const std::exception &error) { message = ExceptionMessage(error); });
    QTimer::singleShot(0, [] { throw std::runtime_error("disk on fire"); });
    QTRY_COMPARE(message, u"disk on fire"_s);
}

void TestApplication::withoutHandlerTheMessageIsShown()
{
    ScriptedPrompts prompts;
    Application::instance()->setPrompts(&prompts);
    Application::instance()->setTitle(u"KORVEX v1.0"_s);
    // No handler is set here, so the message has to come as a prompt. No answer is queued either,
    // so ScriptedPrompts closes the box with OK.
    QTimer::singleShot(0, [] { throw ConvertError(u"x"_s); });
    QTRY_COMPARE(prompts.prompts.size(), 1);
    QCOMPARE(prompts.prompts[0].caption, u"KORVEX v1.0"_s);
    QCOMPARE(prompts.prompts[0].text, u"'x' is not a valid integer value"_s);
    QCOMPARE(prompts.prompts[0].buttons, PromptButtons::Ok);
}

void TestApplication::titleIsMainWindowIconText()
{
    Application &application = *Application::instance();
    QWidget window;
    application.setTitle(u"before"_s);
    // The title was set before there was a main window, so setting the window must hand it on; the
    // later change must reach the window directly.
    application.setMainWindow(&window);
    QCOMPARE(window.windowIconText(), u"before"_s);
    application.setTitle(u"* de.gz"_s);
    QCOMPARE(window.windowIconText(), u"* de.gz"_s);
    QCOMPARE(application.title(), u"* de.gz"_s);
    // The window is a local variable, so the application has to let go of it before the function
    // ends.
    application.setMainWindow(nullptr);
}

void TestApplication::programDirectoryEndsWithSeparator()
{
    Application &application = *Application::instance();
    // With no directory set, as `cleanup` leaves it, the directory of the test binary is used.
    QCOMPARE(application.programDirectory(), QCoreApplication::applicationDirPath() + u'/');
    application.setProgramDirectory(u"/tmp/korvex"_s);
    QCOMPARE(application.programDirectory(), u"/tmp/korvex/"_s);
    // A path that already ends in a slash must not get a second one.
    application.setProgramDirectory(u"/tmp/korvex/"_s);
    QCOMPARE(application.programDirectory(), u"/tmp/korvex/"_s);
}

KORVEX_TEST_MAIN(TestApplication)
#include "tst_application.moc"
