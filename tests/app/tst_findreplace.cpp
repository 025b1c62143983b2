// Find and replace through the main window's real handlers: the keys that open it and the
// search box, its fields, Find next, Replace and Replace all over packs of a few rows,
// what it tells on its line, Show them, the scope, undo, its settings and its texts in
// the shipped languages.

#include "Application.h"
#include "FindReplaceDialog.h"
#include "MainWindowFixture.h"
#include "PackFixtures.h"
#include "RecordingTone.h"
#include "RuntimeErrors.h"
#include "TestFiles.h"
#include "TestMain.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// The two language files that openPack writes into a pack, named as the main window's cbb1 lists
// them. The first is the one opened and edited; the second serves as the reference, and
// showThemShowsTheRowsLeft opens it as another language.
const QString Language = u"de.gz"_s;
const QString Reference = u"en.gz"_s;
// Packs of fewer slots are filled up to this by openPack. Cases with one or two texts therefore
// have empty rows after them, which a search walks through and where an empty match can stop.
constexpr qsizetype MinimumSlots = 3;

// Builds a language file: each text as UTF-16 and then zero bytes up to its slot's length, two
// bytes for each unit. "ab" in a slot of 3 gives 4 bytes of text and 2 of padding. A text must not
// be longer than its slot, since a negative count pads nothing and the slots after it would shift.
QByteArray languageFile(const QList<int> &slotLengths, const QStringList &texts)
{
    QByteArray slotBytes;
    for (qsizetype index = 0; index < slotLengths.size(); ++index) {
        // `texts` may be shorter than the slots, as the reference of a padded pack is; a slot
        // without a text is zeros throughout.
        const QString text = index < texts.size() ? texts[index] : QString();
        slotBytes += fixtures::le16(text) + QByteArray(2 * (slotLengths[index] - int(text.size())), '\0');
    }
    return fixtures::zlibCompress(fixtures::languagePlain(slotBytes));
}

// The options of a case, as words: "case", "words", "regex", "reference", "shown".
void setOptions(FindReplaceDialog &dialog, const QString &options)
{
    // Every option is set, not just those named, so a case does not depend on what the dialog read
    // from the settings. An empty string gives no words, thus all boxes off and All rows.
    const QStringList words = options.split(u' ', Qt::SkipEmptyParts);
    dialog.matchCaseBox().setChecked(words.contains(u"case"_s));
    dialog.wholeWordsBox().setChecked(words.contains(u"words"_s));
    dialog.regularExpressionBox().setChecked(words.contains(u"regex"_s));
    dialog.referenceTooBox().setChecked(words.contains(u"reference"_s));
    (words.contains(u"shown"_s) ? dialog.rowsShownButton() : dialog.allRowsButton()).setChecked(true);
}

} // namespace

// Each test opens its own small pack and works the dialog by key presses and button clicks, then
// compares the grid, the table, the history and the recorded tones. The names of data rows say
// what went wrong if the row fails, not what is expected: "Find next did not wrap" is a row whose
// visits do wrap.
class TestFindReplace : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void keysAreCommands_data();
    void keysAreCommands();
    void fieldsInOrderWithTheirStartValues();
    void findNext_data();
    void findNext();
    void replaceOne_data();
    void replaceOne();
    void replaceActsOnTheSelectionShown();
    void replaceAllTellsWhatItLeft_data();
    void replaceAllTellsWhatItLeft();
    void showThemShowsTheRowsLeft();
    void replaceAllInTheRowsShown_data();
    void replaceAllInTheRowsShown();
    void replaceAllIsOneStepOfTheHistory();
    void nothingChangedIsNotModified();
    void wrongFindTold_data();
    void wrongFindTold();
    void replaceLeavesTheReference();
    void optionsReadAndWritten();
    void optionThatCannotBeKeptTold();
    void textsFitTheirControls_data();
    void textsFitTheirControls();

private:
    TForm1 &form() { return *m_fixture->form1; }
    StringGrid &grid() { return *form().tntstrngrd1; }
    // Looked up on each call, so it follows the current cell; null when that cell holds no
    // QLineEdit.
    QLineEdit *editor() { return qobject_cast<QLineEdit *>(grid().indexWidget(grid().currentIndex())); }
    const StringTable &table() { return form().document().table(); }
    // Rows count from 1, as in the grid, so the text of row `row` is element row - 1 of a test's
    // list.
    QString text(int row) { return table().cell(StringTable::TextColumn, row); }
    QStringList texts();
    // A pack of `texts` in slotLengths of `slotLengths`, with `reference` as en.gz, its language
    // de.gz opened.
    void openPack(QList<int> slotLengths, QStringList texts, QStringList reference = {});
    void makeCurrent(int row);
    // Ctrl+H in the grid's editor: the dialog, open.
    FindReplaceDialog &openDialog();
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // Made anew in init() for each test function and each data row, so that settings, prompts and
    // window state do not carry over.
    std::optional<MainWindowFixture> m_fixture;
    // The pack's folder, removed from disk when this is reset or filled again.
    std::optional<QTemporaryDir> m_pack;
    RecordingTone m_tone;
    // The number of texts a test gave to openPack, without the slots added to reach MinimumSlots;
    // texts() reads this many rows.
    int m_rows = 0;
};

// Qt Test runs this before every data row and skips the row if a check here fails. The window has
// to be active, because openDialog() and press() send their keys to QApplication::focusWidget(),
// which is null while no window of the application is active.
void TestFindReplace::init()
{
    m_fixture.emplace();
    m_fixture->create();
    // The recorder outlives the fixture, so the calls of the row before are dropped before it is
    // installed.
    m_tone.calls.clear();
    setTone(&m_tone);
    form().tmr1Timer();
    form().show();
    form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form()));
}

