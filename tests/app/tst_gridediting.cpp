/*
 * Drives the grid's cell editor with key, mouse, input method, clipboard and drop events and
 * checks how a text is held to its slot, the length given in the table's "max len" column. init()
 * builds the window, installs a recording tone and enables the editing area; layOut() then fills
 * two items and makes the first one current. A test gives the editor or the grid the focus, sends
 * its input and compares the text in the table, the recorded tones and, in most tests, the
 * Modified flag and the title. Lengths count UTF-16 units, and a refusal shows as an unchanged or
 * shortened text together with the tone.
 */
#include "Application.h"
#include "GridCellEditor.h"
#include "MainWindowFixture.h"
#include "RecordingTone.h"
#include "TestMain.h"

#include <QAction>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTimer>

#include <algorithm>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString Language = u"de.gz"_s;
// The whole list of recorded calls is compared with this one, so a second tone fails a test just
// as silence does.
const QList<ToneCall> &TheTone = TheRefusalTone;

} // namespace

class TestGridEditing : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void typingKeepsTheSlot_data();
    void typingKeepsTheSlot();
    void badSlotLengthChangesNothing_data();
    void badSlotLengthChangesNothing();
    void lineBreak_data();
    void lineBreak();
    void softLimitGoesPastTheSlot_data();
    void softLimitGoesPastTheSlot();
    void inputMethodTextStopsAtTheSlot_data();
    void inputMethodTextStopsAtTheSlot();
    void pastedTextIsCutToTheRoomLeft_data();
    void pastedTextIsCutToTheRoomLeft();
    void altWithALetterTypesNothing_data();
    void altWithALetterTypesNothing();
    void editWithoutCharacterKeyMarksModified_data();
    void editWithoutCharacterKeyMarksModified();
    void soundGoesToTheTone_data();
    void soundGoesToTheTone();

private:
    TForm1 &form() { return *m_fixture->form1; }
    // Rows 1 and 2 of the table, with these slot lengths and texts; row 1 current.
    void layOut(const QString &slot, const QString &text, const QString &nextText = QString());
    // The editor is the index widget of the current cell and is looked up anew on each call,
    // because Tab moves the current cell. The result is null when the current cell has no
    // GridCellEditor, so layOut() must come first.
    GridCellEditor *editor()
    {
        StringGrid &grid = *form().tntstrngrd1;
        return qobject_cast<GridCellEditor *>(grid.indexWidget(grid.currentIndex()));
    }
    // Reads the table behind the grid, not the editor, and so shows what an edit has really
    // written through.
    QString textOf(int row) { return form().tntstrngrd1->table().cell(StringTable::TextColumn, row); }
    static void press(int key, Qt::KeyboardModifiers modifiers, const QString &keyText);

    std::unique_ptr<MainWindowFixture> m_fixture;
    // setTone() gets the address of this member, so it has to stay alive while the tone is
    // installed.
    RecordingTone m_tone;
};

void TestGridEditing::init()
{
    m_fixture = std::make_unique<MainWindowFixture>();
    m_fixture->create();
    // The recorder outlives a single test, so the calls of the one before are dropped here.
    m_tone.calls.clear();
    setTone(&m_tone);
    form().show();
    form().activateWindow();
    // press() sends to the focus widget, and there is none until the window is active.
    QVERIFY(QTest::qWaitForWindowActive(&form()));
    // As picking a language leaves it.
    form().cbb1->addItem(Language);
    form().cbb1->setCurrentIndex(0);
    // The design leaves grp2 disabled. The grid and btn4 are inside it and could take neither
    // focus nor clicks.
    form().grp2->setEnabled(true);
}

void TestGridEditing::cleanup()
{
    // Takes the recorder out before the window goes.
    setTone(nullptr);
    m_fixture.reset();
}

