/*
 * Drives the main window through edits, a simulated kill and a new start, and checks what the
 * recovery journal gives back at the next OPEN. A test edits fr.gz through editing scripts or
 * straight through the document, calls restart(), queues the answers to the coming questions and
 * opens a language. It then compares the recorded prompts, the texts in the grid and the journal
 * file on disk. Answers have to be queued before the call that asks, since the question comes up
 * inside that call. The journal may reach the disk later than the change itself, so the tests poll
 * for it instead of looking once.
 */
#include "Application.h"
#include "EditingScript.h"
#include "FileSizeLimit.h"
#include "PackFixtures.h"
#include "PackPaths.h"
#include "TestFiles.h"
#include "TestMain.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTimer>

#include <optional>

using namespace Qt::Literals::StringLiterals;
using namespace testfiles;

namespace {

// The five texts a freshly opened fr.gz shows, and so the expected state wherever nothing was
// recovered. This is a reference to the pack's own list, which changed() copies before altering.
const QStringList &French = SmallPack::French;

// The leading "* " that the tests look for in this title goes with unsaved changes: "* fr.gz"
// after a recovery, plain "fr.gz" after No.
QString title()
{
    return Application::instance()->title();
}

// Builds the expected texts from the original ones. Rows count from 1 as in the grid, so {2,
// "twozz"} replaces texts[1]; a row outside 1 to 5 would index past the list.
QStringList changed(std::initializer_list<std::pair<int, QString>> rows)
{
    QStringList texts = French;
    for (const auto &[row, text] : rows)
        texts[row - 1] = text;
    return texts;
}

} // namespace

// Qt Test calls init() before and cleanup() after each test function, and once more for each data
// row, so no test inherits a journal or an open window from another.
class TestRecovery : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void changesBroughtBack_data();
    void changesBroughtBack();
    void noRemovesTheJournal();
    void changedFileIsSaid();
    void journalOfAnotherLanguageNeverOffered_data();
    void journalOfAnotherLanguageNeverOffered();
    void decisionsEndTheJournal_data();
    void decisionsEndTheJournal();
    void keysTypedDuringASaveStayJournaled();
    void damagedJournalGivesWhatCameBefore_data();
    void damagedJournalGivesWhatCameBefore();
    void fullDiskForTheJournalToldOnce();
    void journalWrittenAnewOnceGrown();
    void journalWrittenAnewByOneLargeStep();

private:
    TForm1 &form() { return *m_fixture->form1; }
    ScriptedPrompts &prompts() { return m_fixture->prompts; }
    // Journals are found by pack folder and language together. The default names the one init()
    // opens, so journal() still means fr.gz of the first pack after a test has moved to another
    // language or folder.
    QString journal(const QString &language = u"fr.gz"_s) const { return JournalPath(m_pack->path(), language); }
    void start();
    // The program ends as a kill ends it, once its journal is written: nothing is asked
    // and nothing saved. Then it starts again and chooses the pack.
    void restart();
    void run(const QStringList &script);
    QStringList asked() const;

    // Optional so that init() can build a new one for each test and cleanup() can destroy it at a
    // chosen moment. restart() keeps the same fixture and calls create() on it again.
    std::optional<MainWindowFixture> m_fixture;
    std::optional<SmallPack> m_pack;
};

// The pack has to exist before start(), which chooses its folder, and the language can be opened
// only once a pack is chosen.
void TestRecovery::init()
{
    m_pack.emplace();
    m_fixture.emplace();
    start();
    OpenLanguage(form(), u"fr.gz"_s);
}

// Marking the current history position as saved keeps the closing window from asking about unsaved
// changes. The window goes before the pack whose files it has open.
void TestRecovery::cleanup()
{
    form().document().markSaved(form().document().historyIndex());
    m_fixture.reset();
    m_pack.reset();
}

// create() comes first because form() dereferences the window it makes. The timer's handler is
// called by hand, so the start does not depend on the timer firing.
void TestRecovery::start()
{
    m_fixture->create();
    form().tmr1Timer();
    form().show();
    ChoosePack(*m_fixture, m_pack->path());
}

void TestRecovery::restart()
{
    // Without this wait the new program could start before the last change is on disk, and a test
    // would see less than was typed.
    QTRY_VERIFY(form().journal().isWritten());
    // Stops the old window from asking about its changes; the tests rely on the journal file
    // outliving this call.
    form().document().markSaved(form().document().historyIndex());
    // Later checks count prompts from the restart on, so those of the first session must go.
    // Queued answers are not cleared here; tests set them afterwards.
    prompts().prompts.clear();
    start();
}