// The window goes first, while the pack's folder still exists and the recorder is still set; only
// then are the folder and the recorder taken away.
void TestFindReplace::cleanup()
{
    m_fixture.reset();
    m_pack.reset();
    setTone(nullptr);
}

QStringList TestFindReplace::texts()
{
    QStringList all;
    for (int row = 1; row <= m_rows; ++row)
        all << text(row);
    return all;
}

// Writes a pack and opens it by the same handlers the user's clicks reach. The lists come by value
// because they are padded here. The checks inside leave only this function when they fail; the
// calling test runs on, with the failure recorded.
void TestFindReplace::openPack(QList<int> slotLengths, QStringList texts, QStringList reference)
{
    // Taken before the padding, so that the added rows stay out of texts() and of the comparison
    // below.
    m_rows = int(texts.size());
    // A pack has three slots at least; those added hold nothing.
    while (slotLengths.size() < MinimumSlots) {
        slotLengths << 1;
        texts << QString();
    }
    m_pack.emplace();
    // The index and both language files are built from the same slot lengths; they have to agree
    // for the slots to be read where they were written.
    testfiles::writeFile(m_pack->filePath(u"HeaderInfo.bin"_s),
                         fixtures::indexForSlots(std::vector<qint32>(slotLengths.begin(), slotLengths.end())));
    testfiles::writeFile(m_pack->filePath(Language), languageFile(slotLengths, texts));
    // Written even when no reference is given, with all slots empty, so that the pack has a second
    // language a test can switch to.
    testfiles::writeFile(m_pack->filePath(Reference), languageFile(slotLengths, reference));
    // Queued ahead of btn1Click, which takes the folder from the prompts instead of showing a
    // dialog.
    m_fixture->prompts.folders << m_pack->path();
    form().btn1Click();
    form().cbb1->setCurrentText(Language);
    form().cbb1Change();
    form().btn2Click();
    // Checks that the pack reads back as written before a test builds on it. `this->` is needed
    // because the parameter hides the method of the same name.
    QCOMPARE(this->texts(), texts.mid(0, m_rows));
    if (!reference.isEmpty())
        form().ReferenceLanguageSelect(Reference);
}

// Puts the focus in the editor of the row's text with the caret at its end and nothing selected.
// The searches go on from there: a match in this row itself is reached last, after going round all
// the others, and Backspace takes the row's last character.
void TestFindReplace::makeCurrent(int row)
{
    grid().setCurrentIndex(grid().model()->index(row, StringTable::TextColumn));
    editor()->setFocus();
    editor()->end(false);
}

// The key goes to whatever has the focus, so the main window must have it. Tests that do not call
// makeCurrent first rely on where opening the pack left the focus. The dialog is kept by the
// window: a later call returns the same object, with its replacement text.
FindReplaceDialog &TestFindReplace::openDialog()
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_H, Qt::ControlModifier);
    FindReplaceDialog *dialog = form().findReplaceDialog();
    // QVERIFY leaves its function with a bare return, which a function returning a reference does
    // not allow; the lambda gives it a void function to leave.
    [&] { QVERIFY(dialog && dialog->isVisible()); }();
    return *dialog;
}

// Sends to the widget focused at this moment, in whichever window it is. After a change of window,
// wait for the focus before calling this.
void TestFindReplace::press(int key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
}

// The last row is the counterpart of the first two: an ordinary editing key must still reach the
// editor and change the text, or the other rows would pass with keys that go nowhere.
void TestFindReplace::keysAreCommands_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("textAfter");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<bool>("modified");

    QTest::newRow("Ctrl+H deleted a character as Backspace")
        << int(Qt::Key_H) << int(Qt::ControlModifier) << u"abc"_s << u"find"_s << false;
    QTest::newRow("Ctrl+F reached the typing rule")
        << int(Qt::Key_F) << int(Qt::ControlModifier) << u"abc"_s << u"search box"_s << false;
    QTest::newRow("Backspace no longer deleted")
        << int(Qt::Key_Backspace) << int(Qt::NoModifier) << u"ab"_s << u"editor"_s << true;
}

// The keys are commands of the window, in a full slot too: no tone, no character, and
// the work stays unmodified.
void TestFindReplace::keysAreCommands()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, textAfter);
    QFETCH(QString, focused);
    QFETCH(bool, modified);
    // The slot is full, so a character that got through to the typing rule would be refused with a
    // tone.
    openPack({3}, {u"abc"_s});
    makeCurrent(1);
    press(key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(text(1), textAfter);
    QVERIFY(m_tone.calls.isEmpty());
    QCOMPARE(form().document().isModified(), modified);
    // Chosen after the key press, as the dialog may not exist before Ctrl+H; the conditional
    // evaluates only the branch of this row, so the other rows do not touch the dialog.
    const QWidget *expected = focused == u"find"_s         ? &form().findReplaceDialog()->findEdit()
                              : focused == u"search box"_s ? static_cast<QWidget *>(form().tntdt1)
                                                           : editor();
    // Activating another window takes a turn of the event loop, hence the retrying compare.
    QTRY_COMPARE(QApplication::focusWidget(), expected);
}