void TestGridEditing::layOut(const QString &slot, const QString &text, const QString &nextText)
{
    // Three entries per column: index 0 is the heading, 1 and 2 are the items. The slot of item 2
    // is fixed at 5, which the Tab rows rely on.
    form().tntstrngrd1->table().replaceAll(3, {StringTable::Column{u" ITEM #"_s, u"1"_s, u"2"_s},
                                               StringTable::Column{u"max len"_s, slot, u"5"_s},
                                               StringTable::Column{u" STRING"_s, text, nextText}});
    // Making the cell current is what opens the editor that editor() returns.
    form().tntstrngrd1->setCurrentIndex(form().tntstrngrd1->model()->index(1, StringTable::TextColumn));
}

// Sends the key as the desktop does: to whichever widget has the focus.
void TestGridEditing::press(int key, Qt::KeyboardModifiers modifiers, const QString &keyText)
{
    // A failing QVERIFY leaves only this helper; the calling test goes on, with the failure
    // recorded.
    QWidget *target = QApplication::focusWidget();
    QVERIFY(target);
    // A null text leaves it to QTest to derive the text from the key. A given text is sent as it
    // is, which lets a character without a key code of its own arrive with key 0.
    if (keyText.isNull())
        QTest::keyClick(target, Qt::Key(key), modifiers);
    else
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key(key), keyText, modifiers);
}

