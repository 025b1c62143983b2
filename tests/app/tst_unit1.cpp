/*
 * Checks the main window and its settings dialog from start to close. Showing the window starts
 * tmr2, whose slot fills the dialog's language box and starts tmr1; the slot of tmr1 then applies
 * the texts of the file named in that box to both windows and to the message strings. Some tests
 * let the timers run, others call the slots directly in that order. Form2, Modified,
 * InterfaceLanguageName, the STR texts and the application title are global, so the fixture is
 * built anew for each test. Its settings keep a list of events in which writes and prompts can be
 * compared in order.
 */
#include "Application.h"
#include "InterfaceTexts.h"
#include "MainWindowFixture.h"
#include "NextModal.h"
#include "RuntimeErrors.h"
#include "TestMain.h"

#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTimer>
#include <QUrl>

#include <optional>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString Caption = u"KORVEX v1.0 - mobile language pack editor"_s;
// The language box shows this text when the saved name is empty or exactly "default".
const QString DesignLanguageText = u"Select application language"_s;

// Gives the entries of the list alone. The current text of the language box is checked separately,
// as it may be a name the list does not contain.
QStringList items(const QComboBox &box)
{
    QStringList names;
    for (int item = 0; item < box.count(); ++item)
        names.append(box.itemText(item));
    return names;
}

} // namespace

// Takes the URLs that the desktop would open.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    // QDesktopServices calls this method by the name given to setUrlHandler(), so it has to stay a
    // slot that takes a QUrl.
    void open(const QUrl &url) { urls.append(url); }
};

class TestUnit1 : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startState();
    void timerChain();
    void savedLanguagePreselected_data();
    void savedLanguagePreselected();
    void textsReachTheirControls_data();
    void textsReachTheirControls();
    void missingLanguageFileGivesDefaults();
    void languageFileWithOnlyBtn2();
    void languageFileChangesSaveFolder();
    void languageFileOfWindows_data();
    void languageFileOfWindows();
    void languageNameNamesOneFileBesideTheProgram_data();
    void languageNameNamesOneFileBesideTheProgram();
    void laterLanguageReappliesBothWindows();
    void closeSequence_data();
    void closeSequence();
    void exceptionInHandlerReportedThenCloses_data();
    void exceptionInHandlerReportedThenCloses();
    void failureInsideTheQuestionAsksAgain();
    void failedSettingsReadingRunsOn();
    void feedbackLinkOpensMail();
    void settingsButtonShowsDialogWhileStringsDisabled();

private:
    std::optional<MainWindowFixture> m_fixture;
};

void TestUnit1::init()
{
    m_fixture.emplace();
    // Creating the windows reads the settings once, which startState() sees as the single event
    // "read".
    m_fixture->create();
}

void TestUnit1::cleanup()
{
    m_fixture.reset();
}

void TestUnit1::startState()
{
    TForm1 &form = *m_fixture->form1;
    QCOMPARE(m_fixture->settings.events, QStringList{u"read"_s});
    QCOMPARE(Application::instance()->title(), u"KORVEX v1.0"_s);
    QCOMPARE(form.windowIconText(), u"KORVEX v1.0"_s);
    QCOMPARE(form.windowTitle(), u"KORVEX"_s);
    QVERIFY(!Modified);
    // The message strings stay empty until the slot of tmr1 has run, so a test that compares
    // prompt texts has to run that stage first.
    for (const QString *text : MessageTexts)
        QVERIFY(text->isEmpty());
    QCOMPARE(form.tmr1->interval(), 100);
    QCOMPARE(form.tmr2->interval(), 100);
    QVERIFY(!form.tmr1->isActive());
    QVERIFY(!form.tmr2->isActive());
    form.show();
    // Showing the window starts the first stage alone; tmr1 has to wait until the language box is
    // filled, because its slot reads the name from there.
    QVERIFY(form.tmr2->isActive());
    QVERIFY(!form.tmr1->isActive());
}

