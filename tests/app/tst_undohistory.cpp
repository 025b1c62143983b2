/*
 * Drives the editor's main window with short action scripts and checks what undo and redo do to
 * the texts, the history, the title, the menu, the grid and the search. A test starts with the
 * language fr.gz of a small pack open and passes strings such as "type 1 x" to act(), then
 * compares the state of the window and its document with expected values. The history is reached
 * through form().document(), while the Modified flag and the application title are global, so
 * init() and cleanup() have to run around each test and each data row.
 */
#include "Application.h"
#include "MainWindowFixture.h"
#include "EditingScript.h"
#include "RecordingTone.h"
#include "TestFiles.h"
#include "TestMain.h"

#include <QAction>
#include <QClipboard>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// The expected values below show the five rows: "one", "two", "three", "ab" and an empty text. Row
// 4 is full, so a key typed there is refused.
const QStringList &French = SmallPack::French;
const QStringList &German = SmallPack::German;

QString title()
{
    return Application::instance()->title();
}

} // namespace

class TestUndoHistory : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void steps_data();
    void steps();
    void historyClearedByANewLanguage_data();
    void historyClearedByANewLanguage();
    void undoShowsTheRowAFilterHid();
    void menuNamesTheSteps();
    void keysWorkInAFullSlotWithoutTheTone();
    void aidsAndSearchFollowTheUndo();
    void stepOfManyRows_data();
    void stepOfManyRows();

private:
    // Dereferences an optional, so this and the helpers built on it may be called only between
    // init() and cleanup().
    TForm1 &form() { return *m_fixture->form1; }
    StringGrid &grid() { return *form().tntstrngrd1; }
    // Looked up afresh on each call because undo and redo move the current row. The cast gives
    // null when the current cell holds no line edit, so callers that dereference the result need
    // an open editor there.
    QLineEdit *editor() { return qobject_cast<QLineEdit *>(grid().indexWidget(grid().currentIndex())); }
    QStringList texts() { return TextsOf(form()); }
    void choosePack() { ChoosePack(*m_fixture, m_pack->path()); }
    void open(const QString &name) { OpenLanguage(form(), name); }
    void makeCurrent(int row) { MakeRowCurrent(form(), row); }
    void act(const QString &action) { RunEditingAction(form(), action); }

    std::optional<MainWindowFixture> m_fixture;
    // Lives as long as the test object, not just for one test, which is why init() empties its
    // record of calls.
    RecordingTone m_tone;
    std::optional<SmallPack> m_pack;
};

void TestUndoHistory::init()
{
    m_pack.emplace();
    m_fixture.emplace();
    m_fixture->create();
    m_tone.calls.clear();
    setTone(&m_tone);
    // The slot is called directly instead of waiting for the timer, so the interface texts are in
    // place before a test compares them.
    form().tmr1Timer();
    form().show();
    form().activateWindow();
    // QApplication::focusWidget() gives a result only while a window of the program is active, and
    // undoShowsTheRowAFilterHid() compares it.
    QVERIFY(QTest::qWaitForWindowActive(&form()));
    choosePack();
    open(u"fr.gz"_s);
}

void TestUndoHistory::cleanup()
{
    // Declares the present step the saved one before the window is taken down. It has to come
    // before the reset, as the document is reached through the window.
    form().document().markSaved(form().document().historyIndex());
    m_fixture.reset();
    // The tone is withdrawn after the window is gone and the pack goes last, so neither disappears
    // while the window still exists.
    setTone(nullptr);
    m_pack.reset();
}

