/*
 * Drives the main form through its handlers and buttons to test choosing a pack folder, opening a
 * language from it and saving the work into a subfolder. Each test builds throwaway packs on disk,
 * queues folders and answers in the fixture's scripted prompts, acts on the form, then checks the
 * recorded questions, the grid, the titles and the bytes on disk. The order matters: folders and
 * answers must be queued before the click that uses them, and a language is opened only after its
 * pack is chosen. The globals Modified, OpenedFileName and ItemCount are read beside the form, as
 * they too must stay unchanged when an action is refused or fails.
 */
#include "Application.h"
#include "FileSizeLimit.h"
#include "MainWindowFixture.h"
#include "PackFixtures.h"
#include "PackPaths.h"
#include "TestFiles.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <optional>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;
using namespace fixtures;
using namespace testfiles;

namespace {

// The default name of the save folder. It is also what SaveSubdirectoryName() falls back to when a
// configured name is refused, so both kinds of test compare against it.
const QString Saved = u"SAVED_LANGUAGES"_s;

// A pack of three strings with slots of 3, 2 and 5 code units.
struct Pack
{
    Pack()
    {
        // The slot lengths here must agree with those in languageContent(): 3, 2 and 5 code units,
        // so 10 units or 20 bytes of text in each language file.
        writeFile(path(u"HeaderInfo.bin"_s), indexForSlots({3, 2, 5}));
        writeFile(path(u"fr.gz"_s), languageFile(u"un"_s, u"de"_s, u"trois"_s));
        writeFile(path(u"de.gz"_s), languageFile(u"ein"_s, u"zw"_s, u"drei"_s));
    }

    // What the language file of these texts holds once inflated.
    static QByteArray languageContent(const QString &a, const QString &b, const QString &c)
    {
        // Fills a text with zero bytes up to its slot, two for each free code unit: "un" in a slot
        // of 3 gives 4 bytes of text and 2 of filling. The text must fit, because a longer one is
        // not cut here and would shift the slots after it.
        const auto slot = [](const QString &text, int length) {
            return le16(text) + QByteArray(2 * (length - int(text.size())), '\0');
        };
        return languagePlain(slot(a, 3) + slot(b, 2) + slot(c, 5));
    }

    // Compares equal to a file on disk only where the test itself wrote that file. What the
    // program saved is inflated first and compared with languageContent(), so that the tests do
    // not depend on how the program compresses.
    static QByteArray languageFile(const QString &a, const QString &b, const QString &c)
    {
        return zlibCompress(languageContent(a, b, c));
    }

    // Without a name this is the pack folder itself, the form that choose() queues and that edt1
    // shows.
    QString path(const QString &name = {}) const { return name.isEmpty() ? dir.path() : dir.filePath(name); }

    // Deleted with its content when the Pack goes out of scope. A Pack is local to its test, so
    // the folder is already gone when cleanup() closes the window.
    QTemporaryDir dir;
};

// The texts as the grid's table holds them, from column 2. Row 0 is left out, so a pack of three
// strings has a rowCount() of 4 and gives three entries here, with empty strings for rows that
// have no text.
QStringList texts(const TForm1 &form)
{
    QStringList result;
    const StringTable &table = form.tntstrngrd1->table();
    for (int row = 1; row < table.rowCount(); ++row)
        result << table.cell(2, row);
    return result;
}

// Sorted, so that the tests do not depend on the order in which the folder was read. The
// comparison goes by code unit, which puts capitals first: "FR.GZ" comes before "de.gz".
QStringList items(const QComboBox &box)
{
    QStringList names;
    for (int item = 0; item < box.count(); ++item)
        names << box.itemText(item);
    names.sort();
    return names;
}

// What the user does when choosing a language from the list.
void pick(TForm1 &form, const QString &name)
{
    // findText() gives -1 for a name that is not in the list, and the index -1 then clears the
    // choice. The file must therefore exist before the pack is chosen.
    const int item = form.cbb1->findText(name);
    form.cbb1->setCurrentIndex(item);
    // Qt emits activated() only when a user chooses an item, not on setCurrentIndex(), so it is
    // sent by hand for the form to react as it would to a real choice.
    emit form.cbb1->activated(item);
}

// The application title, which carries the state of the work: the opened name, a leading "* " once
// it is edited, and ***SAVED*** after a save. The window's own title is tested separately in
// windowTitleShowsTheWork().
QString title()
{
    return Application::instance()->title();
}

// The overwrite question for the save `target`, with when it was saved.
QString overwriteQuestion(const QString &target)
{
    // The time is read from the file when this is called, so call it before a later save replaces
    // the target. Both values go into a single arg() call, which keeps a percent sign in a path
    // from being taken for a place marker.
    return u"File exists. Overwrite?\n%1, saved at %2"_s.arg(
        target, QFileInfo(target).lastModified().toString(u"HH:mm 'on' yyyy-MM-dd"_s));
}

} // namespace

// Qt Test runs the private slots in the order declared, with init() and cleanup() around each test
// and each of its data rows, so no state of the form passes from one to the next. A slot ending in
// _data fills the table for the test of the same name. Many row names say what has gone wrong when
// that row fails.
class TestWorkDirectory : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void selectPickOpenSave();
    void windowTitleShowsTheWork();
    void saveAsksBeforeCuttingTexts_data();
    void saveAsksBeforeCuttingTexts();
    void cancelledBrowserChangesNothing();
    void missingIndexKeepsPreviousPack();
    void namesFoundWhateverTheirCase();
    void directoryWithoutLanguages();
    void damagedIndexChangesNothing();
    void saveUsesLastOpenedName();
    void saveBeforeAnyOpenFails();
    void unsavedEditsAsked_data();
    void unsavedEditsAsked();
    void declinedOverwriteKeepsWindowOpen();
    void damagedLanguageFileChangesNoRow();
    void saveFolderCannotBeMade();
    void saveOnAFullDiskKeepsTheOlderSave();
    void failedSaveAsksAgain_data();
    void failedSaveAsksAgain();
    void keysTypedDuringSaveArrive();
    void secondSaveWaitsForTheFirst();
    void savedVersionOffered_data();
    void savedVersionOffered();
    void replacedSavesKeptOutsideThePack();
    void backupThatCannotBeMadeAsks_data();
    void backupThatCannotBeMadeAsks();
    void saveReplacesALinkNotItsTarget_data();
    void saveReplacesALinkNotItsTarget();
    void backslashIsPartOfTheName();
    void unreadableIndexKeepsPreviousPack_data();
    void unreadableIndexKeepsPreviousPack();
    void languageFileThatIsNoFileIsRefused();
    void layoutTooLargeToHoldChangesNothing();
    void saveFolderName_data();
    void saveFolderName();
    void saveTarget_data();
    void saveTarget();
    void saveFolderFromInterfaceLanguage_data();
    void saveFolderFromInterfaceLanguage();

private:
    // Valid only between init() and cleanup(), since the form belongs to the fixture. The same
    // holds for prompts().
    TForm1 &form() { return *m_fixture->form1; }
    ScriptedPrompts &prompts() { return m_fixture->prompts; }
    void choose(const Pack &pack);
    void open(const Pack &pack, const QString &name);
    // The user types `text` into row `row`.
    void edit(int row, const QString &text) { form().document().changeText(row, text, StepKind::Typing); }
    // A full disk that comes after this does not meet the journal's writing.
    void journalWritten() { QTRY_VERIFY(form().journal().isWritten()); }

    // Held as an optional so that init() can build a new fixture for each run and cleanup() can
    // destroy it at a fixed moment, after the document is marked as saved.
    std::optional<MainWindowFixture> m_fixture;
};