void TestFindReplace::fieldsInOrderWithTheirStartValues()
{
    openPack({20, 20}, {u"Handy"_s, u"Telefon"_s}, {u"phone"_s, u"telephone"_s});
    // openPack chose the reference because texts were given for it; an empty name drops it again,
    // so the dialog first opens without its option. Further down it is chosen once more to bring
    // the option back.
    form().ReferenceLanguageSelect(QString());
    makeCurrent(1);
    FindReplaceDialog &dialog = openDialog();
    QCOMPARE(dialog.windowTitle(), u"Find and replace"_s);
    QVERIFY(!dialog.isModal());
    // The search box at rest holds no search text.
    QCOMPARE(dialog.findEdit().text(), QString());
    QVERIFY(dialog.referenceTooBox().isHidden());

    // The expected stops of Tab. The reference's option is left out as hidden, and "Rows shown"
    // because a group of radio buttons has one stop, its checked button.
    const QList<QWidget *> order{&dialog.findEdit(),       &dialog.replacementEdit(),      &dialog.matchCaseBox(),
                                 &dialog.wholeWordsBox(),  &dialog.regularExpressionBox(), &dialog.allRowsButton(),
                                 &dialog.findNextButton(), &dialog.replaceButton(),        &dialog.replaceAllButton(),
                                 &dialog.closeButton()};
    QWidget *at = &dialog.findEdit();
    for (qsizetype index = 1; index < order.size(); ++index) {
        // The focus chain also holds hidden widgets and those Tab does not stop at, such as
        // labels, so these are stepped over until the next real stop. The unchecked radio button
        // is in the chain too and has to be named.
        do
            at = at->nextInFocusChain();
        while (!at->isVisible() || !(at->focusPolicy() & Qt::TabFocus) || at == &dialog.rowsShownButton());
        QCOMPARE(at, order[index]);
    }
    QCOMPARE(dialog.findNextButton().text(), u"Find &next"_s);
    QCOMPARE(dialog.replaceButton().text(), u"&Replace"_s);
    QCOMPARE(dialog.replaceAllButton().text(), u"Replace &all"_s);
    QVERIFY(dialog.findNextButton().isDefault());

    // Escape closes it; the next Ctrl+H takes the search box's text and keeps the
    // replacement typed before.
    dialog.replacementEdit().setText(u"Mobiltelefon"_s);
    // Sent to the field directly, so it does not depend on the focus having arrived in the dialog.
    QTest::keyClick(&dialog.replacementEdit(), Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    form().tntdt1->setText(u"Hand"_s);
    form().ReferenceLanguageSelect(Reference);
    // Row 2 is "Telefon", without "Hand", so the Find next at the end has to move to row 1 to
    // succeed.
    makeCurrent(2);
    QCOMPARE(&openDialog(), &dialog);
    QCOMPARE(dialog.findEdit().text(), u"Hand"_s);
    // The text comes selected, so that typing replaces it.
    QCOMPARE(dialog.findEdit().selectedText(), u"Hand"_s);
    QCOMPARE(dialog.replacementEdit().text(), u"Mobiltelefon"_s);
    QVERIFY(!dialog.referenceTooBox().isHidden());
    // The Return below goes to the focused widget, so the focus must be in Find first.
    QTRY_COMPARE(QApplication::focusWidget(), &dialog.findEdit());
    // Enter in Find is Find next.
    press(Qt::Key_Return);
    QCOMPARE(grid().Row(), 1);
}

// The columns describe a pack, the search, the rows listed (an empty list sets no filter) and the
// row whose editor has the caret at its end. Starts and lengths in `visits` count UTF-16 units.
void TestFindReplace::findNext_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("reference");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QList<int>>("shownRows");
    QTest::addColumn<int>("startRow");
    // "row:start:length" for each Find next, "row:-" for a row found by its reference,
    // "tone" when none is found.
    QTest::addColumn<QStringList>("visits");

    const QStringList none;
    // From the end of row 2 the search meets "ein Handy" at 4 in row 3, goes round to row 1 at 0,
    // and then comes to row 3 again.
    QTest::newRow("Find next did not wrap")
        << QStringList{u"Handy x"_s, u"nope"_s, u"ein Handy"_s} << none << u"Handy"_s << QString() << QList<int>() << 2
        << QStringList{u"3:4:5"_s, u"1:0:5"_s, u"3:4:5"_s};
    // Both matches lie in row 1, at 2 and at 8; the second click must go on within the row, and
    // the third round through the other rows back to the first.
    QTest::newRow("the second match of a row was passed over")
        << QStringList{u"a Handy Handy"_s, u"x"_s} << none << u"Handy"_s << QString() << QList<int>() << 2
        << QStringList{u"1:2:5"_s, u"1:8:5"_s, u"1:2:5"_s};
    QTest::newRow("no match gave no tone")
        << QStringList{u"abc"_s} << none << u"x"_s << QString() << QList<int>() << 1 << QStringList{u"tone"_s};
    QTest::newRow("letter case was not folded")
        << QStringList{u"HANDY"_s} << none << u"handy"_s << QString() << QList<int>() << 1 << QStringList{u"1:0:5"_s};
    QTest::newRow("Cyrillic case was not folded") << QStringList{u"СТЕРЕТЬ"_s} << none << u"стереть"_s << QString()
                                                  << QList<int>() << 1 << QStringList{u"1:0:7"_s};
    QTest::newRow("Match case was ignored")
        << QStringList{u"HANDY"_s} << none << u"handy"_s << u"case"_s << QList<int>() << 1 << QStringList{u"tone"_s};
    // "Handyman" begins with the word but is not it, so row 2 holds the sole match and each click
    // comes round to it again.
    QTest::newRow("whole words matched inside a word")
        << QStringList{u"Handyman"_s, u"Handy"_s} << none << u"Handy"_s << u"words"_s << QList<int>() << 2
        << QStringList{u"2:0:5"_s, u"2:0:5"_s};
    // A row found by its reference counts once and is left by the next click. Row 2 is the only
    // hit, so the second click comes back to it.
    QTest::newRow("the reference was not searched")
        << QStringList{u"x"_s, u"Löschen"_s} << QStringList{u"y"_s, u"Delete"_s} << u"delete"_s << u"reference"_s
        << QList<int>() << 1 << QStringList{u"2:-"_s, u"2:-"_s};
    QTest::newRow("the reference was searched while off")
        << QStringList{u"x"_s, u"Löschen"_s} << QStringList{u"y"_s, u"Delete"_s} << u"delete"_s << QString()
        << QList<int>() << 1 << QStringList{u"tone"_s};
    QTest::newRow("Rows shown stopped at a hidden row")
        << QStringList{u"Handy"_s, u"Handy"_s, u"Handy"_s} << none << u"Handy"_s << u"shown"_s << QList<int>{1, 3} << 1
        << QStringList{u"3:0:5"_s, u"1:0:5"_s};
    // Row 2 is filtered out when the search begins; findNext() checks that the row reached is
    // visible, so going there has to show it.
    QTest::newRow("All rows passed over a hidden row")
        << QStringList{u"Handy"_s, u"Handy"_s, u"Handy"_s} << none << u"Handy"_s << QString() << QList<int>{1, 3} << 1
        << QStringList{u"2:0:5"_s, u"3:0:5"_s};
    // x* matches nothing at each position: 0, 1 and 2 in "ab", the last one after the final
    // letter, and then 0 in the empty row 2. The start is row 3, an empty row added by openPack;
    // the match at its caret is not offered again.
    QTest::newRow("an empty match stood still") << QStringList{u"ab"_s} << none << u"x*"_s << u"regex"_s << QList<int>()
                                                << 3 << QStringList{u"1:0:0"_s, u"1:1:0"_s, u"1:2:0"_s, u"2:0:0"_s};
    // The character takes two units, so the next position after 0 is 2; a stop at 1 would lie
    // inside it.
    QTest::newRow("an empty match split a surrogate pair")
        << QStringList{u"\U0001F600"_s} << none << u"x*"_s << u"regex"_s << QList<int>() << 3
        << QStringList{u"1:0:0"_s, u"1:2:0"_s, u"2:0:0"_s};
}