void TestGridEditing::typingKeepsTheSlot_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("nextText");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("gridHasFocus");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("keyText");
    QTest::addColumn<QString>("textAfter");
    QTest::addColumn<bool>("tone");

    const Qt::KeyboardModifiers plain = Qt::NoModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    // Null rather than empty, which is how press() tells a plain key from one with a text of its
    // own.
    const QString none;
    // Covers the common case: an empty second item, no selection and the focus in the editor. Rows
    // that differ are written out below.
    const auto row = [](const char *name, const QString &slot, const QString &text, int key,
                        Qt::KeyboardModifiers modifiers, const QString &keyText, const QString &textAfter, bool tone) {
        QTest::newRow(name) << slot << text << QString() << false << false << key << modifiers << keyText << textAfter
                            << tone;
    };
    // Four units are held and x is the fifth, so it still fits; in the next row it would be the
    // sixth.
    row("slot of 5 holding 4 takes one more", u"5"_s, u"abcd"_s, Qt::Key_X, plain, u"x"_s, u"abcdx"_s, false);
    row("full slot refuses the next", u"5"_s, u"abcde"_s, Qt::Key_X, plain, u"x"_s, u"abcde"_s, true);
    row("text past its slot refuses", u"5"_s, u"abcdef"_s, Qt::Key_X, plain, u"x"_s, u"abcdef"_s, true);
    row("backspace passes in a full slot", u"5"_s, u"abcde"_s, Qt::Key_Backspace, plain, none, u"abcd"_s, false);
    row("slot of 0 refuses a character", u"0"_s, u""_s, Qt::Key_X, plain, u"x"_s, u""_s, true);
    // A typed character is refused in a negative slot just as in a slot of 0. The line-break
    // button differs: its negative slot is never full.
    row("negative slot refuses a character", u"-2"_s, u""_s, Qt::Key_X, plain, u"x"_s, u""_s, true);
    row("backspace passes in a slot of 0", u"0"_s, u"ab"_s, Qt::Key_Backspace, plain, none, u"a"_s, false);
    row("backspace passes in a negative slot", u"-2"_s, u"ab"_s, Qt::Key_Backspace, plain, none, u"a"_s, false);
    // The emoji is a surrogate pair, two UTF-16 units. With the a before it the text is 3 long and
    // fills the slot.
    row("character beyond the BMP counts as two", u"3"_s, u"a\U0001F600"_s, Qt::Key_X, plain, u"x"_s, u"a\U0001F600"_s,
        true);
    // 2 + 2 = 4 is more than 3, so the pair is refused whole; half a pair must not be left in the
    // text. With a slot of 4, in the next row, it fits exactly.
    row("character beyond the BMP refused with one unit left", u"3"_s, u"ab"_s, 0, plain, u"\U0001F600"_s, u"ab"_s,
        true);
    row("character beyond the BMP takes the last two units", u"4"_s, u"ab"_s, 0, plain, u"\U0001F600"_s,
        u"ab\U0001F600"_s, false);
    // Enter and Escape insert nothing, yet in a full slot they sound the tone like a character.
    // With room left they are silent.
    row("Enter in a full slot sounds the tone", u"5"_s, u"abcde"_s, Qt::Key_Return, plain, none, u"abcde"_s, true);
    row("Enter with room is silent", u"5"_s, u"ab"_s, Qt::Key_Return, plain, none, u"ab"_s, false);
    row("Escape in a full slot sounds the tone", u"5"_s, u"abcde"_s, Qt::Key_Escape, plain, none, u"abcde"_s, true);
    row("Escape with room is silent", u"5"_s, u"ab"_s, Qt::Key_Escape, plain, none, u"ab"_s, false);
    row("Ctrl+V in a full slot pastes nothing", u"5"_s, u"abcde"_s, Qt::Key_V, ctrl, none, u"abcde"_s, true);
    // The clipboard holds zz: 3 + 2 = 5 fits exactly. In the next row 4 + 2 = 6 does not, so one z
    // goes in and the tone tells of the cut.
    row("Ctrl+V with room pastes the whole clipboard", u"5"_s, u"abc"_s, Qt::Key_V, ctrl, none, u"abczz"_s, false);
    row("Ctrl+V pastes what the slot has room for", u"5"_s, u"abcd"_s, Qt::Key_V, ctrl, none, u"abcdz"_s, true);

    // The whole text is selected, so replacing it would leave plenty of room. The key is refused
    // all the same, as the text before the edit fills its slot.
    const auto selectedRow = [](const char *name, int key, Qt::KeyboardModifiers modifiers, const QString &keyText) {
        QTest::newRow(name) << u"5"_s << u"abcde"_s << QString() << true << false << key << modifiers << keyText
                            << u"abcde"_s << true;
    };
    selectedRow("full slot refuses a character over a selection", Qt::Key_X, plain, u"x"_s);
    selectedRow("Ctrl+X in a full slot cuts nothing", Qt::Key_X, ctrl, none);

    // The tone depends on the cell the key ends up in. Item 1 has room here, but item 2 holds 5 of
    // 5, so the tone sounds; the next row turns the two around.
    QTest::newRow("Tab sounds the tone when the cell it moved to is full")
        << u"5"_s << u"ab"_s << u"abcde"_s << false << false << int(Qt::Key_Tab) << plain << none << u"ab"_s << true;
    QTest::newRow("Tab is silent when the cell it moved to has room")
        << u"5"_s << u"abcde"_s << u"ab"_s << false << false << int(Qt::Key_Tab) << plain << none << u"abcde"_s
        << false;
    // With the focus on the grid the key has to reach the editor, but once: abcxx would mean that
    // it was handled twice.
    QTest::newRow("first key while the grid has the focus arrives once")
        << u"5"_s << u"abc"_s << QString() << false << true << int(Qt::Key_X) << plain << u"x"_s << u"abcx"_s << false;
    QTest::newRow("first key while the grid has the focus is refused once")
        << u"5"_s << u"abcde"_s << QString() << false << true << int(Qt::Key_X) << plain << u"x"_s << u"abcde"_s
        << true;
}