void TestUnit1::timerChain()
{
    m_fixture->writeFile(u"deutsch.lng"_s, "[LANGUAGE]\nBTN2=OFFNEN\n"_ba);
    // The suffix in capitals must be listed too, while SETTINGS.ini and the folder must not,
    // although the folder's name ends in .lng.
    m_fixture->writeFile(u"Polski.LNG"_s, QByteArray());
    m_fixture->writeFile(u"SETTINGS.ini"_s, QByteArray());
    QVERIFY(QDir(m_fixture->directory.path()).mkdir(u"folder.lng"_s));
    InterfaceLanguageName = u"deutsch.lng"_s;
    TForm1 &form = *m_fixture->form1;

    form.show();
    QSignalSpy firstStage(form.tmr2, &QTimer::timeout);
    // wait() returns after the timeout has been delivered, so the work of the stage is done when
    // the checks begin.
    QVERIFY(firstStage.wait());
    QCOMPARE(form.windowTitle(), Caption);
    QCOMPARE(items(*Form2->cbb1), (QStringList{u"deutsch.lng"_s, u"Polski.LNG"_s}));
    QCOMPARE(Form2->cbb1->currentText(), u"deutsch.lng"_s);
    QVERIFY(!form.tmr2->isActive());
    QVERIFY(form.tmr1->isActive());
    // Between the stages the button still has its design text, as no language has been applied
    // yet.
    QCOMPARE(form.btn2->text(), u"---"_s);
    QVERIFY(STR14.isEmpty());

    // No events run between the two waits, so tmr1 cannot fire before this spy is attached.
    QSignalSpy secondStage(form.tmr1, &QTimer::timeout);
    QVERIFY(secondStage.wait());
    QVERIFY(!form.tmr1->isActive());
    QCOMPARE(form.btn2->text(), u"OFFNEN"_s);
    // The file sets BTN2 alone, so the other texts come from the defaults.
    QCOMPARE(form.btn1->text(), u"Select directory"_s);
    QCOMPARE(STR14, u"Save changes?"_s);

    // Each stage runs once: with both timers stopped and nothing left queued, no
    // timeout can follow.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QVERIFY(!form.tmr1->isActive());
    QVERIFY(!form.tmr2->isActive());
    QCOMPARE(firstStage.size(), 1);
    QCOMPARE(secondStage.size(), 1);
}

void TestUnit1::savedLanguagePreselected_data()
{
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QString>("shown");

    QTest::addColumn<QStringList>("files");

    const QStringList none;
    const QStringList two{u"deutsch.lng"_s, u"polski.lng"_s};
    QTest::newRow("\"default\" taken for a file name") << u"default"_s << DesignLanguageText << none;
    QTest::newRow("empty name taken for a file name") << QString() << DesignLanguageText << none;
    // Only the exact spelling "default" is replaced by the design text. "Default" is shown as it
    // stands, and as no file has that name the default texts apply.
    QTest::newRow("\"default\" compared without letter case") << u"Default"_s << u"Default"_s << none;
    // A saved name stays in the box even when its file is not listed, so it is not lost when the
    // file is missing for a while.
    QTest::newRow("name not listed refused") << u"missing.lng"_s << u"missing.lng"_s << two;
    QTest::newRow("listing replaced the design text") << u"default"_s << DesignLanguageText << two;
    QTest::newRow("listing replaced the saved name") << u"polski.lng"_s << u"polski.lng"_s << two;
}

void TestUnit1::savedLanguagePreselected()
{
    QFETCH(QString, saved);
    QFETCH(QString, shown);
    QFETCH(QStringList, files);

    for (const QString &file : files)
        m_fixture->writeFile(file, "[LANGUAGE]\nBTN2=" + file.toLatin1() + '\n');
    InterfaceLanguageName = saved;
    TForm1 &form = *m_fixture->form1;
    // Same order as in the running program: this slot puts the name into the box, and tmr1Timer()
    // below reads it from there.
    form.tmr2Timer();
    QCOMPARE(Form2->cbb1->currentText(), shown);
    // A name that is shown but not listed must not be added as an entry: "missing.lng" leaves the
    // count at 2.
    QCOMPARE(Form2->cbb1->count(), files.size());
    form.tmr1Timer();
    // "polski.lng" is among the files and appears on the button; "missing.lng" is not, so the
    // button gets the default "OPEN".
    QCOMPARE(form.btn2->text(), files.contains(shown) ? shown : u"OPEN"_s);
}