void TestRecovery::run(const QStringList &script)
{
    for (const QString &action : script)
        RunEditingAction(form(), action);
}

// Caption and text are joined so that a failed comparison shows what was asked, not just how many
// questions there were. It reads the fixture directly because prompts() is not const.
QStringList TestRecovery::asked() const
{
    QStringList texts;
    for (const RecordedPrompt &prompt : m_fixture->prompts.prompts)
        texts << prompt.caption + u": "_s + prompt.text;
    return texts;
}

// Row names say what went wrong if the row fails. The count is of texts that differ from the saved
// file, not of keys or steps: typing "xy" in row 1 is two keys but one text.
void TestRecovery::changesBroughtBack_data()
{
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QStringList>("recovered");
    QTest::addColumn<int>("count");
    QTest::newRow("typed keys were lost") << QStringList{u"type 1 xy"_s} << changed({{1, u"onexy"_s}}) << 1;
    QTest::newRow("a paste was lost") << QStringList{u"paste 2 zz"_s} << changed({{2, u"twozz"_s}}) << 1;
    QTest::newRow("a line break was lost") << QStringList{u"break 3"_s} << changed({{3, u"three\r"_s}}) << 1;
    // Reverting row 1 takes its "x" away and leaves row 2 as the one changed text, so the journal
    // must not bring "onex" back.
    QTest::newRow("a revert left its text changed")
        << QStringList{u"type 1 x"_s, u"type 2 y"_s, u"revert 1"_s} << changed({{2, u"twoy"_s}}) << 1;
    // Undo takes back the last step, the "y" in row 2, so here it is row 1 that remains.
    QTest::newRow("an undo left its text changed")
        << QStringList{u"type 1 x"_s, u"type 2 y"_s, u"undo"_s} << changed({{1, u"onex"_s}}) << 1;
    QTest::newRow("a redo was lost") << QStringList{u"type 1 x"_s, u"undo"_s, u"redo"_s} << changed({{1, u"onex"_s}})
                                     << 1;
    // Row 3 is emptied, which has to count as a change and come back as an empty text.
    QTest::newRow("a step of many rows was lost")
        << QStringList{u"bulk"_s} << changed({{1, u"uno"_s}, {3, QString()}, {5, u"cinq"_s}}) << 3;
}

// What was typed before a kill comes back at the next OPEN of that language, as one step.
void TestRecovery::changesBroughtBack()
{
    QFETCH(QStringList, script);
    QFETCH(QStringList, recovered);
    QFETCH(int, count);
    // The bulk change goes straight to the document as a single step of three rows; the other
    // scripts go through the editing actions.
    if (script == QStringList{u"bulk"_s})
        form().document().changeTexts({{1, u"uno"_s}, {3, QString()}, {5, u"cinq"_s}}, u"replace all"_s);
    else
        run(script);
    // Taken right after the change and before the restart, so the time spent waiting there does
    // not widen the comparison below.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    restart();
    QCOMPARE(TextsOf(form()), QStringList(5)); // a new program: nothing open
    prompts().answers = {PromptAnswer::Yes};
    OpenLanguage(form(), u"fr.gz"_s);

    QCOMPARE(prompts().prompts.size(), 1);
    const RecordedPrompt &question = prompts().prompts[0];
    QCOMPARE(question.caption, u"Recover unsaved work"_s);
    QCOMPARE(question.buttons, PromptButtons::YesNo);
    // The question has a singular and a plural form, and the expected start follows the count.
    const QString texts = count == 1 ? u"1 text of fr.gz was"_s : u"%1 texts of fr.gz were"_s.arg(count);
    QVERIFY2(question.text.startsWith(texts + u" changed after the last save, last at "_s), qPrintable(question.text));
    QVERIFY(question.text.endsWith(u", and not saved. Recover them?"_s));
    // The time the last change was made.
    const QString at = question.text.section(u"last at "_s, 1).section(u", and"_s, 0, 0);
    const QDateTime when = QDateTime::fromString(at, u"HH:mm 'on' yyyy-MM-dd"_s);
    // The question gives no seconds, so a change at 10:05:50 reads as 10:05:00, already 50 seconds
    // off. Two minutes leave room for that and for a slow run.
    QVERIFY(when.isValid() && qAbs(when.secsTo(QDateTime::fromMSecsSinceEpoch(before))) < 120);

    QCOMPARE(TextsOf(form()), recovered);
    QVERIFY(Modified);
    QCOMPARE(title(), u"* fr.gz"_s);
    // One step, which Ctrl+Z takes out again.
    QCOMPARE(form().document().history().count(), 1);
    QCOMPARE(form().actUndo->text(), u"&Undo recovery of unsaved work"_s);
    // Row 4 is changed in none of the data rows, so the undo has to restore rows other than the
    // current one.
    MakeRowCurrent(form(), 4);
    RunEditingAction(form(), u"undo"_s);
    QCOMPARE(TextsOf(form()), French);
    // SAVE then writes the recovered texts.
    RunEditingAction(form(), u"redo"_s);
    form().btn3Click();
    QVERIFY(!Modified);
    QTRY_VERIFY(!QFileInfo::exists(journal()));
}