void TestGridEditing::typingKeepsTheSlot()
{
    QFETCH(QString, slot);
    QFETCH(QString, text);
    QFETCH(QString, nextText);
    QFETCH(bool, selected);
    QFETCH(bool, gridHasFocus);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, keyText);
    QFETCH(QString, textAfter);
    QFETCH(bool, tone);

    // Put there before the edit and compared at the end, so that a refused Ctrl+X which still
    // copied its selection would be noticed.
    QGuiApplication::clipboard()->setText(u"zz"_s);
    layOut(slot, text, nextText);
    // The editor opens on a cell with its text selected.
    if (!selected)
        editor()->end(false);
    if (gridHasFocus)
        form().tntstrngrd1->setFocus();
    else
        editor()->setFocus();
    QVERIFY(QApplication::focusWidget());
    // layOut() must not count as an edit, or the check after the key would prove nothing.
    QVERIFY(!Modified);

    press(key, modifiers, keyText);
    QCOMPARE(textOf(1), textAfter);
    QCOMPARE(m_tone.calls, tone ? TheTone : QList<ToneCall>());
    // Expected for every row, even where the text stays as it was, such as Enter with room or a
    // refused character.
    QVERIFY(Modified);
    QCOMPARE(Application::instance()->title(), u"* "_s + Language);
    // Uses the grid's current row instead of 1, because after Tab the editor is on item 2.
    QCOMPARE(editor()->cellText(), textOf(form().tntstrngrd1->Row()));
    QCOMPARE(QGuiApplication::clipboard()->text(), u"zz"_s);
}

void TestGridEditing::badSlotLengthChangesNothing_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<bool>("button");
    QTest::addColumn<QString>("message");

    // The message quotes the slot text as it stands, so an empty one shows as two quotes with
    // nothing between them.
    const QString empty = u"Application error: '' is not a valid integer value"_s;
    const QString word = u"Application error: 'abc' is not a valid integer value"_s;
    QTest::newRow("typing in an empty slot length") << QString() << false << empty;
    QTest::newRow("typing in a slot length that is no number") << u"abc"_s << false << word;
    QTest::newRow("line break in an empty slot length") << QString() << true << empty;
    QTest::newRow("line break in a slot length that is no number") << u"abc"_s << true << word;
}

void TestGridEditing::badSlotLengthChangesNothing()
{
    QFETCH(QString, slot);
    QFETCH(bool, button);
    QFETCH(QString, message);

    layOut(slot, u"ab"_s);
    editor()->setFocus();
    if (button)
        QTest::mouseClick(form().btn4, Qt::LeftButton);
    else
        press(Qt::Key_X, Qt::NoModifier, u"x"_s);
    // The slot length is needed to decide whether the input fits. When it is no number, the edit
    // is dropped before anything changes: no text, no flag, no title and no tone.
    QCOMPARE(textOf(1), u"ab"_s);
    QVERIFY(!Modified);
    QCOMPARE(Application::instance()->title(), ApplicationTitle.toString());
    QCOMPARE(m_tone.calls, QList<ToneCall>());
    // One input may give one message only. The size is checked first because QCOMPARE leaves the
    // test on failure, so the index below is not reached with an empty list.
    QCOMPARE(m_fixture->prompts.prompts.size(), 1);
    QCOMPARE(m_fixture->prompts.prompts[0].text, message);
}