void TestUnit1::textsReachTheirControls_data()
{
    QTest::addColumn<bool>("onDialog");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("key");
    for (const InterfaceTextDefinition &text : InterfaceTextDefinitions) {
        // Messages belong to no control. They are compared in the loop at the end of
        // textsReachTheirControls() instead.
        if (text.place == TextPlace::Message)
            continue;
        const bool onDialog = text.place == TextPlace::SettingsDialog;
        // The key and the control name are printed with %s, so both must end in a null character,
        // as string literals do.
        QTest::addRow("%s not on %s.%s", text.key.data(), onDialog ? "Form2" : "Form1", text.control.data())
            << onDialog << QString(text.control) << QString(text.key);
    }
}

void TestUnit1::textsReachTheirControls()
{
    QFETCH(bool, onDialog);
    QFETCH(QString, control);
    QFETCH(QString, key);

    QByteArray file = "[LANGUAGE]\n";
    // Gives each key a text that names it, such as "BTN2=text of BTN2", so two controls that
    // swapped their texts would be noticed.
    for (const InterfaceTextDefinition &definition : InterfaceTextDefinitions)
        file += QByteArray(definition.key.data(), definition.key.size()) + "=text of "
                + QByteArray(definition.key.data(), definition.key.size()) + '\n';
    m_fixture->writeFile(u"every key.lng"_s, file);
    Form2->cbb1->setCurrentText(u"every key.lng"_s);
    m_fixture->form1->tmr1Timer();

    QWidget *window = onDialog ? static_cast<QWidget *>(Form2) : m_fixture->form1;
    const auto *button = window->findChild<QAbstractButton *>(control);
    const auto *group = window->findChild<QGroupBox *>(control);
    const auto *label = window->findChild<QLabel *>(control);
    // findChild() gives null where the type does not match, so the first lookup that succeeds
    // supplies the text. A control found by none of them yields an empty string and fails the
    // comparison.
    const QString shown = button ? button->text() : group ? group->title() : label ? label->text() : QString();
    // The line-break button's caption ends with the character it inserts.
    QCOMPARE(shown, u"text of "_s + key + (key == u"BTN4" ? u" -> \r"_s : QString()));

    for (int number = 1; number <= int(MessageTexts.size()); ++number)
        QCOMPARE(*MessageTexts[static_cast<size_t>(number - 1)], u"text of STR%1"_s.arg(number));
    QCOMPARE(m_fixture->form1->btn4->text(), u"text of BTN4 -> \r"_s);
    // The text of BTN5 serves a second time, as the title of the dialog that button opens.
    QCOMPARE(Form2->windowTitle(), u"text of BTN5"_s);
}

void TestUnit1::missingLanguageFileGivesDefaults()
{
    TForm1 &form = *m_fixture->form1;
    // The timer is started by hand so that the next check can show that the slot itself stops it.
    form.tmr1->start();
    form.tmr1Timer();
    QVERIFY(!form.tmr1->isActive());
    QCOMPARE(form.grp2->title(), u"Strings"_s);
    QCOMPARE(form.btn4->text(), u"Insert \"new line\" symbol -> \r"_s);
    QCOMPARE(form.tntlbl1->text(), u"Work directory"_s);
    QCOMPARE(Form2->grp3->title(), u"Language"_s);
    QCOMPARE(Form2->lbl3->text(), u"Install and use default phone fonts (from phone)"_s);
    QCOMPARE(Form2->windowTitle(), u"Settings"_s);
    QCOMPARE(form.grp4->title(), u"Search"_s);
    QCOMPARE(STR1, u"Select directory with languages..."_s);
    QCOMPARE(STR9, u"Select language and click \"OPEN\"..."_s);
    QCOMPARE(STR15, u"File not saved!"_s);

    Form2->cbb1->setCurrentText(u"default"_s);
    form.tmr1Timer();
    // The texts are applied a second time here. The caption is built from the default text again,
    // so the ending with the arrow must not appear twice.
    QCOMPARE(form.btn4->text(), u"Insert \"new line\" symbol -> \r"_s);
}

void TestUnit1::languageFileWithOnlyBtn2()
{
    m_fixture->writeFile(u"deutsch.lng"_s, "[LANGUAGE]\nBTN2=OFFNEN\n"_ba);
    Form2->cbb1->setCurrentText(u"deutsch.lng"_s);
    TForm1 &form = *m_fixture->form1;
    form.tmr1Timer();
    QCOMPARE(form.btn2->text(), u"OFFNEN"_s);
    QCOMPARE(form.btn3->text(), u"SAVE"_s);
    QCOMPARE(form.btn1->text(), u"Select directory"_s);
    QCOMPARE(Form2->btn2->text(), u"Save and close"_s);
    // A message missing from the file falls back to its default in the same way as a caption.
    QCOMPARE(STR10, u"SAVED_LANGUAGES"_s);
}