// Clicks Find next once for each expected visit and checks the place after each click, so the
// visits depend on one another in order. At the end the texts and the modified state must be
// untouched.
void TestFindReplace::findNext()
{
    QFETCH(QStringList, texts);
    QFETCH(QStringList, reference);
    QFETCH(QString, find);
    QFETCH(QString, options);
    QFETCH(QList<int>, shownRows);
    QFETCH(int, startRow);
    QFETCH(QStringList, visits);
    openPack(QList<int>(texts.size(), 20), texts, reference);
    if (!shownRows.isEmpty())
        QVERIFY(form().translationAids().setListedRows(std::vector<int>(shownRows.begin(), shownRows.end())));
    makeCurrent(startRow);
    FindReplaceDialog &dialog = openDialog();
    dialog.findEdit().setText(find);
    setOptions(dialog, options);
    for (const QString &visit : visits) {
        // Cleared for each click, so that a refusal must sound exactly once and a find not at all.
        m_tone.calls.clear();
        const int rowBefore = grid().Row();
        dialog.findNextButton().click();
        if (visit == u"tone"_s) {
            QCOMPARE(m_tone.calls, TheRefusalTone);
            QCOMPARE(grid().Row(), rowBefore);
            QCOMPARE(dialog.resultLine().text(), u"Not found."_s);
            continue;
        }
        QVERIFY(m_tone.calls.isEmpty());
        const QStringList parts = visit.split(u':');
        QCOMPARE(grid().Row(), parts[0].toInt());
        // The row found has to be visible even when the filter had hidden it before.
        QVERIFY(!grid().isRowHidden(grid().Row()));
        if (parts[1] == u"-"_s) {
            // The match is in the reference and not in the open text, so nothing may be selected
            // that Replace could then change.
            QVERIFY(!editor()->hasSelectedText());
            continue;
        }
        const int start = parts[1].toInt();
        const int length = parts[2].toInt();
        // A match of length 0 cannot be shown as a selection; the caret's place stands for it.
        if (length == 0) {
            QVERIFY(!editor()->hasSelectedText());
            QCOMPARE(editor()->cursorPosition(), start);
        } else {
            QCOMPARE(editor()->selectionStart(), start);
            QCOMPARE(editor()->selectedText().size(), length);
        }
    }
    QCOMPARE(this->texts(), texts);
    QVERIFY(!form().document().isModified());
}

// `clicks` counts presses of Replace. The first finds and shows a match, and each later one
// replaces the match shown and goes on to the next, so one replacement takes two clicks. `line` is
// the message expected after the last click, empty when nothing was refused.
void TestFindReplace::replaceOne_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("options");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("line");

    QTest::newRow("the first Replace replaced what no Find next showed")
        << 10 << u"a a"_s << u"a"_s << u"bb"_s << QString() << 1 << u"a a"_s << QString();
    QTest::newRow("Replace did not go on to the next match")
        << 10 << u"a a"_s << u"a"_s << u"bb"_s << QString() << 2 << u"bb a"_s << QString();
    // The replacement contains the search text. After the second click the text is "ba a" with the
    // last "a" selected, not the one inside "ba"; the third click makes "ba ba".
    QTest::newRow("a replacement came round to itself")
        << 10 << u"a a"_s << u"a"_s << u"ba"_s << QString() << 3 << u"ba ba"_s << QString();
    QTest::newRow("a capture was not put in") << 20 << u"Hallo Welt"_s << u"(\\w+) (\\w+)"_s << u"\\2 \\1"_s
                                              << u"regex"_s << 2 << u"Welt Hallo"_s << QString();
    // "xxb" is 3 units in a slot of 3: the whole slot may be used, with no unit kept for a
    // terminator.
    QTest::newRow("a text that fills its slot exactly was refused")
        << 3 << u"ab"_s << u"a"_s << u"xx"_s << QString() << 2 << u"xxb"_s << QString();
    QTest::newRow("a text one unit too long was let in")
        << 3 << u"ab"_s << u"a"_s << u"xxx"_s << QString() << 2 << u"ab"_s
        << u"The replacement would not fit the slot of item 1: 4 units, slot 3. The text stays as it was."_s;
    // The character is a surrogate pair, so with the "b" left over the text needs 3 units where
    // the slot has 2.
    QTest::newRow("a character outside the BMP counted as one unit")
        << 2 << u"ab"_s << u"a"_s << u"\U0001F600"_s << QString() << 2 << u"ab"_s
        << u"The replacement would not fit the slot of item 1: 3 units, slot 2. The text stays as it was."_s;
}