// Each row is named after the wrong behaviour it would expose, so a failure reads as a statement
// of what happened.
void TestUndoHistory::steps_data()
{
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QStringList>("textsAfter");
    QTest::addColumn<int>("undoable"); // steps
    QTest::addColumn<QString>("titleAfter");

    // Rows count from 1, as in the scripts, so {2, "twoy"} replaces the list entry at index 1 and
    // leaves the other four French texts.
    const auto texts = [](std::initializer_list<std::pair<int, QString>> changed) {
        QStringList result = French;
        for (const auto &[row, text] : changed)
            result[row - 1] = text;
        return result;
    };
    QTest::newRow("keys typed into one cell were several steps")
        << QStringList{u"type 1 xyz"_s} << texts({{1, u"onexyz"_s}}) << 1 << u"* fr.gz"_s;
    QTest::newRow("undo of the keys of one cell left some")
        << QStringList{u"type 1 xyz"_s, u"undo"_s} << French << 0 << u"fr.gz"_s;
    QTest::newRow("a new cell joined the step before")
        << QStringList{u"type 1 x"_s, u"type 2 y"_s, u"undo"_s} << texts({{1, u"onex"_s}}) << 1 << u"* fr.gz"_s;
    // Three steps are made here. Undo takes back just the z, leaving "onex" and "twoy" with two
    // steps to undo; had z joined the first step, more than the z would be lost.
    QTest::newRow("coming back to a cell joined its old step")
        << QStringList{u"type 1 x"_s, u"type 2 y"_s, u"type 1 z"_s, u"undo"_s}
        << texts({{1, u"onex"_s}, {2, u"twoy"_s}}) << 2 << u"* fr.gz"_s;
    QTest::newRow("a paste joined the keys before it")
        << QStringList{u"type 1 x"_s, u"paste 1 zz"_s, u"undo"_s} << texts({{1, u"onex"_s}}) << 1 << u"* fr.gz"_s;
    QTest::newRow("keys after a paste joined it")
        << QStringList{u"paste 1 zz"_s, u"type 1 x"_s, u"undo"_s} << texts({{1, u"onezz"_s}}) << 1 << u"* fr.gz"_s;
    QTest::newRow("two pastes were one step")
        << QStringList{u"paste 1 a"_s, u"paste 1 b"_s, u"undo"_s} << texts({{1, u"onea"_s}}) << 1 << u"* fr.gz"_s;
    QTest::newRow("a drop was no step of its own")
        << QStringList{u"type 2 x"_s, u"drop 2 q"_s, u"undo"_s} << texts({{2, u"twox"_s}}) << 1 << u"* fr.gz"_s;
    QTest::newRow("a line break was no step of its own")
        << QStringList{u"type 3 x"_s, u"break 3"_s, u"undo"_s} << texts({{3, u"threex"_s}}) << 1 << u"* fr.gz"_s;
    // The revert is a step itself, so undoing it brings back "onex" and leaves the typing as the
    // one step still to undo.
    QTest::newRow("a revert could not be undone")
        << QStringList{u"type 1 x"_s, u"revert 1"_s, u"undo"_s} << texts({{1, u"onex"_s}}) << 1 << u"* fr.gz"_s;
    // The full row keeps its text, so the history stays at 0 although the title changes.
    QTest::newRow("a refused key added a step")
        << QStringList{u"type 4 x"_s} << French << 0 << u"* fr.gz"_s; // marked all the same, as a typed key is
    QTest::newRow("undo back to the open left it modified")
        << QStringList{u"type 1 x"_s, u"type 2 y"_s, u"undo"_s, u"undo"_s} << French << 0 << u"fr.gz"_s;
    QTest::newRow("redo past the open did not mark it")
        << QStringList{u"type 1 x"_s, u"undo"_s, u"redo"_s} << texts({{1, u"onex"_s}}) << 1 << u"* fr.gz"_s;
    // Undo steps back past the save: the texts equal the opened ones, but they differ from what
    // was saved, so the title carries the mark again.
    QTest::newRow("the history was lost at a save")
        << QStringList{u"type 1 x"_s, u"save"_s, u"undo"_s} << French << 0 << u"* fr.gz"_s;
    QTest::newRow("redo back to the save left it modified")
        << QStringList{u"type 1 x"_s, u"save"_s, u"undo"_s, u"redo"_s} << texts({{1, u"onex"_s}}) << 1
        << u"***SAVED***"_s;
    // Undo leaves one step, and typing in row 3 makes a second while dropping the undone "twoy".
    // The final redo therefore finds nothing to do.
    QTest::newRow("a change after undo kept the steps undone")
        << QStringList{u"type 1 x"_s, u"type 2 y"_s, u"undo"_s, u"type 3 z"_s, u"redo"_s}
        << texts({{1, u"onex"_s}, {3, u"threez"_s}}) << 2 << u"* fr.gz"_s;
}