// Leaves a visible window with no pack chosen. The interface texts are loaded before the form is
// shown, since the tests compare prompts and labels with the default wording.
void TestWorkDirectory::init()
{
    m_fixture.emplace();
    m_fixture->create();
    form().tmr1Timer(); // the interface texts, with their defaults
    form().show();
}

// Runs after failed tests too, when edits may still be unsaved. Marking the current step of the
// history as the saved one removes the reason for the unsaved-changes question.
void TestWorkDirectory::cleanup()
{
    // Nothing asks when the fixture closes the window.
    form().document().markSaved(form().document().historyIndex());
    m_fixture.reset();
}

// The folder browser takes its result from the queue, so the path is queued before the click. If
// the work has unsaved edits, the form asks about them first, and the answers for that must be
// queued as well.
void TestWorkDirectory::choose(const Pack &pack)
{
    prompts().folders << pack.path();
    form().btn1Click();
}

// Goes through the same three steps as a user: choose the folder, pick the name, click OPEN. It
// checks nothing itself, so a test that expects a refusal looks at the prompts and texts
// afterwards.
void TestWorkDirectory::open(const Pack &pack, const QString &name)
{
    choose(pack);
    pick(form(), name);
    form().btn2Click();
}

// Follows one pack through the whole normal course: folder, name, OPEN, first SAVE, then a second
// SAVE that is declined once and then accepted. The steps build on each other, so the order of the
// blocks matters.
void TestWorkDirectory::selectPickOpenSave()
{
    Pack pack;
    choose(pack);
    QCOMPARE(prompts().folderTitles, QStringList{u"Select directory with languages..."_s});
    QCOMPARE(form().edt1->text(), pack.path());
    QCOMPARE(form().tntstrngrd1->table().rowCount(), 4);
    // Column 1 shows the length of the slot: row 3 is the third string, whose slot was given as 5
    // code units.
    QCOMPARE(form().tntstrngrd1->table().cell(1, 3), u"5"_s);
    QCOMPARE(items(*form().cbb1), (QStringList{u"de.gz"_s, u"fr.gz"_s}));
    QCOMPARE(form().lbl_lang_info->text(), u"3  strings\r\n2  languages"_s);
    QVERIFY(form().cbb1->isEnabled());
    QCOMPARE(form().cbb1->currentText(), u"Select language and click \"OPEN\"..."_s);
    // With a folder chosen but no name, neither OPEN nor SAVE can be used. They become available
    // once the box holds a name, even one that is typed.
    QVERIFY(!form().btn2->isEnabled());
    QVERIFY(!form().btn3->isEnabled());
    QVERIFY(!form().grp2->isEnabled());
    QVERIFY(QFileInfo(pack.path(Saved)).isDir()); // made at once, before any saving

    // The box holds the hint text at this point. Selecting it lets the typed name replace it
    // instead of being added to it.
    form().cbb1->lineEdit()->selectAll();
    QTest::keyClicks(form().cbb1->lineEdit(), u"fr.gz"_s);
    QVERIFY(form().btn2->isEnabled());
    QVERIFY(form().btn3->isEnabled());
    QVERIFY(form().grp2->isEnabled());

    QTest::mouseClick(form().btn2, Qt::LeftButton);
    QCOMPARE(texts(form()), (QStringList{u"un"_s, u"de"_s, u"trois"_s}));
    QCOMPARE(title(), u"fr.gz"_s);
    QCOMPARE(OpenedFileName, u"fr.gz"_s);

    // Two Cyrillic letters are two code units and just fill the slot of 2. They also show that the
    // texts are written as 16-bit units and not in an 8-bit encoding.
    edit(2, u"\u0434\u0432"_s);
    // The line break is a carriage return in the table but is written as 0x0A, as the expected
    // bytes below show. The three units are then filled up to the slot of 5 with two zeros.
    edit(3, u"a\rb"_s);
    QTest::mouseClick(form().btn3, Qt::LeftButton);
    QVERIFY(prompts().prompts.isEmpty()); // nothing to overwrite yet
    const QString target = pack.path(Saved + u"/fr.gz"_s);
    // The "\0" in the first literal is counted as part of the string, so "un" comes with its one
    // unit of filling and the expected content has the full 3 + 2 + 5 units.
    QCOMPARE(zlibInflate(readFile(target)),
             languagePlain(le16(u"un\0"_s) + le16(u"\u0434\u0432"_s) + le16({u'a', 0x0A, u'b', 0, 0})));
    QCOMPARE(title(), u"***SAVED***"_s);
    QVERIFY(!Modified);
    // The pack's own file must stay byte for byte as it was: the save goes into the subfolder and
    // not over the original.
    QCOMPARE(readFile(pack.path(u"fr.gz"_s)), Pack::languageFile(u"un"_s, u"de"_s, u"trois"_s));

    // The second save asks, and No writes nothing and keeps the title.
    const QByteArray first = readFile(target);
    // Exactly 3 units, so it fits its slot and the only question that can follow is the one about
    // overwriting.
    edit(1, u"xyz"_s);
    prompts().answers.push_back(PromptAnswer::No);
    QTest::mouseClick(form().btn3, Qt::LeftButton);
    QCOMPARE(prompts().prompts.size(), 1);
    QCOMPARE(prompts().prompts[0].text, overwriteQuestion(target));
    QCOMPARE(prompts().prompts[0].caption, u"Overwrite?"_s);
    QCOMPARE(prompts().prompts[0].icon, PromptIcon::Question);
    QCOMPARE(prompts().prompts[0].buttons, PromptButtons::YesNo);
    QCOMPARE(readFile(target), first);
    QCOMPARE(title(), u"* fr.gz"_s);
    QVERIFY(Modified);

    // The declined save left the work modified, so the same click asks again and this time takes
    // the Yes. The comparison is with the bytes of the first save, which did not hold "xyz".
    prompts().answers.push_back(PromptAnswer::Yes);
    QTest::mouseClick(form().btn3, Qt::LeftButton);
    QVERIFY(readFile(target) != first);
    QCOMPARE(title(), u"***SAVED***"_s);
}

// Window lists show the window's title, not the icon name that carries the
// application title: while a language is open, the title shows it before the caption.
void TestWorkDirectory::windowTitleShowsTheWork()
{
    // The start sets the stored caption; a save's wait would let it come later.
    form().tmr2->stop();
    form().tmr2Timer();
    const QString caption = form().windowTitle();
    QCOMPARE(caption, u"KORVEX v1.0 - mobile language pack editor"_s);
    // Builds the expected title, the state, a dash and then the caption, from the caption read
    // above, so that the checks below test only how the two are joined.
    const auto shown = [&caption](const QString &state) { return state + u" \u2014 "_s + caption; };
    Pack pack;
    choose(pack);
    QCOMPARE(form().windowTitle(), caption);
    pick(form(), u"fr.gz"_s);
    QCOMPARE(form().windowTitle(), caption);
    form().btn2Click();
    QCOMPARE(form().windowTitle(), shown(u"fr.gz"_s));
    edit(1, u"x"_s);
    QCOMPARE(form().windowTitle(), shown(u"* fr.gz"_s));
    QCOMPARE(form().windowIconText(), u"* fr.gz"_s);
    form().btn3Click();
    QCOMPARE(form().windowTitle(), shown(u"***SAVED***"_s));
    QCOMPARE(form().windowIconText(), u"***SAVED***"_s);
    // Nothing is unsaved at this point, so no question comes. Choosing a folder closes the open
    // language, and the title falls back to the bare caption.
    choose(pack);
    QCOMPARE(form().windowTitle(), caption);
}