// Row 1 is the only one with text, so the search comes round to it and its first match is the
// first one shown.
void TestFindReplace::replaceOne()
{
    QFETCH(int, slot);
    QFETCH(QString, before);
    QFETCH(QString, find);
    QFETCH(QString, replacement);
    QFETCH(QString, options);
    QFETCH(int, clicks);
    QFETCH(QString, after);
    QFETCH(QString, line);
    openPack({slot}, {before});
    makeCurrent(1);
    FindReplaceDialog &dialog = openDialog();
    dialog.findEdit().setText(find);
    dialog.replacementEdit().setText(replacement);
    setOptions(dialog, options);
    for (int click = 0; click < clicks; ++click) {
        // Only the last click's tones are compared, matching the line, which also shows the last
        // result.
        m_tone.calls.clear();
        dialog.replaceButton().click();
    }
    QCOMPARE(text(1), after);
    QCOMPARE(dialog.resultLine().text(), line);
    // A message and the tone go together here: a refusal gives both, a success neither.
    QCOMPARE(m_tone.calls, line.isEmpty() ? QList<ToneCall>() : TheRefusalTone);
    QCOMPARE(form().document().isModified(), after != before);
    // A refused or merely shown match must leave no step in the history, not even an empty one.
    const QUndoStack &history = form().document().history();
    if (after != before)
        QCOMPARE(history.undoText(), u"replace in item 1"_s);
    else
        QCOMPARE(history.count(), 0);
}

// Replace acts on the match the editor shows selected: once the user has put the caret
// elsewhere, it finds again instead of changing a match no longer shown.
void TestFindReplace::replaceActsOnTheSelectionShown()
{
    // The matches are at 0 and 2. The first click selects the one at 0, the caret set to 2 drops
    // that selection, the second click selects the one at 2, and only the third changes the text.
    openPack({10}, {u"a a"_s});
    makeCurrent(1);
    FindReplaceDialog &dialog = openDialog();
    dialog.findEdit().setText(u"a"_s);
    dialog.replacementEdit().setText(u"bb"_s);
    dialog.replaceButton().click(); // shows the first match
    // Held across the clicks, as row 1 stays current throughout.
    QLineEdit *editor = this->editor();
    QVERIFY(editor);
    QCOMPARE(editor->selectionStart(), 0);
    editor->setCursorPosition(2);
    dialog.replaceButton().click();
    QCOMPARE(text(1), u"a a"_s);
    QCOMPARE(editor->selectionStart(), 2);
    dialog.replaceButton().click();
    QCOMPARE(text(1), u"a bb"_s);
}

namespace {

// Rows of slot 9 with one "x" each, two in every fourth; the rows of `left` have "x" in a
// slot of 1, which "yy" does not fit.
void leftRowsCase(const char *name, int rows, const QList<int> &left, const QString &line)
{
    QList<int> slotLengths;
    QStringList texts;
    for (int row = 1; row <= rows; ++row) {
        const bool leaves = left.contains(row);
        slotLengths << (leaves ? 1 : 9);
        texts << (leaves ? u"x"_s : row % 4 == 0 ? u"x a x"_s : u"a x"_s);
    }
    QTest::newRow(name) << slotLengths << texts << left << line;
}

} // namespace

// In the case of 100 rows, 25 are multiples of four, of which 12 and 40 are left, hence 23 with
// two matches; 97 + 23 makes the 120 of the line. The cases have at least four rows, so openPack
// adds none.
void TestFindReplace::replaceAllTellsWhatItLeft_data()
{
    QTest::addColumn<QList<int>>("slotLengths");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("left");
    QTest::addColumn<QString>("line");

    // 97 texts fit, 23 of them with two matches.
    leftRowsCase(
        "the texts left were miscounted", 100, {12, 40, 77},
        u"Replaced 120 matches in 97 texts; 3 texts would not fit their slot and were left: items 12, 40, 77"_s);
    // Rows 2 to 26 are 25 left texts. The line names the first twenty, 2 to 21, and counts the
    // other 5; row 1 alone is replaced.
    QList<int> many;
    for (int row = 2; row <= 26; ++row)
        many << row;
    leftRowsCase("more than twenty items were named", 26, many,
                 u"Replaced 1 match in 1 text; 25 texts would not fit their slot and were left: items 2, 3, 4, 5, 6, "
                 "7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21 and 5 more"_s);
    // Rows 1 and 3 give one match each and row 4 gives two: 4 matches in 3 texts. With a single
    // text left the wording changes to the singular.
    leftRowsCase("one text left was counted as many", 4, {2},
                 u"Replaced 4 matches in 3 texts; 1 text would not fit its slot and was left: item 2"_s);
    // Rows 1 to 3 give one match each and row 4 two, so 5 in 4 texts; with nothing left the second
    // half of the line is missing and Show them stays hidden.
    leftRowsCase("nothing left was told", 4, {}, u"Replaced 5 matches in 4 texts"_s);
}