void TestGridEditing::lineBreak_data()
{
    QTest::addColumn<bool>("key"); // Shift+Enter, else the line-break button
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("textAfter");

    // The button appends at the end wherever the caret is; the caret is varied to show that it has
    // no influence.
    const auto button = [](const char *name, const QString &slot, const QString &text, int caret,
                           const QString &textAfter) {
        QTest::newRow(name) << false << slot << text << caret << textAfter;
    };
    button("button: full text sounds the tone and stays", u"5"_s, u"abcde"_s, 2, u"abcde"_s);
    button("button: 3 of 5 appends at the end, caret at the start", u"5"_s, u"abc"_s, 0, u"abc\r"_s);
    button("button: 3 of 5 appends at the end, caret in the middle", u"5"_s, u"abc"_s, 1, u"abc\r"_s);
    // For a line break a text counts as full only when its length equals the slot. 6 is not 5, so
    // one more is taken, whereas a typed character would be refused here.
    button("button: text past its slot still takes one", u"5"_s, u"abcdef"_s, 6, u"abcdef\r"_s);
    button("button: empty slot of 0 is full", u"0"_s, u""_s, 0, u""_s);
    // A length of 0 does not equal -1, so the line break goes in; in the row above 0 equals 0 and
    // it is refused.
    button("button: negative slot is never full", u"-1"_s, u""_s, 0, u"\r"_s);

    // Shift+Enter puts the line break where the caret is, with the button's rule.
    const auto key = [](const char *name, const QString &slot, const QString &text, int caret,
                        const QString &textAfter) {
        QTest::newRow(name) << true << slot << text << caret << textAfter;
    };
    // The names of these rows describe the failure, not the expected result: here the line break
    // has to land at the caret, giving \rabc, and a failure means it was appended.
    key("Shift+Enter: full text took a line break", u"5"_s, u"abcde"_s, 2, u"abcde"_s);
    key("Shift+Enter: 3 of 5 with the caret at the start appended", u"5"_s, u"abc"_s, 0, u"\rabc"_s);
    key("Shift+Enter: 3 of 5 with the caret in the middle appended", u"5"_s, u"abc"_s, 1, u"a\rbc"_s);
    key("Shift+Enter: text past its slot refused what the button takes", u"5"_s, u"abcdef"_s, 3, u"abc\rdef"_s);
    key("Shift+Enter: empty slot of 0 took one", u"0"_s, u""_s, 0, u""_s);
}

void TestGridEditing::lineBreak()
{
    QFETCH(bool, key);
    QFETCH(QString, slot);
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QString, textAfter);

    layOut(slot, text);
    editor()->setFocus();
    // Also clears the selection the editor opened with, which the line break could otherwise
    // replace.
    editor()->setCursorPosition(caret);
    if (key)
        QTest::keyClick(editor(), Qt::Key_Return, Qt::ShiftModifier);
    else
        QTest::mouseClick(form().btn4, Qt::LeftButton);

    // Worked out from the row, so one set of checks serves both outcomes: either the text,
    // Modified and the title change, or the tone sounds.
    const bool inserted = textAfter != text;
    QCOMPARE(textOf(1), textAfter);
    // The next item must stay empty: Return in the editor must not spill into it.
    QCOMPARE(textOf(2), QString());
    QCOMPARE(editor()->cellText(), textAfter);
    // The editor shows each line break as the grid does.
    QCOMPARE(editor()->text(), QString(textAfter).replace(u'\r', u'\u21B5'));
    // The caret moves by one because a line break is a single character in the table as well as on
    // screen. For the button the caret is left unchecked.
    if (key)
        QCOMPARE(editor()->cursorPosition(), inserted ? caret + 1 : caret);
    QCOMPARE(m_tone.calls, inserted ? QList<ToneCall>() : TheTone);
    // Unlike a refused character, a refused line break leaves Modified unset.
    QCOMPARE(Modified, inserted);
    QCOMPARE(Application::instance()->title(), inserted ? u"* "_s + Language : ApplicationTitle.toString());
    if (inserted)
        QCOMPARE(form().actUndo->text(), u"&Undo line break in item 1"_s);
}

void TestGridEditing::softLimitGoesPastTheSlot_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("textAfter");
    // The names again tell what went wrong. The rows take the inputs that the hard limit refuses
    // or cuts: 5 + 1 and 6 + 1 for a key, 4 + 2 for a paste.
    QTest::newRow("a key in a full slot was refused") << u"abcde"_s << u"key"_s << u"abcdex"_s;
    QTest::newRow("a key past the slot was refused") << u"abcdef"_s << u"key"_s << u"abcdefx"_s;
    QTest::newRow("a paste was cut at the slot") << u"abcd"_s << u"paste"_s << u"abcdzz"_s;
    QTest::newRow("the line-break button refused a full slot") << u"abcde"_s << u"button"_s << u"abcde\r"_s;
    QTest::newRow("Shift+Enter refused a full slot") << u"abcde"_s << u"Shift+Enter"_s << u"abcde\r"_s;
}