void TestWorkDirectory::saveAsksBeforeCuttingTexts_data()
{
    QTest::addColumn<QStringList>("edited");
    QTest::addColumn<QList<PromptAnswer>>("answers"); // to the question, then to Overwrite?
    QTest::addColumn<QString>("question");
    QTest::addColumn<QByteArray>("written"); // the slots saved; none when nothing is

    // "unxx" has 4 code units for a slot of 3, while the other two texts fit, so the question must
    // name item 1 alone.
    const QStringList oneOver{u"unxx"_s, u"de"_s, u"trois"_s};
    const QString oneQuestion = u"1 text is longer than its slot: item 1. Shorten it, or let SAVE cut it?"_s;
    QTest::newRow("a text over its slot was cut unasked")
        << oneOver << QList<PromptAnswer>{PromptAnswer::Cancel} << oneQuestion << QByteArray();
    QTest::newRow("No to overwriting left the texts cut")
        << oneOver << QList<PromptAnswer>{PromptAnswer::Yes, PromptAnswer::No} << oneQuestion << QByteArray();
    // The second text is "d" and one character made of two code units, 3 units for a slot of 2. A
    // cut after 2 units would leave half of that character, so the whole of it goes and a zero
    // fills the place: "d\0". "unxx" is simply cut to "unx".
    QTest::newRow("Cut wrote the texts whole, or half a character")
        << QStringList{u"unxx"_s, u"d\U0001F600"_s, u"trois"_s} << QList<PromptAnswer>{PromptAnswer::Yes}
        << u"2 texts are longer than their slot: items 1, 2. Shorten them, or let SAVE cut them?"_s
        << le16(u"unx"_s) + le16(u"d\0"_s) + le16(u"trois"_s);
}

// Nothing longer than its slot is written without a question that names the items;
// Cancel, or No to overwriting, writes nothing and keeps the texts as they are.
void TestWorkDirectory::saveAsksBeforeCuttingTexts()
{
    QFETCH(QStringList, edited);
    QFETCH(QList<PromptAnswer>, answers);
    QFETCH(QString, question);
    QFETCH(QByteArray, written);

    Pack pack;
    open(pack, u"fr.gz"_s);
    const QString target = pack.path(Saved + u"/fr.gz"_s);
    // Two answers mean that the overwrite question is expected as well, and it comes only when
    // there is a file to overwrite.
    if (answers.size() > 1)
        writeFile(target, "older save");
    for (int row = 1; row <= 3; ++row)
        edit(row, edited[row - 1]);
    prompts().answers.assign(answers.begin(), answers.end());
    form().btn3Click();
    // One prompt for each answer. The question about cutting must be the first, so that a Cancel
    // there ends the save before anything else is asked.
    QCOMPARE(prompts().prompts.size(), answers.size());
    const RecordedPrompt &asked = prompts().prompts[0];
    QCOMPARE(asked.text, question);
    QCOMPARE(asked.caption, u"Longer than the slot"_s);
    QCOMPARE(asked.buttons, PromptButtons::ActionCancel);
    QCOMPARE(asked.action, u"&Cut"_s);
    if (written.isEmpty()) {
        // In the Cancel row there was no file before, and readFile() must then give an empty
        // result: nothing was created. In the other row the older save must be untouched.
        QCOMPARE(readFile(target), answers.size() > 1 ? QByteArray("older save") : QByteArray());
        QVERIFY(Modified);
        QCOMPARE(title(), u"* fr.gz"_s);
        QCOMPARE(texts(form()), edited);
        return;
    }
    QCOMPARE(zlibInflate(readFile(target)), languagePlain(written));
    // The grid shows what was saved, and undo takes the cut back.
    QCOMPARE(texts(form()), (QStringList{u"unx"_s, u"d"_s, u"trois"_s}));
    QVERIFY(!Modified);
    // The cut is a step of its own in the history. A single undo brings back both shortened texts,
    // and since the file holds the cut ones, the work counts as modified again.
    QCOMPARE(form().actUndo->text(), u"&Undo cut to the slot"_s);
    form().actUndo->trigger();
    QCOMPARE(texts(form()), edited);
    QVERIFY(Modified);
}

// Cancelling must be the same as not having clicked: path, texts and buttons stay, and no message
// is shown.
void TestWorkDirectory::cancelledBrowserChangesNothing()
{
    Pack pack;
    open(pack, u"fr.gz"_s);
    form().btn1Click(); // no folder queued: the browser is cancelled
    QCOMPARE(form().edt1->text(), pack.path());
    QCOMPARE(texts(form()), (QStringList{u"un"_s, u"de"_s, u"trois"_s}));
    QVERIFY(form().btn2->isEnabled());
    QVERIFY(prompts().prompts.isEmpty());
}

// The index is looked for before anything of the open pack is given up. The last check shows that
// no save folder is made in a folder that turned out not to be a pack.
void TestWorkDirectory::missingIndexKeepsPreviousPack()
{
    Pack pack;
    open(pack, u"fr.gz"_s);
    QTemporaryDir empty;
    prompts().folders << empty.path();
    form().btn1Click();
    QCOMPARE(prompts().prompts.size(), 1);
    const RecordedPrompt &message = prompts().prompts[0];
    QCOMPARE(message.text, u"HeaderInfo.bin not found.\r\nPlease select correct directory with languages..."_s);
    QCOMPARE(message.caption, u"fr.gz"_s); // the application title
    QCOMPARE(message.icon, PromptIcon::None);
    QCOMPARE(message.buttons, PromptButtons::Ok);
    QVERIFY(message.owner.isNull());
    QCOMPARE(form().edt1->text(), pack.path());
    QCOMPARE(texts(form()), (QStringList{u"un"_s, u"de"_s, u"trois"_s}));
    QVERIFY(form().btn2->isEnabled());
    QVERIFY(!QFileInfo::exists(empty.filePath(Saved)));
}

// Needs a file system that tells upper and lower case apart, since the files are renamed to names
// differing only in case. The names in the list keep the spelling found on disk.
void TestWorkDirectory::namesFoundWhateverTheirCase()
{
    Pack pack;
    QVERIFY(QFile::rename(pack.path(u"HeaderInfo.bin"_s), pack.path(u"HEADERINFO.BIN"_s)));
    QVERIFY(QFile::rename(pack.path(u"fr.gz"_s), pack.path(u"FR.GZ"_s)));
    // A directory whose name ends like a language file must not appear in the list, so two names
    // are expected and not three.
    QVERIFY(QDir(pack.path()).mkdir(u"folder.gz"_s));
    choose(pack);
    QCOMPARE(form().tntstrngrd1->table().rowCount(), 4);
    QCOMPARE(items(*form().cbb1), (QStringList{u"FR.GZ"_s, u"de.gz"_s}));
}

// A pack with an index but no languages is still accepted. The box stays enabled and shows its
// hint although it has no items, so count() and currentText() are checked apart.
void TestWorkDirectory::directoryWithoutLanguages()
{
    Pack pack;
    QFile::remove(pack.path(u"fr.gz"_s));
    QFile::remove(pack.path(u"de.gz"_s));
    choose(pack);
    QCOMPARE(form().lbl_lang_info->text(), u"3  strings\r\n0  languages"_s);
    QVERIFY(form().cbb1->isEnabled());
    QCOMPARE(form().cbb1->count(), 0);
    QCOMPARE(form().cbb1->currentText(), u"Select language and click \"OPEN\"..."_s);
}

void TestWorkDirectory::damagedIndexChangesNothing()
{
    Pack pack;
    open(pack, u"fr.gz"_s);
    Pack damaged;
    // One byte short, so the index begins correctly and the error comes only while it is being
    // read. By then nothing of the open pack may have been replaced.
    writeFile(damaged.path(u"HeaderInfo.bin"_s), indexForSlots({3, 2, 5}).chopped(1));
    prompts().folders << damaged.path();
    QTest::mouseClick(form().btn1, Qt::LeftButton);
    QCOMPARE(prompts().prompts.size(), 1);
    QCOMPARE(prompts().prompts[0].text, u"Application error: Read beyond end of file"_s);
    QCOMPARE(form().edt1->text(), pack.path());
    QCOMPARE(texts(form()), (QStringList{u"un"_s, u"de"_s, u"trois"_s}));
    QVERIFY(form().btn2->isEnabled());
    QCOMPARE(ItemCount, 3);
}