void TestUnit1::languageFileChangesSaveFolder()
{
    // STR10 is more than a message: its default, SAVED_LANGUAGES, is the folder in which
    // closeSequence() expects the saved language.
    m_fixture->writeFile(u"deutsch.lng"_s, "[LANGUAGE]\nSTR10=GESPEICHERT\n"_ba);
    Form2->cbb1->setCurrentText(u"deutsch.lng"_s);
    m_fixture->form1->tmr1Timer();
    QCOMPARE(STR10, u"GESPEICHERT"_s);
    QCOMPARE(STR9, u"Select language and click \"OPEN\"..."_s);
}

void TestUnit1::languageFileOfWindows_data()
{
    QTest::addColumn<QByteArray>("content");

    // In Windows-1251 the bytes C4 and E0 are the two Cyrillic letters U+0414 and U+0430 that the
    // test expects; alone they are not valid UTF-8.
    QTest::newRow("Windows-1251 shown as replacement characters") << "[LANGUAGE]\r\nBTN2=\xC4\xE0\r\n"_ba;
    // Begins with the byte order mark of little-endian UTF-16. The literal is split before the 2
    // because \0 followed by 2 would be read as one octal escape, and _ba keeps the zero bytes at
    // which a plain C string would end.
    QTest::newRow("UTF-16 gave the defaults") << "\xFF\xFE[\0L\0A\0N\0G\0U\0A\0G\0E\0]\0\r\0\n\0B\0T\0N\0"
                                                 "2\0=\0\x14\x04\x30\x04\r\0\n\0"_ba;
}

void TestUnit1::languageFileOfWindows()
{
    QFETCH(QByteArray, content);

    m_fixture->writeFile(u"russian.lng"_s, content);
    Form2->cbb1->setCurrentText(u"russian.lng"_s);
    m_fixture->form1->tmr1Timer();
    QCOMPARE(m_fixture->form1->btn2->text(), u"\u0414\u0430"_s);
    QCOMPARE(m_fixture->form1->btn3->text(), u"SAVE"_s);
}

void TestUnit1::languageNameNamesOneFileBesideTheProgram_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");

    // Seeing the default caption means that the named file was not used.
    const QString design = u"OPEN"_s;
    QTest::newRow("name with a slash read a file elsewhere") << u"sub/elsewhere.lng"_s << design;
    QTest::newRow("name climbing out of the program folder read a file") << u"../outside.lng"_s << design;
    // On this platform a backslash is an ordinary character in a file name, and a file with
    // exactly this name exists in the program folder; the name is refused all the same.
    QTest::newRow("name with a backslash read a file") << u"sub\\elsewhere.lng"_s << design;
    // Opening a FIFO for reading normally blocks until someone opens it for writing, which nobody
    // does here.
    QTest::newRow("FIFO beside the program waited on") << u"fifo.lng"_s << design;
    QTest::newRow("link to /dev/zero read without end") << u"zero.lng"_s << design;
    // A link to an ordinary file is followed, unlike the link to a device above.
    QTest::newRow("link beside the program not followed") << u"link.lng"_s << u"ELSEWHERE"_s;
}

void TestUnit1::languageNameNamesOneFileBesideTheProgram()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);

    const QByteArray elsewhere = "[LANGUAGE]\nBTN2=ELSEWHERE\n";
    QDir top(m_fixture->directory.path());
    QVERIFY(top.mkpath(u"program/sub"_s));
    // The files exist at the places the names lead to, so "OPEN" on the button comes from refusing
    // the name and not from a missing file.
    m_fixture->writeFile(u"outside.lng"_s, elsewhere);
    m_fixture->writeFile(u"program/sub/elsewhere.lng"_s, elsewhere);
    m_fixture->writeFile(u"program/sub\\elsewhere.lng"_s, elsewhere);
    QCOMPARE(::mkfifo(QFile::encodeName(top.filePath(u"program/fifo.lng"_s)).constData(), 0600), 0);
    QVERIFY(QFile::link(u"/dev/zero"_s, top.filePath(u"program/zero.lng"_s)));
    QVERIFY(QFile::link(top.filePath(u"outside.lng"_s), top.filePath(u"program/link.lng"_s)));
    // Moves the program into a subfolder of the temporary directory, so that "../outside.lng"
    // leads to a file the test has written.
    Application::instance()->setProgramDirectory(top.filePath(u"program"_s));

    Form2->cbb1->setCurrentText(name);
    QElapsedTimer clock;
    clock.start();
    m_fixture->form1->tmr1Timer();
    // A read that blocks for good would not get this far; the limit catches one that ends, but
    // only after a long time.
    QCOMPARE_LT(clock.elapsed(), 1000);
    QCOMPARE(m_fixture->form1->btn2->text(), shown);
}

