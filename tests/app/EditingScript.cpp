/*
 * Builds a small language pack on disk and plays a user's actions on the main window, so that
 * tests read as short scripts. A test chooses the pack, then opens one of its languages, and only
 * then edits, as most editing actions need a current cell with an editor. Some actions go through
 * key and drop events, the others call the form's handlers directly. The pack's files live as long
 * as the SmallPack object.
 */
#include "EditingScript.h"

#include "PackFixtures.h"
#include "TestFiles.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

const std::vector<qint32> SmallPack::Slots{9, 9, 9, 2, 4};
const QStringList SmallPack::French{u"one"_s, u"two"_s, u"three"_s, u"ab"_s, QString()};
const QStringList SmallPack::German{u"eins"_s, u"zwei"_s, u"drei"_s, u"xy"_s, QString()};

SmallPack::SmallPack()
{
    testfiles::writeFile(path(u"HeaderInfo.bin"_s), fixtures::indexForSlots(Slots));
    testfiles::writeFile(path(u"fr.gz"_s), languageFile(French));
    testfiles::writeFile(path(u"de.gz"_s), languageFile(German));
}

QByteArray SmallPack::languageFile(const QStringList &texts)
{
    QByteArray slotBytes;
    for (size_t index = 0; index < Slots.size(); ++index) {
        const QString &text = texts[qsizetype(index)];
        // Zeros fill the slot to its full width, two bytes a unit: "one" in a slot of 9 gets 2 *
        // (9 - 3) = 12 of them, "ab" in a slot of 2 gets none. A text must fit its slot.
        slotBytes += fixtures::le16(text) + QByteArray(2 * (Slots[index] - int(text.size())), '\0');
    }
    return fixtures::zlibCompress(fixtures::languagePlain(slotBytes));
}

void ChoosePack(MainWindowFixture &fixture, const QString &directory)
{
    // Queued before the click, since the answer must be ready when the handler asks.
    fixture.prompts.folders << directory;
    fixture.form1->btn1Click();
}

void OpenLanguage(TForm1 &form, const QString &name)
{
    form.cbb1->setCurrentText(name);
    form.cbb1Change();
    form.btn2Click();
}

QStringList TextsOf(TForm1 &form)
{
    QStringList texts;
    const StringTable &table = form.document().table();
    for (int row = 1; row < table.rowCount(); ++row)
        texts << table.cell(StringTable::TextColumn, row);
    return texts;
}

namespace {

QLineEdit *editorOf(TForm1 &form)
{
    StringGrid &grid = *form.tntstrngrd1;
    return qobject_cast<QLineEdit *>(grid.indexWidget(grid.currentIndex()));
}

} // namespace

void MakeRowCurrent(TForm1 &form, int row)
{
    StringGrid &grid = *form.tntstrngrd1;
    grid.setCurrentIndex(grid.model()->index(row, StringTable::TextColumn));
    // The editor is looked up only after the move, as it belongs to the current cell.
    editorOf(form)->setFocus();
    editorOf(form)->end(false);
}

void RunEditingAction(TForm1 &form, const QString &action)
{
    // The text is a single word: what follows a space in it would be dropped.
    const QStringList words = action.split(u' ');
    const QString &verb = words[0];
    if (words.size() > 1)
        MakeRowCurrent(form, words[1].toInt());
    QLineEdit *editor = editorOf(form);
    if (verb == u"type"_s) {
        for (const QChar character : words[2])
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(character), Qt::NoModifier);
    } else if (verb == u"paste"_s) {
        QGuiApplication::clipboard()->setText(words[2]);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    } else if (verb == u"drop"_s) {
        QMimeData data;
        data.setText(words[2]);
        // At the right edge, so that a text shorter than the box gets the drop at its end.
        const QPoint end(editor->width() - 1, editor->height() / 2);
        QDragEnterEvent enter(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor, &enter);
        QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor, &drop);
    } else if (verb == u"break"_s) {
        form.btn4Click();
    } else if (verb == u"revert"_s) {
        form.actRevertTextExecute();
    } else if (verb == u"undo"_s) {
        // The key goes to whatever has the focus, which need not be the row's editor.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    } else if (verb == u"redo"_s) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
    } else if (verb == u"save"_s) {
        form.btn3Click();
    } else {
        // Leaves only this function; the calling test goes on with the failure recorded.
        QFAIL(qPrintable(u"no such action: "_s + action));
    }
}