// Picking a name does not open it. The table still holds the texts of fr.gz, so saving under the
// picked name would put French texts into de.gz.
void TestWorkDirectory::saveUsesLastOpenedName()
{
    Pack pack;
    open(pack, u"fr.gz"_s);
    pick(form(), u"de.gz"_s);
    form().btn3Click();
    QVERIFY(QFileInfo::exists(pack.path(Saved + u"/fr.gz"_s)));
    QVERIFY(!QFileInfo::exists(pack.path(Saved + u"/de.gz"_s)));
    QCOMPARE(OpenedFileName, u"fr.gz"_s);
}

void TestWorkDirectory::saveBeforeAnyOpenFails()
{
    Pack pack;
    choose(pack);
    pick(form(), u"fr.gz"_s);
    edit(1, u"x"_s);
    QTest::mouseClick(form().btn3, Qt::LeftButton);
    QCOMPARE(prompts().prompts.size(), 1);
    // No language was opened, so the file name is empty and the target ends in a slash. It names
    // the save folder itself, which cannot be written as a file.
    QCOMPARE(prompts().prompts[0].text, u"Application error: Cannot create file \"%1/\". Is a directory"_s.arg(
                                            QDir::toNativeSeparators(pack.path(Saved))));
    QVERIFY(Modified);
    // Hidden entries are listed too, so a temporary file left behind by the failed save would be
    // found.
    QCOMPARE(QDir(pack.path(Saved)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList());
    QTest::qWait(0); // a failed save asks for no close: no question follows
    QCOMPARE(prompts().prompts.size(), 1);
    QVERIFY(form().isVisible());
}

void TestWorkDirectory::unsavedEditsAsked_data()
{
    QTest::addColumn<bool>("newDirectory"); // else OPEN of another language
    QTest::addColumn<QList<PromptAnswer>>("answers");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<bool>("saved");
    // Both ways of replacing the table, OPEN and a new folder, are run against the same four
    // courses of answers, which makes eight rows. A declined overwrite counts as a Cancel: the
    // edits are not on disk, so they may not be replaced either.
    for (const bool newDirectory : {false, true}) {
        const char *action = newDirectory ? "new directory" : "open";
        QTest::addRow("%s: Cancel lost the edits", action)
            << newDirectory << QList<PromptAnswer>{PromptAnswer::Cancel} << false << false;
        QTest::addRow("%s: No kept the old texts", action)
            << newDirectory << QList<PromptAnswer>{PromptAnswer::No} << true << false;
        QTest::addRow("%s: Yes did not save first", action)
            << newDirectory << QList<PromptAnswer>{PromptAnswer::Yes} << true << true;
        QTest::addRow("%s: declined overwrite lost the edits", action)
            << newDirectory << QList<PromptAnswer>{PromptAnswer::Yes, PromptAnswer::No} << false << false;
    }
}

void TestWorkDirectory::unsavedEditsAsked()
{
    QFETCH(bool, newDirectory);
    QFETCH(QList<PromptAnswer>, answers);
    QFETCH(bool, replaced);
    QFETCH(bool, saved);
    Pack pack;
    open(pack, u"fr.gz"_s);
    // Only the rows with a second answer get an earlier save. In the others a Yes to saving must
    // succeed with no further question.
    if (answers.size() > 1)
        writeFile(pack.path(Saved + u"/fr.gz"_s), "older save");
    edit(1, u"ed"_s);
    prompts().answers.assign(answers.begin(), answers.end());

    Pack other;
    if (newDirectory) {
        choose(other);
    } else {
        pick(form(), u"de.gz"_s);
        form().btn2Click();
    }
    QCOMPARE(prompts().prompts[0].text, u"Save changes?"_s);
    QCOMPARE(prompts().prompts[0].caption, u"File not saved!"_s);
    QCOMPARE(prompts().prompts[0].icon, PromptIcon::Warning);
    QCOMPARE(prompts().prompts[0].buttons, PromptButtons::YesNoCancel);
    const QStringList edited{u"ed"_s, u"de"_s, u"trois"_s};
    if (newDirectory) {
        QCOMPARE(form().edt1->text(), replaced ? other.path() : pack.path());
        // The new pack has three rows but no language opened in it, so three empty strings are
        // expected.
        QCOMPARE(texts(form()), replaced ? QStringList(3) : edited);
        // Once the table is replaced, nothing of it is unsaved: closing asks nothing
        // and writes no empty language into the new pack.
        QCOMPARE(Modified, !replaced);
        if (replaced) {
            QCOMPARE(title(), saved ? u"***SAVED***"_s : ApplicationTitle.toString());
            // The count of prompts is taken before closing, because the earlier questions are
            // still in the list. It must not grow when the window closes.
            const qsizetype asked = prompts().prompts.size();
            QVERIFY(form().close());
            QCOMPARE(prompts().prompts.size(), asked);
            QVERIFY(QDir(other.path(Saved)).isEmpty());
        }
    } else {
        QCOMPARE(texts(form()), replaced ? (QStringList{u"ein"_s, u"zw"_s, u"drei"_s}) : edited);
        QCOMPARE(title(), replaced ? u"de.gz"_s : u"* fr.gz"_s);
        QCOMPARE(OpenedFileName, replaced ? u"de.gz"_s : u"fr.gz"_s);
        QCOMPARE(Modified, !replaced); // a successful open leaves nothing unsaved
    }
    const QByteArray saveFile = readFile(pack.path(Saved + u"/fr.gz"_s));
    // Tells three results apart: no file at all, the older save left alone, and a new save. Only
    // the last one counts as saved.
    QCOMPARE(!saveFile.isEmpty() && saveFile != "older save", saved);
}

// Yes to saving, then No to overwriting, leaves the edits unsaved. close() must therefore be
// refused, or they would be lost with the window.
void TestWorkDirectory::declinedOverwriteKeepsWindowOpen()
{
    Pack pack;
    open(pack, u"fr.gz"_s);
    writeFile(pack.path(Saved + u"/fr.gz"_s), "older save");
    edit(1, u"x"_s);
    prompts().answers = {PromptAnswer::Yes, PromptAnswer::No};
    QVERIFY(!form().close());
    QVERIFY(form().isVisible());
    QCOMPARE(prompts().prompts.size(), 2);
    QCOMPARE(readFile(pack.path(Saved + u"/fr.gz"_s)), QByteArray("older save"));
}

void TestWorkDirectory::damagedLanguageFileChangesNoRow()
{
    Pack pack;
    QByteArray damaged = Pack::languageFile(u"x"_s, u"y"_s, u"z"_s);
    // The first two header bytes, read as one big-endian number, must be a multiple of 31. With
    // the usual first byte 0x78, a zero after it gives 30720, which leaves a remainder of 30. The
    // texts x, y and z would show up if a row were filled in spite of that.
    damaged[1] = 0; // the zlib header's check fails
    writeFile(pack.path(u"bad.gz"_s), damaged);
    open(pack, u"fr.gz"_s);
    pick(form(), u"bad.gz"_s);
    QTest::mouseClick(form().btn2, Qt::LeftButton);
    QCOMPARE(prompts().prompts.size(), 1);
    QCOMPARE(prompts().prompts[0].text, u"Application error: Error"_s);
    QCOMPARE(texts(form()), (QStringList{u"un"_s, u"de"_s, u"trois"_s}));
    QCOMPARE(title(), u"fr.gz"_s);
    QCOMPARE(OpenedFileName, u"fr.gz"_s);
}

// As on read-only media: the pack can still be opened and searched, and only SAVE fails.
void TestWorkDirectory::saveFolderCannotBeMade()
{
    Pack pack;
    // Takes the folder's name with an ordinary file before the pack is chosen, so making the
    // folder fails with "File exists".
    writeFile(pack.path(Saved), "a file where the folder would go");
    prompts().folders << pack.path();
    QTest::mouseClick(form().btn1, Qt::LeftButton);
    const QString message = u"Cannot create directory \"%1\". File exists"_s.arg(pack.path(Saved));
    QCOMPARE(prompts().prompts.size(), 1);
    // When the folder is chosen this is a plain message and the pack is opened all the same. The
    // SAVE below gives the same text as an application error, because there the folder is really
    // needed.
    QCOMPARE(prompts().prompts[0].text, message);
    QCOMPARE(prompts().prompts[0].icon, PromptIcon::None);
    QTest::qWait(0);
    QVERIFY(form().isVisible());
    QCOMPARE(form().edt1->text(), pack.path());
    QVERIFY(form().cbb1->isEnabled());

    pick(form(), u"fr.gz"_s);
    QTest::mouseClick(form().btn2, Qt::LeftButton);
    QCOMPARE(texts(form()), (QStringList{u"un"_s, u"de"_s, u"trois"_s}));
    // "tr" occurs only in "trois", so the search must show the first of one match. It proves that
    // the pack can be used although it has nowhere to save.
    form().tntdt1->setText(u"tr"_s);
    QCOMPARE(form().grp4->title(), u"Search - 1/1"_s);

    edit(1, u"x"_s);
    // The folder is tried again at the save, which fails for the same reason. The work stays
    // modified, and the file in the way keeps its content.
    QTest::mouseClick(form().btn3, Qt::LeftButton);
    QCOMPARE(prompts().prompts.size(), 2);
    QCOMPARE(prompts().prompts[1].text, u"Application error: "_s + message);
    QVERIFY(Modified);
    QCOMPARE(readFile(pack.path(Saved)), QByteArray("a file where the folder would go"));
}

// The disk fills during a save whose bytes would sit whole in a file buffer.
void TestWorkDirectory::saveOnAFullDiskKeepsTheOlderSave()
{
    Pack pack;
    open(pack, u"fr.gz"_s);
    const QString target = pack.path(Saved + u"/fr.gz"_s);
    writeFile(target, "older save");
    edit(1, u"neu"_s);
    // The limit below applies to the journal as well, so its writing has to be finished before the
    // limit is set.
    journalWritten();
    prompts().answers.push_back(PromptAnswer::Yes);
    {
        // Room for the backup of the older save, not for the new one.
        const FileSizeLimit full(16);
        // The older save has 10 bytes and its copy stays below the limit of 16. The new file goes
        // over it, so the failure comes after the backup and during the write of the target.
        QTest::mouseClick(form().btn3, Qt::LeftButton);
    }
    QCOMPARE(prompts().prompts.size(), 2);
    QCOMPARE(prompts().prompts[1].text, u"Application error: Cannot create file \"%1\". File too large"_s.arg(target));
    QCOMPARE(readFile(target), QByteArray("older save"));
    // Just the older save may be there. A partly written file or a temporary one would appear in
    // this list, as hidden files are included.
    QCOMPARE(QDir(pack.path(Saved)).entryList(QDir::Files | QDir::Hidden), QStringList{u"fr.gz"_s});
    QVERIFY(Modified);
    QCOMPARE(title(), u"* fr.gz"_s);
    // The program goes on: no close is asked for, and the work can be saved once
    // there is room.
    QTest::qWait(0);
    QCOMPARE(prompts().prompts.size(), 2);
    QVERIFY(form().isVisible());
    QCOMPARE(texts(form()), (QStringList{u"neu"_s, u"de"_s, u"trois"_s}));
    // With the limit gone the same click must work with no other preparation, which shows that the
    // failed save left no state behind that blocks the next one.
    prompts().answers.push_back(PromptAnswer::Yes);
    QTest::mouseClick(form().btn3, Qt::LeftButton);
    QCOMPARE(zlibInflate(readFile(target)), Pack::languageContent(u"neu"_s, u"de"_s, u"trois"_s));
    QVERIFY(!Modified);
    QCOMPARE(title(), u"***SAVED***"_s);
}

// The unsaved-changes question ran a save that failed: it is asked again, so that the
// user can free some room and save, or give the edits up knowingly.
void TestWorkDirectory::failedSaveAsksAgain_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QList<PromptAnswer>>("answers");
    QTest::addColumn<bool>("roomFreed"); // before the second question
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("goneOn"); // closed, or the other language opened
    // Closing the window and opening another language both ask about unsaved edits, so each course
    // of answers is run for both. The Ok in the middle of each list answers the error message
    // between the two questions.
    for (const QString &action : {u"close"_s, u"open"_s}) {
        const QByteArray name = action.toUtf8();
        QTest::addRow("%s: a failed save closed the program", name.constData())
            << action << QList<PromptAnswer>{PromptAnswer::Yes, PromptAnswer::Ok, PromptAnswer::Cancel} << false
            << false << false;
        QTest::addRow("%s: the work was lost without a second question", name.constData())
            << action << QList<PromptAnswer>{PromptAnswer::Yes, PromptAnswer::Ok, PromptAnswer::No} << false << false
            << true;
        QTest::addRow("%s: room freed, the second Yes did not save", name.constData())
            << action << QList<PromptAnswer>{PromptAnswer::Yes, PromptAnswer::Ok, PromptAnswer::Yes} << true << true
            << true;
    }
}