// With the soft limit chosen in the grid's menu, typing, pasting and line breaks go
// past the slot without a tone, until the hard limit is chosen again; the choice is
// kept.
void TestGridEditing::softLimitGoesPastTheSlot()
{
    QFETCH(QString, text);
    QFETCH(QString, way);
    QFETCH(QString, textAfter);

    QGuiApplication::clipboard()->setText(u"zz"_s);
    layOut(u"5"_s, text);
    // The hard limit is the starting state. trigger() acts like a click in the menu, and the
    // settings must follow at once.
    QVERIFY(!form().actSoftTypingLimit->isChecked());
    form().actSoftTypingLimit->trigger();
    QVERIFY(m_fixture->settings.editor.softTypingLimit);
    editor()->setFocus();
    // Drops the selection and puts the caret at the end; otherwise the input would replace the
    // text.
    editor()->end(false);
    const auto change = [&] {
        if (way == u"key"_s)
            press(Qt::Key_X, Qt::NoModifier, u"x"_s);
        else if (way == u"paste"_s)
            press(Qt::Key_V, Qt::ControlModifier, QString());
        else if (way == u"button"_s)
            QTest::mouseClick(form().btn4, Qt::LeftButton);
        else
            press(Qt::Key_Return, Qt::ShiftModifier, QString());
    };
    change();
    QCOMPARE(textOf(1), textAfter);
    QCOMPARE(m_tone.calls, QList<ToneCall>());
    QVERIFY(Modified);

    // Back to the hard limit with a full slot. No tone has been recorded up to here, so comparing
    // with the whole list shows that this one key brought exactly one refusal.
    form().actSoftTypingLimit->trigger();
    QVERIFY(!m_fixture->settings.editor.softTypingLimit);
    layOut(u"5"_s, u"abcde"_s);
    editor()->setFocus();
    editor()->end(false);
    press(Qt::Key_X, Qt::NoModifier, u"x"_s);
    QCOMPARE(textOf(1), u"abcde"_s);
    QCOMPARE(m_tone.calls, TheTone);
}

// An input method commits several characters at once; each is checked with the ones
// before it already in the text, and the text ends at the first one refused.
void TestGridEditing::inputMethodTextStopsAtTheSlot_data()
{
    QTest::addColumn<QString>("commit");
    QTest::addColumn<QString>("textAfter");
    QTest::addColumn<bool>("tone");
    // Room for 5 - 3 = 2: x and y go in, z is refused.
    QTest::newRow("cut where the slot is full") << u"xyz"_s << u"abcxy"_s << true;
    QTest::newRow("fits whole") << u"xy"_s << u"abcxy"_s << false;
    // x brings the text to 4 and the pair would need 6. The y alone would fit as the fifth, but
    // the commit has already ended at the refused pair.
    QTest::newRow("a later character does not jump a pair that did not fit") << u"x\U0001F600y"_s << u"abcx"_s << true;
}

void TestGridEditing::inputMethodTextStopsAtTheSlot()
{
    QFETCH(QString, commit);
    QFETCH(QString, textAfter);
    QFETCH(bool, tone);
    layOut(u"5"_s, u"abc"_s);
    editor()->setFocus();
    editor()->end(false);
    // The whole commit arrives in one event without any key press, so a check made on keys alone
    // would not see it.
    QInputMethodEvent input;
    input.setCommitString(commit);
    QApplication::sendEvent(editor(), &input);
    QCOMPARE(textOf(1), textAfter);
    QCOMPARE(m_tone.calls, tone ? TheTone : QList<ToneCall>());
    QVERIFY(Modified);
    QCOMPARE(Application::instance()->title(), u"* "_s + Language);
}