// Through the real keys and handlers, each script ends with the texts, the steps left
// to undo and the title it should.
void TestUndoHistory::steps()
{
    QFETCH(QStringList, script);
    QFETCH(QStringList, textsAfter);
    QFETCH(int, undoable);
    QFETCH(QString, titleAfter);
    for (const QString &action : script) {
        act(action);
        // A failed check inside act() returns from the helper alone, so the loop has to notice it
        // and stop before running further actions.
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(texts(), textsAfter);
    QCOMPARE(form().document().history().index(), undoable);
    QCOMPARE(title(), titleAfter);
    // The space in the prefix matters: "***SAVED***" begins with an asterisk too, but is the title
    // of an unmodified document.
    QCOMPARE(Modified, titleAfter.startsWith(u"* "_s));
    // The open editor must follow undo and redo as well; a change to the table alone would leave
    // the old text on screen.
    QCOMPARE(editor()->text(), grid().table().cell(StringTable::TextColumn, grid().Row()));
}

void TestUndoHistory::historyClearedByANewLanguage_data()
{
    QTest::addColumn<bool>("newDirectory"); // else OPEN of another language
    QTest::newRow("OPEN kept the history of the language before") << false;
    QTest::newRow("a new directory kept the history of the texts before") << true;
}

void TestUndoHistory::historyClearedByANewLanguage()
{
    QFETCH(bool, newDirectory);
    act(u"type 1 x"_s);
    // The answer is queued before the action, because the question comes up while the new language
    // or directory is being opened.
    m_fixture->prompts.answers.push_back(PromptAnswer::No);
    if (newDirectory)
        choosePack();
    else
        open(u"de.gz"_s);
    QCOMPARE(m_fixture->prompts.prompts.size(), 1); // the unsaved-changes question, as before
    QCOMPARE(form().document().history().count(), 0);
    QVERIFY(!form().actUndo->isEnabled());
    act(u"undo"_s);
    // After a new directory the table still has five rows, but they are empty until a language is
    // opened. The undo just tried must leave either result untouched.
    QCOMPARE(texts(), newDirectory ? QStringList(5) : German);
    QVERIFY(!Modified);
}

void TestUndoHistory::undoShowsTheRowAFilterHid()
{
    act(u"type 1 x"_s);
    form().RowFilterSelect(RowFilter::EmptyTexts); // row 5 only
    QVERIFY(grid().isRowHidden(1));
    QCOMPARE(grid().Row(), 5);
    // The changed row is hidden at this point, so undo has to lift the filter before it can make
    // row 1 current.
    act(u"undo"_s);
    QVERIFY(!grid().isRowHidden(1));
    QCOMPARE(form().translationAids().filter(), RowFilter::AllRows);
    QCOMPARE(grid().Row(), 1);
    QCOMPARE(editor()->text(), u"one"_s);
    // "one" has three characters, so position 3 is its end; with nothing selected, further keys
    // extend the text instead of replacing it.
    QCOMPARE(editor()->cursorPosition(), 3);
    QVERIFY(!editor()->hasSelectedText());
    QCOMPARE(QApplication::focusWidget(), editor());
}

void TestUndoHistory::menuNamesTheSteps()
{
    QStringList entries;
    // Emits the grid's signal with an empty menu and reads the first two entries the handlers put
    // in. The mnemonic sign is removed and a disabled entry gets " (off)", so one string shows
    // both text and state.
    const auto menuEntries = [this, &entries] {
        entries.clear();
        QMenu menu;
        emit grid().contextMenu(menu);
        for (const QAction *action : menu.actions().mid(0, 2))
            entries << action->text().remove(u'&') + (action->isEnabled() ? QString() : u" (off)"_s);
        return entries;
    };
    QCOMPARE(menuEntries(), (QStringList{u"Undo (off)"_s, u"Redo (off)"_s}));
    act(u"type 2 x"_s);
    act(u"break 3"_s);
    QCOMPARE(menuEntries(), (QStringList{u"Undo line break in item 3"_s, u"Redo (off)"_s}));
    act(u"undo"_s);
    QCOMPARE(menuEntries(), (QStringList{u"Undo typing in item 2"_s, u"Redo line break in item 3"_s}));
    act(u"paste 4 q"_s); // the slot is full: the paste is cut to nothing
    // Row 2 still holds "twox", so there is something to revert, and as a new step it leaves
    // nothing to redo.
    act(u"revert 2"_s);
    QCOMPARE(menuEntries(), (QStringList{u"Undo revert of item 2"_s, u"Redo (off)"_s}));
}

// Ctrl+Z and Ctrl+Y are commands, never characters: in a full slot they work and
// sound nothing.
void TestUndoHistory::keysWorkInAFullSlotWithoutTheTone()
{
    act(u"type 1 x"_s);
    makeCurrent(4);
    act(u"undo"_s);
    QCOMPARE(texts(), French);
    QCOMPARE(grid().Row(), 1);
    // The undo has moved to row 1, so the full row must be made current again to try redo from it.
    makeCurrent(4);
    act(u"redo"_s);
    QCOMPARE(grid().table().cell(StringTable::TextColumn, 1), u"onex"_s);
    QVERIFY(m_tone.calls.isEmpty());
}

void TestUndoHistory::aidsAndSearchFollowTheUndo()
{
    // No French text contains "onex" yet. Typing x creates the one match, undo removes it and redo
    // restores it, so the count has to be worked out again at each step.
    form().tntdt1->setText(u"onex"_s);
    QCOMPARE(form().grp4->title(), u"Search - not found"_s);
    act(u"type 1 x"_s);
    QVERIFY(form().translationAids().isEdited(1));
    act(u"undo"_s);
    QVERIFY(!form().translationAids().isEdited(1));
    QCOMPARE(form().grp4->title(), u"Search - not found"_s);
    act(u"redo"_s);
    QVERIFY(form().translationAids().isEdited(1));
    QCOMPARE(form().grp4->title(), u"Search - 1/1"_s);
    QCOMPARE(form().lst1->row(0), 1);
    act(u"undo"_s);
    // No row is edited since the language was opened: the filter has none to show.
    QVERIFY(!form().translationAids().setFilter(RowFilter::EditedSinceOpened));
}

void TestUndoHistory::stepOfManyRows_data()
{
    QTest::addColumn<QString>("given");
    QTest::newRow("texts with their rows, in any order") << u"row texts"_s;
    QTest::newRow("rows in order and their texts, as a fill plans them") << u"rows in order"_s;
    QTest::newRow("rows in another order and their texts") << u"rows in another order"_s;
}

// A bulk change (a replace of all rows, a fill from a memory) is one step: one undo puts
// every row back, one redo does it again, and the row first changed is shown.
void TestUndoHistory::stepOfManyRows()
{
    QFETCH(QString, given);
    // Row 4 is not among the changed rows, so reaching row 2 later is the work of the undo.
    makeCurrent(4);
    if (given == u"row texts")
        form().document().changeTexts({{5, u"neu"_s}, {2, QString()}, {3, u"\U0001F600"_s}}, u"replace all"_s);
    else if (given == u"rows in order")
        form().document().changeTexts({2, 3, 5}, {QString(), u"\U0001F600"_s, u"neu"_s}, u"replace all"_s);
    else
        form().document().changeTexts({5, 2, 3}, {u"neu"_s, QString(), u"\U0001F600"_s}, u"replace all"_s);
    const QStringList changed{u"one"_s, QString(), u"\U0001F600"_s, u"ab"_s, u"neu"_s};
    QCOMPARE(texts(), changed);
    QCOMPARE(form().actUndo->text(), u"&Undo replace all"_s);
    QVERIFY(Modified);
    act(u"undo"_s);
    QCOMPARE(texts(), French);
    // Two of the three forms name row 5 first, yet row 2 is shown: the lowest changed row counts,
    // not the first in the list.
    QCOMPARE(grid().Row(), 2);
    QVERIFY(!Modified);
    act(u"redo"_s);
    QCOMPARE(texts(), changed);
    QCOMPARE(form().document().history().index(), 1);
    QVERIFY(form().translationAids().isEdited(5));
    QVERIFY(!form().translationAids().isEdited(1));
}

KORVEX_TEST_MAIN(TestUndoHistory)
#include "tst_undohistory.moc"