void TestWorkDirectory::failedSaveAsksAgain()
{
    QFETCH(QString, action);
    QFETCH(QList<PromptAnswer>, answers);
    QFETCH(bool, roomFreed);
    QFETCH(bool, saved);
    QFETCH(bool, goneOn);
    Pack pack;
    open(pack, u"fr.gz"_s);
    const QString target = pack.path(Saved + u"/fr.gz"_s);
    edit(1, u"neu"_s);
    prompts().answers.assign(answers.begin(), answers.end());
    journalWritten();
    // An optional, so that the limit can be lifted from inside a prompt. There is no earlier save
    // and so no backup here, and 8 bytes are already too few for the new file.
    std::optional<FileSizeLimit> full(std::in_place, 8);
    int questions = 0;
    // Runs while a prompt is being shown, before the save that follows its answer. Only the
    // unsaved-changes question is counted, and at the second one the limit is lifted if the row
    // asks for it, so that the second Yes finds room.
    prompts().whilePrompting = [&](const RecordedPrompt &prompt) {
        if (prompt.text == u"Save changes?"_s && ++questions == 2 && roomFreed)
            full.reset();
    };

    bool closed = false;
    if (action == u"close"_s) {
        closed = form().close();
    } else {
        pick(form(), u"de.gz"_s);
        form().btn2Click();
    }
    // Lifted in the rows that kept it to the end, so that the checks and the cleanup run without a
    // limit. For a limit already lifted this does nothing.
    full.reset();
    QTest::qWait(0);

    // The question, the error and the question again. A fourth prompt would mean that the result
    // of the last answer was not accepted, a second one alone that the failure ended the matter.
    QCOMPARE(prompts().prompts.size(), 3);
    QCOMPARE(prompts().prompts[0].text, u"Save changes?"_s);
    QCOMPARE(prompts().prompts[1].text, u"Application error: Cannot create file \"%1\". File too large"_s.arg(target));
    QCOMPARE(prompts().prompts[2].text, u"Save changes?"_s);
    QCOMPARE(QFileInfo::exists(target), saved);
    if (saved)
        QCOMPARE(zlibInflate(readFile(target)), Pack::languageContent(u"neu"_s, u"de"_s, u"trois"_s));
    // In the rows that did not save, the folder must be empty: the failed attempt leaves neither a
    // target nor a temporary file.
    QCOMPARE(QDir(pack.path(Saved)).entryList(QDir::Files | QDir::Hidden),
             saved ? QStringList{u"fr.gz"_s} : QStringList());
    if (action == u"close"_s) {
        QCOMPARE(closed, goneOn);
        QCOMPARE(form().isVisible(), !goneOn);
    } else {
        QCOMPARE(OpenedFileName, goneOn ? u"de.gz"_s : u"fr.gz"_s);
        QCOMPARE(texts(form()),
                 goneOn ? (QStringList{u"ein"_s, u"zw"_s, u"drei"_s}) : (QStringList{u"neu"_s, u"de"_s, u"trois"_s}));
    }
    // Only Cancel ends here. The edits are still in the table and still count as unsaved.
    if (!goneOn) {
        QVERIFY(Modified);
        QCOMPARE(title(), u"* fr.gz"_s);
    }
}