void TestFindReplace::replaceAllTellsWhatItLeft()
{
    QFETCH(QList<int>, slotLengths);
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, left);
    QFETCH(QString, line);
    openPack(slotLengths, texts);
    FindReplaceDialog &dialog = openDialog();
    dialog.findEdit().setText(u"x"_s);
    dialog.replacementEdit().setText(u"yy"_s);
    dialog.replaceAllButton().click();
    QCOMPARE(dialog.resultLine().text(), line);
    QCOMPARE(dialog.showThemButton().isHidden(), left.isEmpty());
    for (int row = 1; row <= texts.size(); ++row) {
        const QString &before = texts[row - 1];
        // QString::replace changes the string it is called on, so the expected text is made from a
        // copy.
        QCOMPARE(text(row), left.contains(row) ? before : QString(before).replace(u"x"_s, u"yy"_s));
    }
    // However many rows change, they make one step, which a single undo takes back. Texts that
    // were left are told on the line and not by a tone.
    QCOMPARE(form().document().history().count(), 1);
    QCOMPARE(form().document().history().undoText(), u"replace all"_s);
    QVERIFY(m_tone.calls.isEmpty());
}

void TestFindReplace::showThemShowsTheRowsLeft()
{
    // "yy" does not fit the slots of 1, so rows 1 and 3 are left while 2 and 4 are replaced.
    openPack({1, 9, 1, 9}, {u"x"_s, u"x"_s, u"x"_s, u"x"_s});
    FindReplaceDialog &dialog = openDialog();
    dialog.findEdit().setText(u"x"_s);
    dialog.replacementEdit().setText(u"yy"_s);
    dialog.replaceAllButton().click();
    dialog.showThemButton().click();
    QCOMPARE(form().translationAids().filter(), RowFilter::ListedRows);
    const QList<bool> hidden{grid().isRowHidden(1), grid().isRowHidden(2), grid().isRowHidden(3),
                             grid().isRowHidden(4)};
    QCOMPARE(hidden, (QList<bool>{false, true, false, true}));
    // Row 2 or 4 could have been current before the filter; the current row must now be one of
    // those shown.
    QVERIFY(!grid().isRowHidden(grid().Row()));
    // The arrows step among them.
    QTRY_VERIFY(grid().isAncestorOf(QApplication::focusWidget()));
    // The test does not fix which of the two rows becomes current. With two rows shown, each step
    // leads to the other one, so the expected rows follow from this first one.
    const int first = grid().Row();
    press(Qt::Key_Down);
    QCOMPARE(grid().Row(), first == 1 ? 3 : 1);
    // And so do F8 and Shift+F8, around the end.
    m_tone.calls.clear();
    // If `first` is 1, the current row is now 3: F8 goes over the end to 1, and Shift+F8 over the
    // beginning back to 3. Neither may sound the tone of a search that ended.
    press(Qt::Key_F8);
    QCOMPARE(grid().Row(), first);
    press(Qt::Key_F8, Qt::ShiftModifier);
    QCOMPARE(grid().Row(), first == 1 ? 3 : 1);
    QCOMPARE(m_tone.calls, QList<ToneCall>());
    // Another language has other rows to show; the replaced texts are not saved.
    m_fixture->prompts.answers.push_back(PromptAnswer::No);
    form().cbb1->setCurrentText(Reference);
    form().cbb1Change();
    form().btn2Click();
    QVERIFY(dialog.showThemButton().isHidden());
    QCOMPARE(dialog.resultLine().text(), QString());
}

void TestFindReplace::replaceAllInTheRowsShown_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("Rows shown changed a hidden row") << u"shown"_s << QStringList{u"y"_s, u"x"_s, u"y"_s};
    QTest::newRow("All rows passed over a hidden row") << QString() << QStringList{u"y"_s, u"y"_s, u"y"_s};
}

// Row 2 is hidden by the filter before the dialog opens; whether its "x" changes depends only on
// the scope chosen.
void TestFindReplace::replaceAllInTheRowsShown()
{
    QFETCH(QString, options);
    QFETCH(QStringList, after);
    openPack({5, 5, 5}, {u"x"_s, u"x"_s, u"x"_s});
    QVERIFY(form().translationAids().setListedRows({1, 3}));
    FindReplaceDialog &dialog = openDialog();
    setOptions(dialog, options);
    dialog.findEdit().setText(u"x"_s);
    dialog.replacementEdit().setText(u"y"_s);
    dialog.replaceAllButton().click();
    QCOMPARE(texts(), after);
}

// Undo takes back every row of Replace all at once, and the work is as opened again; a
// second Replace all gives the same.
void TestFindReplace::replaceAllIsOneStepOfTheHistory()
{
    // The last text is 12 units in a slot of 12, so undo has to put back a text that fills its
    // slot. The search is in lower case and finds them because Match case is off by default.
    const QStringList before{u"Mobiltelefon"_s, u"kein Mobiltelefon"_s, u"Mobiltelefon"_s};
    openPack({20, 20, 12}, before);
    makeCurrent(1);
    FindReplaceDialog &dialog = openDialog();
    dialog.findEdit().setText(u"mobiltelefon"_s);
    dialog.replacementEdit().setText(u"Handy"_s);
    dialog.replaceAllButton().click();
    const QStringList replaced{u"Handy"_s, u"kein Handy"_s, u"Handy"_s};
    QCOMPARE(texts(), replaced);
    QVERIFY(form().document().isModified());
    // The dialog stays open beside the window, so the window is activated and the editor focused
    // before Ctrl+Z is sent to the focused widget.
    form().activateWindow();
    makeCurrent(2);
    press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(texts(), before);
    QVERIFY(!form().document().isModified());
    QVERIFY(!Application::instance()->title().startsWith(u"* "_s));
    dialog.replaceAllButton().click();
    QCOMPARE(texts(), replaced);
    // The new step takes the place of the undone one, as QUndoStack drops what could be redone
    // when a command is pushed.
    QCOMPARE(form().document().history().count(), 1);
}