void TestUnit1::laterLanguageReappliesBothWindows()
{
    m_fixture->writeFile(u"deutsch.lng"_s,
                         "[LANGUAGE]\nBTN1=Verzeichnis\nBTN4=Zeilenumbruch\nBTN5=Einstellungen\nBTN9=Sichern\n"
                         "STR14=Speichern?\n"_ba);
    TForm1 &form = *m_fixture->form1;
    // Applies the defaults first, so the checks below show that a later language replaces texts
    // already in place.
    form.tmr1Timer();
    QCOMPARE(form.btn1->text(), u"Select directory"_s);

    Form2->cbb1->setCurrentText(u"deutsch.lng"_s);
    // Starting tmr1 again is enough to apply another language while the program runs; the first
    // stage is not repeated.
    form.tmr1->start();
    QSignalSpy applied(form.tmr1, &QTimer::timeout);
    QVERIFY(applied.wait());
    QCOMPARE(form.btn1->text(), u"Verzeichnis"_s);
    QCOMPARE(form.btn4->text(), u"Zeilenumbruch -> \r"_s);
    QCOMPARE(form.btn5->text(), u"Einstellungen"_s);
    QCOMPARE(Form2->btn2->text(), u"Sichern"_s);
    QCOMPARE(Form2->windowTitle(), u"Einstellungen"_s);
    QCOMPARE(STR14, u"Speichern?"_s);
    QVERIFY(!form.tmr1->isActive());
}

void TestUnit1::closeSequence_data()
{
    QTest::addColumn<bool>("failWrites");
    QTest::addColumn<bool>("modified");
    // A PromptAnswer, or -1 when no question is expected and so no answer is queued for one.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");

    QTest::newRow("nothing to save yet asked or kept open") << false << false << -1 << true;
    QTest::newRow("Cancel closed the window") << false << true << int(PromptAnswer::Cancel) << false;
    QTest::newRow("Yes kept the window open") << false << true << int(PromptAnswer::Yes) << true;
    QTest::newRow("No kept the window open") << false << true << int(PromptAnswer::No) << true;
    // An unwritable settings file is reported once and the close goes on.
    QTest::newRow("failed writing kept the window open") << true << false << -1 << true;
    QTest::newRow("failed writing skipped the question") << true << true << int(PromptAnswer::No) << true;
    // The two prompts take their answers in turn: Ok for the error, then Cancel for the question,
    // which keeps the window open.
    QTest::newRow("Cancel after failed writing closed the window")
        << true << true << int(PromptAnswer::Cancel) << false;
}