// The window takes keys while a save writes: what is typed meanwhile goes into the
// table and leaves the work modified, since the file holds the texts of the click.
void TestWorkDirectory::keysTypedDuringSaveArrive()
{
    Pack pack;
    open(pack, u"fr.gz"_s);
    StringGrid &grid = *form().tntstrngrd1;
    grid.setCurrentIndex(grid.model()->index(1, StringTable::TextColumn));
    // The current cell of the text column has an editor placed in the grid. The key is sent to it
    // directly, so the test does not depend on which widget has the focus.
    auto *editor = qobject_cast<QLineEdit *>(grid.indexWidget(grid.currentIndex()));
    QVERIFY(editor);
    // Moves the cursor behind "un" without selecting it, so that the key adds to the text instead
    // of replacing it. The result "unx" has 3 units and just fits its slot.
    editor->end(false);
    // Events posted now are taken only once the save waits for its file.
    QCoreApplication::postEvent(editor, new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, u"x"_s));
    QTest::mouseClick(form().btn3, Qt::LeftButton);

    const QString target = pack.path(Saved + u"/fr.gz"_s);
    // The file has "un" and the table "unx": the texts to save are fixed at the click. That is why
    // the work must still be modified after a save that succeeded.
    QCOMPARE(zlibInflate(readFile(target)), Pack::languageContent(u"un"_s, u"de"_s, u"trois"_s));
    QCOMPARE(texts(form()), (QStringList{u"unx"_s, u"de"_s, u"trois"_s}));
    QVERIFY(Modified);
    QCOMPARE(title(), u"* fr.gz"_s);
    // Saved again, with nothing typed meanwhile, the work is saved.
    prompts().answers.push_back(PromptAnswer::Yes);
    QTest::mouseClick(form().btn3, Qt::LeftButton);
    QCOMPARE(zlibInflate(readFile(target)), Pack::languageContent(u"unx"_s, u"de"_s, u"trois"_s));
    QVERIFY(!Modified);
    QCOMPARE(title(), u"***SAVED***"_s);
}

// A SAVE clicked while another one writes asks and writes only once the first is done.
void TestWorkDirectory::secondSaveWaitsForTheFirst()
{
    Pack pack;
    open(pack, u"fr.gz"_s);
    const QString target = pack.path(Saved + u"/fr.gz"_s);
    edit(1, u"neu"_s);
    bool firstDone = false;
    prompts().answers.push_back(PromptAnswer::Yes);
    // Looks at the state at the moment the question appears. The first save must then be complete
    // in each respect: its file is there, the work is unmodified and the title says so. Looking
    // afterwards would prove nothing, since the second save ends in the same state.
    prompts().whilePrompting = [&](const RecordedPrompt &) {
        firstDone = QFileInfo::exists(target) && !Modified && title() == u"***SAVED***"_s;
    };
    // Posted before the first click, it fires as soon as that save lets events run. The second
    // click thus arrives in the middle of the first save.
    QTimer::singleShot(0, &form(), [this] { QTest::mouseClick(form().btn3, Qt::LeftButton); });
    QTest::mouseClick(form().btn3, Qt::LeftButton);
    QTest::qWait(0);

    QStringList asked;
    for (const RecordedPrompt &prompt : prompts().prompts)
        asked << prompt.text;
    QVERIFY2(asked.size() == 1, qPrintable(asked.join(u" | "_s)));
    // The time is not compared, because the second save has meanwhile replaced the file whose time
    // the question showed.
    QVERIFY(prompts().prompts[0].text.startsWith(u"File exists. Overwrite?\n"_s + target + u", saved at "_s));
    QVERIFY(firstDone);
    QCOMPARE(zlibInflate(readFile(target)), Pack::languageContent(u"neu"_s, u"de"_s, u"trois"_s));
    QCOMPARE(QDir(pack.path(Saved)).entryList(QDir::Files | QDir::Hidden), QStringList{u"fr.gz"_s});
}

// The three kinds of file decide whether anything is asked: different texts are offered, an exact
// copy of the original is not, and neither is a link. For Cancel three empty rows are expected,
// since nothing was open before.
void TestWorkDirectory::savedVersionOffered_data()
{
    QTest::addColumn<QString>("saved"); // what the save folder holds as fr.gz
    QTest::addColumn<QList<PromptAnswer>>("answers");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QStringList>("textsAfter");
    const QStringList original{u"un"_s, u"de"_s, u"trois"_s};
    const QStringList work{u"uno"_s, u"do"_s, u"tre"_s};
    QTest::newRow("the work of an earlier day was lost") << u"work"_s << QList{PromptAnswer::Yes} << true << work;
    QTest::newRow("No opened the save") << u"work"_s << QList{PromptAnswer::No} << true << original;
    QTest::newRow("Cancel opened something") << u"work"_s << QList{PromptAnswer::Cancel} << true << QStringList(3);
    QTest::newRow("a save equal to the original was offered")
        << u"equal"_s << QList<PromptAnswer>{} << false << original;
    QTest::newRow("a link in the save folder was taken for a save")
        << u"link"_s << QList<PromptAnswer>{} << false << original;
}

// The pack's original and the work saved from it differ: OPEN offers to go on with the work.
void TestWorkDirectory::savedVersionOffered()
{
    QFETCH(QString, saved);
    QFETCH(QList<PromptAnswer>, answers);
    QFETCH(bool, asked);
    QFETCH(QStringList, textsAfter);
    Pack pack;
    // Choosing the pack makes the save folder, which must exist before a file or link can be put
    // into it. The earlier save therefore appears only after the pack is chosen and is looked for
    // at OPEN.
    choose(pack);
    const QString target = pack.path(Saved + u"/fr.gz"_s);
    if (saved == u"work"_s)
        writeFile(target, Pack::languageFile(u"uno"_s, u"do"_s, u"tre"_s));
    else if (saved == u"equal"_s)
        writeFile(target, readFile(pack.path(u"fr.gz"_s)));
    else
        QVERIFY(QFile::link(u"../de.gz"_s, target));
    prompts().answers.assign(answers.begin(), answers.end());
    pick(form(), u"fr.gz"_s);
    form().btn2Click();

    QCOMPARE(prompts().prompts.size(), asked ? 1 : 0);
    if (asked) {
        const RecordedPrompt &question = prompts().prompts[0];
        QCOMPARE(question.caption, u"Open the saved version"_s);
        // The name of the save folder is part of the question, and the time is that of the file in
        // it. The target has not been written again at this point, so the time can still be read
        // from it.
        QCOMPARE(question.text, u"fr.gz was saved before (SAVED_LANGUAGES, %1). Open the saved version, to go on "
                                u"with that work? No opens the pack's original."_s.arg(
                                    QFileInfo(target).lastModified().toString(u"HH:mm 'on' yyyy-MM-dd"_s)));
        QCOMPARE(question.buttons, PromptButtons::YesNoCancel);
    }
    QCOMPARE(texts(form()), textsAfter);
    // The default No stands for the rows where nothing is asked: there the original is opened
    // directly. Only Cancel leaves no language open.
    const bool opened = answers.value(0, PromptAnswer::No) != PromptAnswer::Cancel;
    QCOMPARE(OpenedFileName, opened ? u"fr.gz"_s : QString());
    QCOMPARE(title(), opened ? u"fr.gz"_s : ApplicationTitle.toString());
    // The save goes where it always goes.
    if (opened) {
        edit(1, u"x"_s);
        // A file or link is in the save folder in each of these rows, so the SAVE asks whether to
        // overwrite it, also when the texts came from the saved version.
        prompts().answers = {PromptAnswer::Yes};
        form().btn3Click();
        QVERIFY(!Modified);
        // The texts begin at byte 32 of the inflated content, so 2 bytes from there are the first
        // code unit of item 1.
        QCOMPARE(zlibInflate(readFile(target)).mid(32, 2), le16(u"x"_s));
    }
}