// Whole texts that arrive in one piece are cut to the room the slot has left, never
// inside a character, with one tone when anything was cut.
void TestGridEditing::pastedTextIsCutToTheRoomLeft_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("textAfter");
    QTest::addColumn<bool>("tone");

    // Far longer than the slot of 8. Three units are taken, so five of the 200,000 characters
    // remain.
    const QString huge(200'000, QChar(u'w'));
    for (const QString &way : {u"Shift+Insert"_s, u"menu"_s, u"drop"_s}) {
        // Returns the row so that the values can be streamed after it. The way goes into the name,
        // which keeps the names distinct across the three rounds.
        const auto row = [&way](const char *name) -> QTestData & {
            return QTest::addRow("%s: %s", qPrintable(way), name);
        };
        row("fits whole") << way << u"5"_s << u"abc"_s << 3 << 0 << u"zz"_s << u"abczz"_s << false;
        row("cut to the room left") << way << u"5"_s << u"abc"_s << 3 << 0 << u"xyz"_s << u"abcxy"_s << true;
        row("200,000 characters cut to the slot")
            << way << u"8"_s << u"abc"_s << 3 << 0 << huge << u"abcwwwww"_s << true;
        // After x one unit is left and the pair needs two, so the cut falls before the pair and
        // the slot stays one short of full.
        row("not cut inside a pair") << way << u"5"_s << u"abc"_s << 3 << 0 << u"x\U0001F600"_s << u"abcx"_s << true;
        row("full slot takes nothing") << way << u"3"_s << u"abc"_s << 3 << 0 << u"zz"_s << u"abc"_s << true;
    }
    // Selecting cd leaves three units, so two of xyz fit: ab + xy + e. Room is counted without the
    // selected text, unlike for a typed character in a full slot.
    QTest::newRow("menu: a selection makes room")
        << u"menu"_s << u"5"_s << u"abcde"_s << 2 << 2 << u"xyz"_s << u"abxye"_s << true;
}

void TestGridEditing::pastedTextIsCutToTheRoomLeft()
{
    QFETCH(QString, way);
    QFETCH(QString, slot);
    QFETCH(QString, text);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(QString, clipboard);
    QFETCH(QString, textAfter);
    QFETCH(bool, tone);

    QGuiApplication::clipboard()->setText(clipboard);
    layOut(slot, text);
    editor()->setFocus();
    // A length of 0 just places the caret at the start given and removes the selection the editor
    // opened with.
    editor()->setSelection(selectionStart, selectionLength);
    if (way == u"Shift+Insert") {
        press(Qt::Key_Insert, Qt::ShiftModifier, QString());
    } else if (way == u"menu") {
        // Queued before the menu is asked for, so that it runs from the event loop when the menu
        // is the active popup. It triggers Paste and closes the menu before the text is compared.
        QTimer::singleShot(0, this, [] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY(menu);
            const QList<QAction *> actions = menu->actions();
            // Only the beginning is compared, since the action's text may go on with its shortcut.
            // QLineEdit::tr() finds the caption in whatever language the menu is shown.
            const auto paste = std::find_if(actions.begin(), actions.end(), [](const QAction *action) {
                return action->text().startsWith(QLineEdit::tr("&Paste"));
            });
            QVERIFY(paste != actions.end());
            (*paste)->trigger();
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), editor()->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(editor(), &event);
    } else {
        // The events only point to the mime data and do not own it, so it has to outlive both and
        // is deleted here afterwards.
        auto *data = new QMimeData;
        data->setText(clipboard);
        // The last pixel at half height lies behind the short text, so the drop lands at its end.
        const QPointF end(editor()->width() - 1, editor()->height() / 2);
        // A drop comes after a drag has entered, so the pair is sent in that order.
        QDragEnterEvent enter(end.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor(), &enter);
        QDropEvent drop(end, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor(), &drop);
        delete data;
    }
    QCOMPARE(textOf(1), textAfter);
    QCOMPARE(editor()->cellText(), textAfter);
    QCOMPARE(m_tone.calls, tone ? TheTone : QList<ToneCall>());
}