// The second restart shows that No was final: the same language opens again without a question.
void TestRecovery::noRemovesTheJournal()
{
    run({u"type 1 x"_s});
    restart();
    prompts().answers = {PromptAnswer::No};
    OpenLanguage(form(), u"fr.gz"_s);
    QCOMPARE(prompts().prompts.size(), 1);
    QCOMPARE(TextsOf(form()), French);
    QVERIFY(!Modified);
    QCOMPARE(title(), u"fr.gz"_s);
    QTRY_VERIFY(!QFileInfo::exists(journal()));
    restart();
    OpenLanguage(form(), u"fr.gz"_s);
    QVERIFY(prompts().prompts.isEmpty());
}

// The language file was replaced after the journal began: the question says so, and Yes
// puts back only the texts the journal holds.
void TestRecovery::changedFileIsSaid()
{
    run({u"type 1 x"_s});
    restart();
    // Replaced between the restart and OPEN, so the journal was begun on the French file but is
    // offered over the German one. The result is "onex" in row 1 and German in the other four.
    writeFile(m_pack->path(u"fr.gz"_s), SmallPack::languageFile(SmallPack::German));
    prompts().answers = {PromptAnswer::Yes};
    OpenLanguage(form(), u"fr.gz"_s);
    QCOMPARE(prompts().prompts.size(), 1);
    QVERIFY(prompts().prompts[0].text.endsWith(
        u", and not saved. fr.gz has changed since; only the texts the journal holds are put back. Recover them?"_s));
    QStringList expected = SmallPack::German;
    expected[0] = u"onex"_s;
    QCOMPARE(TextsOf(form()), expected);
}

void TestRecovery::journalOfAnotherLanguageNeverOffered_data()
{
    QTest::addColumn<QString>("other");
    QTest::newRow("another language of the pack") << u"language"_s;
    QTest::newRow("the same language of a copy of the pack") << u"pack"_s;
    QTest::newRow("the same folder with another layout") << u"layout"_s;
}

void TestRecovery::journalOfAnotherLanguageNeverOffered()
{
    QFETCH(QString, other);
    run({u"type 1 x"_s});
    restart();
    if (other == u"language"_s) {
        OpenLanguage(form(), u"de.gz"_s);
    } else if (other == u"pack"_s) {
        SmallPack copy;
        ChoosePack(*m_fixture, copy.path());
        OpenLanguage(form(), u"fr.gz"_s);
    } else {
        // As many units in all, so that the file still opens.
        writeFile(m_pack->path(u"HeaderInfo.bin"_s), fixtures::indexForSlots({9, 9, 9, 3, 3}));
        // restart() had already chosen this folder with the old layout, so it is chosen again now
        // that the index is rewritten.
        ChoosePack(*m_fixture, m_pack->path());
        OpenLanguage(form(), u"fr.gz"_s);
    }
    QCOMPARE(asked(), QStringList());
    QVERIFY(!Modified);
    QVERIFY(QFileInfo::exists(journal())); // still there for its own language
}

void TestRecovery::decisionsEndTheJournal_data()
{
    QTest::addColumn<QString>("decision");
    QTest::addColumn<bool>("journaledAfter"); // what came after the decision
    QTest::newRow("SAVE left its changes in the journal") << u"save"_s << false;
    QTest::newRow("SAVE lost the changes typed after it") << u"save, then type"_s << true;
    QTest::newRow("No at closing kept the journal") << u"No at closing"_s << false;
    QTest::newRow("No at OPEN of another language kept the journal") << u"No at OPEN"_s << false;
    QTest::newRow("No at a new directory kept the journal") << u"No at a new directory"_s << false;
}