// A SAVE that replaces an earlier one keeps it outside the pack first.
void TestWorkDirectory::replacedSavesKeptOutsideThePack()
{
    Pack pack;
    open(pack, u"fr.gz"_s);
    const QString target = pack.path(Saved + u"/fr.gz"_s);
    edit(1, u"a"_s);
    form().btn3Click();
    // The first save replaces nothing and makes no backup. Its bytes are remembered, as they are
    // what the backup made by the second save must hold.
    const QByteArray first = readFile(target);
    edit(1, u"b"_s);
    prompts().answers = {PromptAnswer::Yes};
    form().btn3Click();
    // The folder depends on the path of the pack and lies below the fixture's own directory, so
    // the test writes nothing into the user's real state folder.
    const QString backups = BackupFolder(pack.path());
    QVERIFY(backups.startsWith(m_fixture->directory.filePath(u"state/backups/"_s)));
    const QStringList kept = QDir(backups).entryList(QDir::Files);
    // One replaced save gives one copy. Its name is that of the language with something added
    // before the ending, so only the two ends of it are checked.
    QCOMPARE(kept.size(), 1);
    QVERIFY(kept[0].startsWith(u"fr-"_s) && kept[0].endsWith(u".gz"_s));
    QCOMPARE(readFile(backups + u'/' + kept[0]), first);
    // Nothing new in the pack itself.
    QCOMPARE(QDir(pack.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{u"HeaderInfo.bin"_s, u"de.gz"_s, u"fr.gz"_s}));
    QCOMPARE(QDir(pack.path(Saved)).entryList(QDir::Files | QDir::Hidden), QStringList{u"fr.gz"_s});
}

// The answer is the one to the second question. The first, whether to overwrite, is answered with
// Yes in both rows, as the backup is tried only after that.
void TestWorkDirectory::backupThatCannotBeMadeAsks_data()
{
    QTest::addColumn<PromptAnswer>("answer");
    QTest::newRow("No overwrote the save all the same") << PromptAnswer::No;
    QTest::newRow("Yes did not save") << PromptAnswer::Yes;
}

void TestWorkDirectory::backupThatCannotBeMadeAsks()
{
    QFETCH(PromptAnswer, answer);
    Pack pack;
    open(pack, u"fr.gz"_s);
    const QString target = pack.path(Saved + u"/fr.gz"_s);
    writeFile(target, "older save");
    // A file where the folder of the backups would be: none can be made.
    QVERIFY(QDir().mkpath(m_fixture->directory.filePath(u"state"_s)));
    writeFile(m_fixture->directory.filePath(u"state/backups"_s), "in the way");
    edit(1, u"neu"_s);
    prompts().answers = {PromptAnswer::Yes, answer};
    form().btn3Click();
    QCOMPARE(prompts().prompts.size(), 2);
    // The second prompt, after the one about overwriting. It names the target and the reason why
    // the old save cannot be kept, so that the user can decide whether to lose it.
    const RecordedPrompt &question = prompts().prompts[1];
    QCOMPARE(question.caption, u"Overwrite without a backup?"_s);
    QCOMPARE(question.text,
             u"%1\n\nThe save it replaces cannot be kept: Cannot create directory \"%2\". File "
             u"exists\n\nSave all the same?"_s.arg(target, m_fixture->directory.filePath(u"state/backups"_s)));
    QCOMPARE(question.buttons, PromptButtons::YesNo);
    const bool saved = answer == PromptAnswer::Yes;
    // After a No the older save must still be there and the work still be modified. After a Yes it
    // is replaced although no copy of it exists.
    QCOMPARE(readFile(target) == "older save", !saved);
    QCOMPARE(Modified, !saved);
    QCOMPARE(title(), saved ? u"***SAVED***"_s : u"* fr.gz"_s);
}

// Link targets are relative to the save folder, so "../fr.gz" is the pack's original and writing
// through the link would overwrite it. The second link points into a folder that does not exist; a
// plain test for existence follows links and would take that name for free.
void TestWorkDirectory::saveReplacesALinkNotItsTarget_data()
{
    QTest::addColumn<QString>("linkTarget");
    QTest::newRow("link to the pack's original") << u"../fr.gz"_s;
    QTest::newRow("dangling link") << u"../elsewhere/fr.gz"_s;
}

void TestWorkDirectory::saveReplacesALinkNotItsTarget()
{
    QFETCH(QString, linkTarget);
    Pack pack;
    open(pack, u"fr.gz"_s);
    const QString target = pack.path(Saved + u"/fr.gz"_s);
    QVERIFY(QFile::link(linkTarget, target));
    edit(1, u"neu"_s);
    prompts().answers.push_back(PromptAnswer::Yes);
    QTest::mouseClick(form().btn3, Qt::LeftButton);
    QCOMPARE(prompts().prompts.size(), 1);
    // A link is none of the program's saves: it has no time of saving.
    QCOMPARE(prompts().prompts[0].text, u"File exists. Overwrite?\n"_s + target);
    // The link itself must have been replaced by a regular file. The next checks show that the new
    // text is in it, that the original kept its bytes and that the folder named by the dangling
    // link was not made.
    QVERIFY(!QFileInfo(target).isSymLink());
    QCOMPARE(zlibInflate(readFile(target)).mid(32, 6), le16(u"neu"_s));
    QCOMPARE(readFile(pack.path(u"fr.gz"_s)), Pack::languageFile(u"un"_s, u"de"_s, u"trois"_s));
    QVERIFY(!QFileInfo::exists(pack.path(u"elsewhere"_s)));
}

void TestWorkDirectory::backslashIsPartOfTheName()
{
    Pack pack;
    // The name on disk is x\y.gz, with one backslash, which is an ordinary character in Unix file
    // names. If it were taken for a separator, the save would end up as y.gz.
    writeFile(pack.path(u"x\\y.gz"_s), Pack::languageFile(u"a"_s, u"b"_s, u"c"_s));
    choose(pack);
    // Setting the text by code replaces the user's typing, and the handler is then called by hand
    // so that the form takes the name from the box.
    form().cbb1->setCurrentText(u"x\\y.gz"_s);
    form().cbb1Change();
    form().btn2Click();
    form().btn3Click();
    QVERIFY(prompts().prompts.isEmpty());
    QVERIFY(QFileInfo(pack.path(Saved + u"/x\\y.gz"_s)).isFile());
    QVERIFY(!QFileInfo::exists(pack.path(Saved + u"/y.gz"_s)));
}