// On the desktop the editor was made for, Alt with a letter is a menu shortcut.
void TestGridEditing::altWithALetterTypesNothing_data()
{
    QTest::addColumn<bool>("gridHasFocus");
    QTest::newRow("in the editor") << false;
    QTest::newRow("while the grid has the focus") << true;
}

void TestGridEditing::altWithALetterTypesNothing()
{
    QFETCH(bool, gridHasFocus);
    layOut(u"5"_s, u"ab"_s);
    editor()->end(false);
    if (gridHasFocus)
        form().tntstrngrd1->setFocus();
    else
        editor()->setFocus();
    // The key carries the text x although Alt is held, so it has to be turned away because of the
    // modifier. The slot has room for three more, so a full slot cannot be the reason.
    press(Qt::Key_X, Qt::AltModifier, u"x"_s);
    QCOMPARE(textOf(1), u"ab"_s);
    // The key must not be taken by the grid as a move to another row either.
    QCOMPARE(form().tntstrngrd1->Row(), 1);
    QVERIFY(!Modified);
    QCOMPARE(m_tone.calls, QList<ToneCall>());
}

// Edits that no character key makes still change the text, and must not be lost
// on closing without a question.
void TestGridEditing::editWithoutCharacterKeyMarksModified_data()
{
    QTest::addColumn<bool>("paste");
    QTest::addColumn<QString>("textAfter");

    // The caret is at the start: Delete removes the a, and the paste puts zz in front of abc,
    // which fills the slot of 5 exactly and so needs no tone.
    QTest::newRow("Delete key") << false << u"bc"_s;
    QTest::newRow("paste from the editor's menu") << true << u"zzabc"_s;
}

void TestGridEditing::editWithoutCharacterKeyMarksModified()
{
    QFETCH(bool, paste);
    QFETCH(QString, textAfter);

    QGuiApplication::clipboard()->setText(u"zz"_s);
    layOut(u"5"_s, u"abc"_s);
    editor()->setFocus();
    editor()->setCursorPosition(0);
    // The qualified name calls the paste of QLineEdit itself, going round any function of that
    // name in GridCellEditor. The change must reach the table and set Modified all the same.
    if (paste)
        editor()->QLineEdit::paste();
    else
        press(Qt::Key_Delete, Qt::NoModifier, QString());
    QCOMPARE(textOf(1), textAfter);
    QVERIFY(Modified);
    QCOMPARE(Application::instance()->title(), u"* "_s + Language);
    QCOMPARE(m_tone.calls, QList<ToneCall>());
}

void TestGridEditing::soundGoesToTheTone_data()
{
    QTest::addColumn<quint32>("frequency");
    QTest::addColumn<QList<ToneCall>>("calls");

    // The refusal tone is what a call with 300 Hz and a duration of 100 gives.
    QTest::newRow("300 Hz") << quint32(300) << TheTone;
    // This row and the next mark the limit: 19 Hz is passed on unchanged with its duration, while
    // 18 Hz and below produce no call.
    QTest::newRow("19 Hz still sounds") << quint32(19) << QList<ToneCall>{{19, 100}};
    QTest::newRow("18 Hz sounds nothing") << quint32(18) << QList<ToneCall>();
    QTest::newRow("0 Hz sounds nothing") << quint32(0) << QList<ToneCall>();
}

void TestGridEditing::soundGoesToTheTone()
{
    QFETCH(quint32, frequency);
    QFETCH(QList<ToneCall>, calls);
    // Called directly, without the grid or the editor; init() has already installed the recorder
    // that receives it.
    Sound(frequency, 100);
    QCOMPARE(m_tone.calls, calls);
}

KORVEX_TEST_MAIN(TestGridEditing)
#include "tst_gridediting.moc"