void TestRecovery::decisionsEndTheJournal()
{
    QFETCH(QString, decision);
    QFETCH(bool, journaledAfter);
    run({u"type 1 x"_s});
    // The journal must be seen on disk first; otherwise its absence at the end could mean that it
    // had not been written yet.
    QTRY_VERIFY(QFileInfo::exists(journal()));
    prompts().answers = {PromptAnswer::No};
    // Covers both save rows; the second one types into row 2 further down, after the save.
    if (decision.startsWith(u"save"_s))
        form().btn3Click();
    else if (decision == u"No at closing"_s)
        QVERIFY(form().close());
    else if (decision == u"No at OPEN"_s)
        OpenLanguage(form(), u"de.gz"_s);
    else
        ChoosePack(*m_fixture, m_pack->path());
    if (decision == u"save, then type"_s)
        run({u"type 2 y"_s});
    QTRY_VERIFY(form().journal().isWritten());
    QCOMPARE(QFileInfo::exists(journal()), journaledAfter);
    if (!journaledAfter)
        return;
    // The journal goes on from the save: only what came after it.
    restart();
    // Two questions are expected, in this order: whether to open the saved version, then whether
    // to recover. "onex" comes from the saved file and "twoy" from the journal, hence "1 text" and
    // not 2.
    prompts().answers = {PromptAnswer::Yes, PromptAnswer::Yes};
    OpenLanguage(form(), u"fr.gz"_s);
    QCOMPARE(prompts().prompts[0].caption, u"Open the saved version"_s);
    QVERIFY2(prompts().prompts.value(1).text.startsWith(u"1 text of fr.gz was changed"_s),
             qPrintable(asked().join(u" | "_s)));
    QCOMPARE(TextsOf(form()), changed({{1, u"onex"_s}, {2, u"twoy"_s}}));
}

// A key typed while SAVE writes is not in the file: the journal keeps it.
void TestRecovery::keysTypedDuringASaveStayJournaled()
{
    run({u"type 1 x"_s});
    MakeRowCurrent(form(), 2);
    QWidget *editor = QApplication::focusWidget();
    // A posted event waits in the queue, so the key is delivered while btn3Click() processes
    // events and not before it starts. The queue takes ownership of the event.
    QCoreApplication::postEvent(editor, new QKeyEvent(QEvent::KeyPress, Qt::Key_Y, Qt::NoModifier, u"y"_s));
    form().btn3Click();
    QCOMPARE(TextsOf(form()), changed({{1, u"onex"_s}, {2, u"twoy"_s}}));
    // The "y" arrived after the texts to save were taken, so the document must still count as
    // changed although the save is done.
    QVERIFY(Modified);
    restart();
    prompts().answers = {PromptAnswer::Yes, PromptAnswer::Yes};
    OpenLanguage(form(), u"fr.gz"_s);
    // value(1) gives an empty prompt when there was no second question, so the check fails with
    // the recorded prompts instead of indexing past the list.
    QVERIFY2(prompts().prompts.value(1).text.startsWith(u"1 text of fr.gz was changed"_s),
             qPrintable(asked().join(u" | "_s)));
    QCOMPARE(prompts().prompts.size(), 2);
    QCOMPARE(TextsOf(form()), changed({{1, u"onex"_s}, {2, u"twoy"_s}}));
}

void TestRecovery::damagedJournalGivesWhatCameBefore_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QStringList>("recovered"); // empty when nothing is offered
    QTest::newRow("a cut last record kept the language from opening") << u"cut"_s << changed({{1, u"onex"_s}});
    QTest::newRow("a file of nothing but noise kept the language from opening") << u"noise"_s << QStringList();
    QTest::newRow("an empty file kept the language from opening") << u"empty"_s << QStringList();
}

// A journal cut or damaged by a crash never stops the language from opening.
void TestRecovery::damagedJournalGivesWhatCameBefore()
{
    QFETCH(QString, damage);
    QFETCH(QStringList, recovered);
    run({u"type 1 x"_s});
    QTRY_VERIFY(form().journal().isWritten());
    // The size with one record in it, which marks where the second record will begin.
    const qint64 first = QFileInfo(journal()).size();
    run({u"type 2 y"_s});
    restart();
    QByteArray bytes = readFile(journal());
    // Cuts the second record in half and leaves the first whole. With a first size of 100 and 140
    // bytes in all, 20 are dropped and 120 stay, so row 1 comes back and row 2 does not.
    if (damage == u"cut"_s)
        bytes.truncate(bytes.size() - (bytes.size() - first) / 2);
    else if (damage == u"noise"_s)
        bytes = QByteArray(bytes.size(), '\x5a');
    else
        bytes.clear();
    writeFile(journal(), bytes);
    prompts().answers = {PromptAnswer::Yes};
    OpenLanguage(form(), u"fr.gz"_s);
    QCOMPARE(prompts().prompts.size(), recovered.isEmpty() ? 0 : 1);
    QCOMPARE(TextsOf(form()), recovered.isEmpty() ? French : recovered);
    QCOMPARE(title(), recovered.isEmpty() ? u"fr.gz"_s : u"* fr.gz"_s);
}