// "ok" finds "OK" without regard to case, and the replacement is the same "OK". Neither button may
// record a step or mark the work modified for a match whose text comes out equal.
void TestFindReplace::nothingChangedIsNotModified()
{
    openPack({5, 5}, {u"OK"_s, u"x"_s});
    FindReplaceDialog &dialog = openDialog();
    dialog.findEdit().setText(u"ok"_s);
    dialog.replacementEdit().setText(u"OK"_s);
    dialog.replaceAllButton().click();
    makeCurrent(1);
    // Shows the match first, so the single Replace after it acts on that match instead of only
    // finding it.
    dialog.findNextButton().click();
    dialog.replaceButton().click();
    QCOMPARE(texts(), (QStringList{u"OK"_s, u"x"_s}));
    QVERIFY(!form().document().isModified());
    QCOMPARE(form().document().history().count(), 0);
}

void TestFindReplace::wrongFindTold_data()
{
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("tone");

    // The offset and the wording are taken from QRegularExpression itself, so the expected line
    // holds with whatever text the Qt in use gives for this error.
    const QRegularExpression wrong(u"a("_s);
    const QString reason = u"The regular expression is wrong at character %1: %2"_s.arg(wrong.patternErrorOffset())
                               .arg(wrong.errorString());
    // Every button gets both rows. A wrong expression is told by its reason without a tone; an
    // empty Find is an ordinary "Not found." with the tone.
    for (const char *button : {"Find next", "Replace", "Replace all"}) {
        QTest::addRow("a wrong regular expression in %s was not told", button)
            << u"a("_s << QString::fromLatin1(button) << reason << false;
        QTest::addRow("an empty Find found something in %s", button)
            << QString() << QString::fromLatin1(button) << u"Not found."_s << true;
    }
}

void TestFindReplace::wrongFindTold()
{
    QFETCH(QString, find);
    QFETCH(QString, button);
    QFETCH(QString, line);
    QFETCH(bool, tone);
    // The text contains "a(" literally, so a search that fell back to plain text would find it and
    // the row would fail.
    openPack({9}, {u"a(b"_s});
    makeCurrent(1);
    FindReplaceDialog &dialog = openDialog();
    dialog.findEdit().setText(find);
    dialog.replacementEdit().setText(u"z"_s);
    // Set for the empty Find as well: an empty expression would match at every position, yet it
    // has to count as nothing to find.
    dialog.regularExpressionBox().setChecked(true);
    QPushButton &pressed = button == u"Find next"_s ? dialog.findNextButton()
                           : button == u"Replace"_s ? dialog.replaceButton()
                                                    : dialog.replaceAllButton();
    // Two clicks, because Replace changes a text only on the second; one click could not show that
    // it leaves the text alone.
    pressed.click();
    pressed.click();
    QCOMPARE(dialog.resultLine().text(), line);
    QCOMPARE(!m_tone.calls.isEmpty(), tone);
    QCOMPARE(text(1), u"a(b"_s);
    QVERIFY(!form().document().isModified());
    QVERIFY(form().isVisible());
}

// Find next may stop at a row by its reference; Replace all changes only the open
// language's texts.
void TestFindReplace::replaceLeavesTheReference()
{
    // "Delete" occurs in both references and in neither open text, so every hit of this test is
    // one by the reference.
    openPack({20, 20}, {u"Stereть"_s, u"Löschen"_s}, {u"Delete"_s, u"Delete it"_s});
    FindReplaceDialog &dialog = openDialog();
    dialog.referenceTooBox().setChecked(true);
    dialog.findEdit().setText(u"Delete"_s);
    dialog.replacementEdit().setText(u"Remove"_s);
    dialog.replaceAllButton().click();
    QCOMPARE(texts(), (QStringList{u"Stereть"_s, u"Löschen"_s}));
    QCOMPARE(form().translationAids().sideText(2), u"Delete it"_s);
    QVERIFY(!form().document().isModified());
    // From row 1 the search goes on to row 2, though row 1's own reference matches too. The next
    // Replace finds nothing selected in the text and must change nothing.
    makeCurrent(1);
    dialog.replaceButton().click();
    QCOMPARE(grid().Row(), 2);
    dialog.replaceButton().click();
    QCOMPARE(texts(), (QStringList{u"Stereть"_s, u"Löschen"_s}));
    // Without a reference there is none to search.
    form().ReferenceLanguageSelect(QString());
    QVERIFY(dialog.referenceTooBox().isHidden());
    // The option was checked when the reference went and is now hidden; the search must disregard
    // it and find nothing, with exactly one tone.
    m_tone.calls.clear();
    dialog.findNextButton().click();
    QCOMPARE(m_tone.calls, TheRefusalTone);
}