void TestUnit1::closeSequence()
{
    QFETCH(bool, failWrites);
    QFETCH(bool, modified);
    QFETCH(int, answer);
    QFETCH(bool, closed);

    TForm1 &form = *m_fixture->form1;
    // Fills the message strings, without which neither the question nor the name of the save
    // folder would be as expected.
    form.tmr1Timer();
    form.show();
    // Has to be queued before the answer to the question, since the error is reported first.
    if (failWrites)
        m_fixture->prompts.answers.push_back(PromptAnswer::Ok);
    if (answer >= 0)
        m_fixture->prompts.answers.push_back(PromptAnswer(answer));
    m_fixture->settings.failWrites = failWrites;
    // Yes saves the open language before the window closes.
    const QString saved = m_fixture->directory.filePath(u"SAVED_LANGUAGES/fr.gz"_s);
    QVERIFY(QDir(m_fixture->directory.path()).mkdir(u"SAVED_LANGUAGES"_s));
    form.document().layOut(m_fixture->directory.path(), {}, {});
    // The callback leaves the table as it is: the test needs an open language with a name to save
    // under, not its texts.
    form.document().open(u"fr.gz"_s, [](StringTable &) {});
    // touch() marks the document as modified without editing a text.
    if (modified)
        form.document().touch();
    // Drops the "read" from creating the windows, so the list starts with the close.
    m_fixture->settings.events.clear();

    QCOMPARE(form.close(), closed);
    QCoreApplication::processEvents();
    QCOMPARE(form.isVisible(), !closed);
    QCOMPARE(QFileInfo::exists(saved), answer == int(PromptAnswer::Yes));
    // The settings are written before the question is asked, so they are written even when Cancel
    // then keeps the window open.
    QStringList expected{u"write"_s};
    if (failWrites)
        expected.append(u"prompt: Application error: Unable to write to "_s + m_fixture->settings.path);
    if (modified)
        expected.append(u"prompt: Save changes?"_s);
    QCOMPARE(m_fixture->settings.events, expected);
    // The error prompt takes the application title as its caption, while the question below has a
    // caption of its own.
    if (failWrites)
        QCOMPARE(m_fixture->prompts.prompts[0].caption, modified ? u"* fr.gz"_s : u"fr.gz"_s);
    if (!modified)
        return;
    const RecordedPrompt &question = m_fixture->prompts.prompts.constLast();
    QCOMPARE(question.caption, u"File not saved!"_s);
    QCOMPARE(question.icon, PromptIcon::Warning);
    QCOMPARE(question.buttons, PromptButtons::YesNoCancel);
    QCOMPARE(question.owner.data(), &form);
}

void TestUnit1::exceptionInHandlerReportedThenCloses_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");

    QTest::newRow("error left the window open") << false << -1 << true;
    QTest::newRow("error closed without asking about edits") << true << int(PromptAnswer::No) << true;
    QTest::newRow("Cancel after an error closed the window") << true << int(PromptAnswer::Cancel) << false;
}

void TestUnit1::exceptionInHandlerReportedThenCloses()
{
    QFETCH(bool, modified);
    QFETCH(int, answer);
    QFETCH(bool, closed);

    TForm1 &form = *m_fixture->form1;
    form.tmr1Timer();
    // Stands in for a handler that fails: the exception leaves the slot, and the program has to
    // report it and then close the window.
    connect(form.btn1, &QPushButton::clicked, &form, [] { throw DecompressionError(); });
    form.show();
    if (modified)
        form.document().touch();
    m_fixture->prompts.answers.push_back(PromptAnswer::Ok);
    if (answer >= 0)
        m_fixture->prompts.answers.push_back(PromptAnswer(answer));
    m_fixture->settings.events.clear();

    QTest::mouseClick(form.btn1, Qt::LeftButton);
    // The close follows the error report by way of the event loop, so the test waits for the
    // settings to be written before it looks further.
    QTRY_VERIFY(m_fixture->settings.events.contains(u"write"_s));
    QCoreApplication::processEvents();

    // After the report the normal close sequence runs, including the question about unsaved
    // changes.
    QStringList expected{u"prompt: Application error: Error"_s, u"write"_s};
    if (modified)
        expected.append(u"prompt: Save changes?"_s);
    QCOMPARE(m_fixture->settings.events, expected);
    const RecordedPrompt &error = m_fixture->prompts.prompts[0];
    // The application title: "* " before the language box's text while no language is open.
    QCOMPARE(error.caption, modified ? u"* Select directory with languages..."_s : u"KORVEX v1.0"_s);
    QCOMPARE(error.icon, PromptIcon::None);
    QCOMPARE(error.buttons, PromptButtons::Ok);
    // An error report belongs to no window, whereas the question in closeSequence() is owned by
    // the form.
    QVERIFY(error.owner.isNull());
    QCOMPARE(form.isVisible(), !closed);
}