// A journal that cannot be written is told once, with its folder and the reason, and
// editing goes on.
void TestRecovery::fullDiskForTheJournalToldOnce()
{
    {
        // The limit lasts until the end of this block, so two changes are made under it and the
        // third after it is lifted.
        const FileSizeLimit full(16);
        run({u"type 1 x"_s});
        // Waits for the message before the second change, which must then fail to be journaled
        // without another one. Comparing the whole prompt list below proves that.
        QTRY_COMPARE(prompts().prompts.size(), 1);
        run({u"type 2 y"_s});
    }
    // Once there is room, the next change writes the journal whole, and nothing more is told.
    run({u"type 3 z"_s});
    QTRY_VERIFY(form().journal().isWritten());
    QCOMPARE(asked(), QStringList{u"* fr.gz: The recovery journal cannot be written in \"%1\". File too large"_s.arg(
                          QFileInfo(journal()).absolutePath())});
    QCOMPARE(TextsOf(form()), changed({{1, u"onex"_s}, {2, u"twoy"_s}, {3, u"threez"_s}}));
    QVERIFY(Modified);
    restart();
    prompts().answers = {PromptAnswer::Yes};
    OpenLanguage(form(), u"fr.gz"_s);
    // Rows 1 and 2 were typed while the journal could not be written, so their return shows that
    // the later write held more than the newest change.
    QCOMPARE(TextsOf(form()), changed({{1, u"onex"_s}, {2, u"twoy"_s}, {3, u"threez"_s}}));
}

// A long session in a few rows keeps the journal small: it holds the changed texts, not
// every change that led to them.
void TestRecovery::journalWrittenAnewOnceGrown()
{
    run({u"type 4 x"_s}); // refused: the slot is full
    run({u"type 5 x"_s});
    QTRY_VERIFY(form().journal().isWritten());
    // Changes cycle through rows 1, 2 and 3. The last ones are 4997 in row 3, 4998 in row 1 and
    // 4999 in row 2, which are the texts expected after recovery.
    for (int change = 0; change < 5000; ++change)
        form().document().changeText(1 + change % 3, QString::number(change), StepKind::Paste);
    QTRY_VERIFY(form().journal().isWritten());
    // 80 KiB is 81920 bytes, about 16 for each of the 5000 changes, so a journal that kept a
    // record of each would be likely to exceed it.
    QVERIFY2(QFileInfo(journal()).size() < 80 * 1024, qPrintable(QString::number(QFileInfo(journal()).size())));
    restart();
    prompts().answers = {PromptAnswer::Yes};
    OpenLanguage(form(), u"fr.gz"_s);
    QCOMPARE(TextsOf(form()), changed({{1, u"4998"_s}, {2, u"4999"_s}, {3, u"4997"_s}, {5, u"x"_s}}));
}

// A step so large that the journal outgrows what it held at once is not appended first:
// the journal is written anew with it, and what came before it stays.
void TestRecovery::journalWrittenAnewByOneLargeStep()
{
    // A small change that is already on disk before the large step, so that rewriting the journal
    // has something to lose.
    run({u"type 5 x"_s});
    QTRY_VERIFY(form().journal().isWritten());
    const QString longText(40'000, QChar(u'y'));
    // Row 2 shows that the cut keeps the beginning: "deux" takes four of the nine units and five
    // "y" fill the rest.
    form().document().changeTexts({{1, longText}, {2, u"deux"_s + longText}}, u"replace all"_s);
    QTRY_VERIFY(form().journal().isWritten());
    restart();
    prompts().answers = {PromptAnswer::Yes};
    OpenLanguage(form(), u"fr.gz"_s);
    // Cut to their slots of 9 units.
    QCOMPARE(TextsOf(form()), changed({{1, u"yyyyyyyyy"_s}, {2, u"deuxyyyyy"_s}, {5, u"x"_s}}));
}

// The moc output included after this holds the meta-object code of the class. It has to be
// compiled here because the Q_OBJECT class is defined in this .cpp and not in a header.
KORVEX_TEST_MAIN(TestRecovery)
#include "tst_recovery.moc"