void TestWorkDirectory::unreadableIndexKeepsPreviousPack_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a FIFO froze the window") << u"fifo"_s << u"Not a regular file"_s;
    QTest::newRow("a link to a device read without end") << u"device"_s << u"Not a regular file"_s;
    QTest::newRow("a directory was not found") << u"directory"_s << u"Is a directory"_s;
}

// The index must be refused by its kind before it is read. Opening a FIFO that has no writer
// blocks, and /dev/zero has no end, so a failure in those rows would show as a test that hangs.
void TestWorkDirectory::unreadableIndexKeepsPreviousPack()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    Pack pack;
    open(pack, u"fr.gz"_s);
    QTemporaryDir other;
    const QString index = other.filePath(u"HeaderInfo.bin"_s);
    if (kind == u"fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(index).constData(), 0600), 0);
    else if (kind == u"device")
        QVERIFY(QFile::link(u"/dev/zero"_s, index));
    else
        QVERIFY(QDir(other.path()).mkdir(u"HeaderInfo.bin"_s));
    prompts().folders << other.path();
    QTest::mouseClick(form().btn1, Qt::LeftButton);
    QCOMPARE(prompts().prompts.size(), 1);
    QCOMPARE(prompts().prompts[0].text, u"Cannot open file \"%1\". %2"_s.arg(index, reason));
    // Lets queued events run, so that a close requested by the failure would take effect before
    // the window is checked.
    QTest::qWait(0);
    QVERIFY(form().isVisible());
    QCOMPARE(form().edt1->text(), pack.path());
    QCOMPARE(texts(form()), (QStringList{u"un"_s, u"de"_s, u"trois"_s}));
}

void TestWorkDirectory::languageFileThatIsNoFileIsRefused()
{
    Pack pack;
    // Made before open(), because the list of names is filled when the folder is chosen and pick()
    // can only find what is in it. The refusal must come at OPEN, without waiting for a writer.
    QCOMPARE(::mkfifo(QFile::encodeName(pack.path(u"fifo.gz"_s)).constData(), 0600), 0);
    open(pack, u"fr.gz"_s);
    pick(form(), u"fifo.gz"_s);
    QTest::mouseClick(form().btn2, Qt::LeftButton);
    QCOMPARE(prompts().prompts.size(), 1);
    QCOMPARE(prompts().prompts[0].text,
             u"Application error: Cannot open file \"%1\". Not a regular file"_s.arg(pack.path(u"fifo.gz"_s)));
    QCOMPARE(texts(form()), (QStringList{u"un"_s, u"de"_s, u"trois"_s}));
}

void TestWorkDirectory::layoutTooLargeToHoldChangesNothing()
{
    Pack pack;
    open(pack, u"fr.gz"_s);
    Pack huge;
    // The first value is 2147483646, one below the largest signed 32-bit number. The casts are
    // needed because 0xFFFFFFFC does not fit in that type and the braces allow no narrowing; as a
    // signed number it is -4.
    writeFile(huge.path(u"HeaderInfo.bin"_s), indexBytes(12, {0x7FFFFFFE, qint32(0xFFFFFFFC), qint32(0xFFFFFFFC)}));
    prompts().folders << huge.path();
    QTest::mouseClick(form().btn1, Qt::LeftButton);
    QCOMPARE(prompts().prompts.size(), 1);
    QCOMPARE(prompts().prompts[0].text, u"Application error: Grid too large for operation"_s);
    QCOMPARE(form().edt1->text(), pack.path());
    QCOMPARE(texts(form()), (QStringList{u"un"_s, u"de"_s, u"trois"_s}));
    // The count must still be that of the open pack, so the size is checked before the new layout
    // replaces the old one.
    QCOMPARE(ItemCount, 3);
}

// A name is taken as it stands only if it cannot lead out of the pack; otherwise the default is
// used. Dots matter only when they are the whole name, so "v1..2" is allowed. An empty text is a
// valid choice and not an error.
void TestWorkDirectory::saveFolderName_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::newRow("default") << Saved << Saved;
    QTest::newRow("translated name") << u"GESPEICHERT"_s << u"GESPEICHERT"_s;
    QTest::newRow("empty means the work directory") << QString() << QString();
    QTest::newRow("parent directory refused") << u".."_s << Saved;
    QTest::newRow("same directory refused") << u"."_s << Saved;
    QTest::newRow("path refused") << u"../elsewhere"_s << Saved;
    QTest::newRow("absolute path refused") << u"/tmp"_s << Saved;
    QTest::newRow("backslash path refused") << u"a\\b"_s << Saved;
    QTest::newRow("dots inside a name allowed") << u"v1..2"_s << u"v1..2"_s;
}

void TestWorkDirectory::saveFolderName()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    QCOMPARE(SaveSubdirectoryName(text), name);
}

// Only the part after the last slash is used, so "../fr.gz" ends up as fr.gz inside the save
// folder. A backslash is kept, unlike in the name of the folder. An empty name leaves the trailing
// slash that makes a save before any OPEN fail.
void TestWorkDirectory::saveTarget_data()
{
    QTest::addColumn<QString>("openedName");
    QTest::addColumn<QString>("target");
    QTest::newRow("name in the save folder") << u"fr.gz"_s << u"/pack/SAVED_LANGUAGES/fr.gz"_s;
    QTest::newRow("typed path overwrote an original") << u"../fr.gz"_s << u"/pack/SAVED_LANGUAGES/fr.gz"_s;
    QTest::newRow("backslash is a name character here") << u"..\\fr.gz"_s << u"/pack/SAVED_LANGUAGES/..\\fr.gz"_s;
    QTest::newRow("nothing opened yet is the folder itself") << QString() << u"/pack/SAVED_LANGUAGES/"_s;
}

void TestWorkDirectory::saveTarget()
{
    QFETCH(QString, openedName);
    QFETCH(QString, target);
    // Only puts the path together: /pack is not created by the test and need not exist.
    QCOMPARE(SaveTarget(u"/pack"_s, Saved, openedName), target);
}

// The same rules as in saveFolderName(), but taken through the interface language file to the
// place where the save lands. The target is relative to the pack, so a bare "fr.gz" is the
// original itself.
void TestWorkDirectory::saveFolderFromInterfaceLanguage_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("target");
    QTest::newRow("translated folder") << QByteArray("STR10=GESPEICHERT") << u"GESPEICHERT/fr.gz"_s;
    QTest::newRow("empty value writes beside the originals") << QByteArray("STR10=") << u"fr.gz"_s;
    QTest::newRow("escape to the parent refused") << QByteArray("STR10=..") << u"SAVED_LANGUAGES/fr.gz"_s;
}

void TestWorkDirectory::saveFolderFromInterfaceLanguage()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, target);
    m_fixture->writeFile(u"custom.lng"_s, "[LANGUAGE]\n" + line + '\n');
    Form2->cbb1->setCurrentText(u"custom.lng"_s);
    // Loads the interface texts again, now from the chosen file. This has to come before the pack
    // is opened, since the save folder is made when the pack is chosen.
    form().tmr1Timer();
    Pack pack;
    open(pack, u"fr.gz"_s);
    edit(1, u"new"_s);
    prompts().answers.push_back(PromptAnswer::Yes); // the original itself, when STR10 is empty
    form().btn3Click();
    // "new" fills the slot of 3, which is 6 bytes from byte 32 on. Reading them at the expected
    // target shows both the place and the content of the save.
    QCOMPARE(zlibInflate(readFile(pack.path(target))).mid(32, 6), le16(u"new"_s));
}

// The .moc file has to be included at the end because the class with Q_OBJECT is declared in a
// .cpp file, and its meta-object code needs the full declaration above it.
KORVEX_TEST_MAIN(TestWorkDirectory)
#include "tst_workdirectory.moc"