void TestUnit1::failureInsideTheQuestionAsksAgain()
{
    TForm1 &form = *m_fixture->form1;
    form.tmr1Timer();
    form.show();
    form.document().touch();
    bool failed = false;
    m_fixture->prompts.whilePrompting = [this, &failed](const RecordedPrompt &prompt) {
        m_fixture->settings.events.append(u"prompt: "_s + prompt.text);
        // The flag lets the first question alone fail; without it each repeated question would
        // throw again and the window could not close.
        if (prompt.text == STR14 && !failed) {
            failed = true;
            throw FileCreateError(u"/pack/SAVED_LANGUAGES/"_s, u"Is a directory"_s);
        }
    };
    // The question that throws takes no answer, so Ok goes to the error report and No to the
    // second question.
    m_fixture->prompts.answers = {PromptAnswer::Ok, PromptAnswer::No};
    m_fixture->settings.events.clear();

    // The first close is broken off by the exception and leaves the window open. After the report
    // a second close comes through the event loop, writes the settings again and asks again.
    QVERIFY(!form.close());
    QVERIFY(form.isVisible());
    QTRY_VERIFY(!form.isVisible());
    QCOMPARE(m_fixture->settings.events,
             (QStringList{u"write"_s, u"prompt: Save changes?"_s,
                          u"prompt: Application error: Cannot create file \"/pack/SAVED_LANGUAGES/\". Is a directory"_s,
                          u"write"_s, u"prompt: Save changes?"_s}));
}

void TestUnit1::failedSettingsReadingRunsOn()
{
    bool dialogMissing = false;
    m_fixture->settings.onRead = [&dialogMissing](const SettingsTargets &targets) {
        // The settings are read before the dialog exists, so whoever reads them has to cope with a
        // null language box.
        dialogMissing = targets.languageBox == nullptr;
        // Set before the exception is thrown, to show that values read before the failure stay in
        // effect.
        targets.interfaceLanguageName = u"deutsch.lng"_s;
        throw ConvertError(u"Lucida"_s);
    };
    // A marker that creating the windows has to overwrite, which shows that the start went on
    // after the failed reading.
    Application::instance()->setTitle(u"before"_s);
    m_fixture->create();
    QVERIFY(dialogMissing);
    QCOMPARE(m_fixture->prompts.prompts.size(), 1);
    QCOMPARE(m_fixture->prompts.prompts[0].text, u"Application error: 'Lucida' is not a valid integer value"_s);
    QCOMPARE(Application::instance()->title(), u"KORVEX v1.0"_s);
    QCOMPARE(InterfaceLanguageName, u"deutsch.lng"_s);
    QVERIFY(!Modified);

    // Taken after the second create(), so that it refers to the form made by that call.
    TForm1 &form = *m_fixture->form1;
    form.show();
    QSignalSpy started(form.tmr2, &QTimer::timeout);
    QVERIFY(started.wait());
    QVERIFY(form.isVisible());
    QCOMPARE(Form2->cbb1->currentText(), u"deutsch.lng"_s);
    // The failure is reported once; the timer stage does not bring it up again.
    QCOMPARE(m_fixture->prompts.prompts.size(), 1);
}

void TestUnit1::feedbackLinkOpensMail()
{
    UrlCatcher catcher;
    // Takes over the mailto scheme for the length of the click, so that no mail program is
    // started.
    QDesktopServices::setUrlHandler(u"mailto"_s, &catcher, "open");
    TForm1 &form = *m_fixture->form1;
    form.show();
    QTest::mouseClick(form.lbl3, Qt::LeftButton);
    // Comes before the comparison, which may return early, and before the catcher goes out of
    // scope.
    QDesktopServices::unsetUrlHandler(u"mailto"_s);
    QCOMPARE(catcher.urls, QList<QUrl>{QUrl(u"mailto:feedback@korvex.example"_s)});
    QCOMPARE(form.lbl3->cursor().shape(), Qt::PointingHandCursor);
}

void TestUnit1::settingsButtonShowsDialogWhileStringsDisabled()
{
    TForm1 &form = *m_fixture->form1;
    form.show();
    QVERIFY(!form.grp2->isEnabled());
    // geometry() is in the coordinates of the button's parent and childAt() in those of the form,
    // so the two agree for a button that lies directly on the form and is not covered by the
    // disabled group.
    QCOMPARE(form.childAt(form.btn5->geometry().center()), form.btn5);

    bool shownModally = false;
    // Has to be set up before the click, because the click does not return until the modal dialog
    // is closed. The reject() in the callback is what closes it.
    AtNextModal([&shownModally](QWidget &modal) {
        shownModally = &modal == Form2;
        Form2->reject();
    });
    QTest::mouseClick(form.btn5, Qt::LeftButton);
    QVERIFY(shownModally);
    QVERIFY(Form2->isHidden());
}

KORVEX_TEST_MAIN(TestUnit1)
#include "tst_unit1.moc"