void TestFindReplace::optionsReadAndWritten()
{
    // Set before the dialog is first opened, which is when its boxes have to show them. The two
    // left alone are expected to be off.
    m_fixture->settings.replace.matchCase = true;
    m_fixture->settings.replace.rowsShown = true;
    openPack({9, 9}, {u"Handy"_s, u"handy"_s});
    FindReplaceDialog &dialog = openDialog();
    QVERIFY(dialog.matchCaseBox().isChecked());
    QVERIFY(!dialog.wholeWordsBox().isChecked());
    QVERIFY(!dialog.regularExpressionBox().isChecked());
    QVERIFY(dialog.rowsShownButton().isChecked());
    // What they are is what finds.
    makeCurrent(1);
    dialog.findEdit().setText(u"handy"_s);
    dialog.findNextButton().click();
    QCOMPARE(grid().Row(), 2);

    // Each of the four options is turned to the opposite of its start, so a box that is not
    // written, or is written to another's place, shows in the comparison. The dialog stays open:
    // the settings must change with the click and not at closing.
    dialog.wholeWordsBox().setChecked(true);
    dialog.regularExpressionBox().setChecked(true);
    dialog.matchCaseBox().setChecked(false);
    dialog.allRowsButton().setChecked(true);
    const ReplaceSettings &stored = m_fixture->settings.replace;
    QCOMPARE((QList<bool>{stored.matchCase, stored.wholeWords, stored.regularExpression, stored.rowsShown}),
             (QList<bool>{false, true, true, false}));
}

void TestFindReplace::optionThatCannotBeKeptTold()
{
    openPack({9}, {u"Handy"_s});
    FindReplaceDialog &dialog = openDialog();
    // Set after the dialog has opened, so that the write which fails is the one made by the click
    // below.
    m_fixture->settings.failWrites = true;
    dialog.matchCaseBox().setChecked(true);
    QCOMPARE(dialog.resultLine().text(),
             u"The option cannot be kept: "_s + IniWriteError(m_fixture->settings.path).message());
    QVERIFY(form().isVisible());
    // The option holds for this session all the same.
    dialog.findEdit().setText(u"handy"_s);
    dialog.findNextButton().click();
    // With Match case on, "handy" does not find "Handy". The calls were not cleared since init(),
    // so this also shows that the failed write itself gave no tone.
    QCOMPARE(m_tone.calls, TheRefusalTone);
}

void TestFindReplace::textsFitTheirControls_data()
{
    // An empty name leaves the window in its built-in English; the others are names of shipped
    // language files.
    QTest::addColumn<QString>("language");
    QTest::newRow("English text cut") << QString();
    QTest::newRow("German text cut") << u"German.lng"_s;
    QTest::newRow("Russian text cut") << u"Russian.lng"_s;
}

// Every caption of the dialog shows whole, the reference's option and Show them too, in
// the form and font the main window gives it, and no two share a key letter.
void TestFindReplace::textsFitTheirControls()
{
    QFETCH(QString, language);
    if (!language.isEmpty()) {
        // The file is put into the fixture's own directory, then chosen in form2's cbb1, and
        // tmr1Timer lets the window take it up before the dialog is made.
        QVERIFY(QFile::copy(QStringLiteral(KORVEX_SHIPPED_LANGUAGES) + u'/' + language,
                            m_fixture->directory.filePath(language)));
        m_fixture->form2->cbb1->setCurrentText(language);
        form().tmr1Timer();
    }
    // Chosen so that the optional controls appear: row 1 cannot hold "yy" and is left, which
    // brings up Show them, and the given reference brings up its option.
    openPack({1, 9}, {u"x"_s, u"x"_s}, {u"a"_s, u"b"_s});
    FindReplaceDialog &dialog = openDialog();
    dialog.findEdit().setText(u"x"_s);
    dialog.replacementEdit().setText(u"yy"_s);
    dialog.replaceAllButton().click();
    QVERIFY(!dialog.showThemButton().isHidden());
    QVERIFY(!dialog.referenceTooBox().isHidden());
    // For English this only asks for a title at all; for the others a title still in English would
    // mean that the language was not applied and the widths below were measured on the wrong
    // texts.
    QVERIFY(dialog.windowTitle() != (language.isEmpty() ? QString() : u"Find and replace"_s));
    // Faults are collected and told together, so one run lists every caption that needs a shorter
    // text or another letter.
    QStringList faults;
    // Each key letter reaches one control only.
    QMap<QKeySequence, QString> keyLetters;
    for (const QWidget *control : dialog.findChildren<QWidget *>()) {
        // The result line is left out because it wraps: its width is no measure of whether its
        // text is cut.
        if (control->isHidden() || control == &dialog.resultLine())
            continue;
        // Labels and buttons carry the captions; QAbstractButton covers check boxes and radio
        // buttons as well. The fields hold what the user types.
        if (!qobject_cast<const QLabel *>(control) && !qobject_cast<const QAbstractButton *>(control))
            continue;
        const QString text = qobject_cast<const QLabel *>(control)
                                 ? qobject_cast<const QLabel *>(control)->text()
                                 : qobject_cast<const QAbstractButton *>(control)->text();
        // The size hint is the width the caption needs in the present font and style; a control
        // narrower than that cuts it.
        if (control->sizeHint().width() > control->width())
            faults << QString::fromLatin1(control->metaObject()->className()) + u": "_s + text;
        // The letter after the "&" as a shortcut, Alt+R for "&Replace"; empty for a caption
        // without one, which cannot collide.
        const QKeySequence letter = QKeySequence::mnemonic(text);
        if (letter.isEmpty())
            continue;
        if (keyLetters.contains(letter))
            faults << u"one key letter for "_s + keyLetters[letter] + u" and "_s + text;
        keyLetters.insert(letter, text);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    // The line wraps within the dialog rather than widening it past the screen.
    QVERIFY(dialog.resultLine().wordWrap());
    QVERIFY(dialog.width() <= 800);
}

// The class with Q_OBJECT is defined in this .cpp, so the .moc file has to be included after it
// for its meta-object code to be built.
KORVEX_TEST_MAIN(TestFindReplace)
#include "tst_findreplace.moc"
