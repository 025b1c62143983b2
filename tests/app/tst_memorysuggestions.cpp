// The translation memory through the real main window, offscreen: its sources from
// [Memory] read when a language is opened with a reference and a bad one told, the
// suggestions of Ctrl+Space with the room each takes, one too long refused with the tone,
// one applied as a step that Ctrl+Z takes back, the language's own rows as a source, Fill
// from memory with its question and its filters, the sources added and removed in the
// context menu, and its entries without a reference.

#include "EditingScript.h"
#include "MainWindowFixture.h"
#include "PackFixtures.h"
#include "RecordingTone.h"
#include "SuggestionList.h"
#include "TestFiles.h"
#include "TestMain.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QTreeWidget>
#include <QWindow>

#include <optional>

using namespace fixtures;
using namespace Qt::Literals::StringLiterals;

namespace {

struct PackRow
{
    qint32 slot;
    QString reference; // en.gz
    QString text;      // ru.gz
};

// The open pack, row by row, and what its memory, the older pack below, gives each.
const std::vector<PackRow> Rows = {
    {9, u"Messages"_s, QString()},     // 1: exact "Сообщ", 5 of 9
    {5, u"Phone"_s, QString()},        // 2: exact "Телефон", 7 of 5: too long
    {9, u"Settings"_s, u"Settings"_s}, // 3: the reference's text; exact "Настройки", 9 of 9
    {9, u"Call log"_s, u"Журнал"_s},   // 4: a text of its own; exact "Вызовы"
    {9, u"Calls log"_s, QString()},    // 5: only the fuzzy "Call log"
    {9, u"Exit"_s, QString()},         // 6: nothing
    {9, u"Back"_s, QString()},         // 7: exact from the language's own row 8
    {9, u"Back"_s, u"Назад"_s},        // 8
};

// An older pack of another layout, its texts in other places.
const std::vector<qint32> OldSlots = {12, 12, 12, 12, 12};
const QStringList OldReference = {u"Phone"_s, u"Messages"_s, u"Settings"_s, u"Call log"_s, u"Help"_s};
const QStringList OldLanguage = {u"Телефон"_s, u"Сообщ"_s, u"Настройки"_s, u"Вызовы"_s, QString()};

QByteArray languageFile(const std::vector<qint32> &lengths, const QStringList &texts)
{
    QByteArray slotBytes;
    for (size_t row = 0; row < lengths.size(); ++row) {
        const QString &text = texts[qsizetype(row)];
        slotBytes += le16(text) + QByteArray(2 * (lengths[row] - text.size()), '\0');
    }
    return zlibCompress(languagePlain(slotBytes));
}

void writePack(const QString &directory, const std::vector<qint32> &lengths, const QStringList &reference,
               const QStringList &language)
{
    QDir().mkpath(directory);
    testfiles::writeFile(directory + u"/HeaderInfo.bin"_s, indexForSlots(lengths));
    testfiles::writeFile(directory + u"/en.gz"_s, languageFile(lengths, reference));
    testfiles::writeFile(directory + u"/ru.gz"_s, languageFile(lengths, language));
}

// A line of the suggestion list as it shows it: quality, text, room, origin.
QStringList lineOf(const QTreeWidgetItem &item)
{
    return {item.text(0), item.text(1), item.text(2), item.text(3)};
}

// Sends the key as the desktop does: to the window that has the keyboard.
void press(Qt::Key key)
{
    QWindow *window = QGuiApplication::focusWindow();
    QVERIFY(window);
    QTest::keyClick(window, key);
}

// The entry of `menu` whose text, without its "&", starts with `text`.
QAction *entryOf(const QMenu &menu, const QString &text)
{
    for (QAction *action : menu.actions()) {
        if (action->text().remove(u'&').startsWith(text))
            return action;
    }
    return nullptr;
}

} // namespace

class TestMemorySuggestions : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sourcesReadAndABadOneTold();
    void suggestionsWithTheirRoom_data();
    void suggestionsWithTheirRoom();
    void tooLongOneRefusedWithTheTone();
    void enterAppliesOneAndUndoTakesItBack();
    void noSuggestionsClosesAtTheNextKey();
    void ownRowsAsTheyAreNow();
    void contextMenuHasTheSameSuggestions();
    void fillFromMemory_data();
    void fillFromMemory();
    void fillAnsweredNoChangesNothing();
    void fillCountsTheReferenceShownAfterItChanged();
    void memoryFiltersNeedTheReference();
    void sourcesAddedAndRemoved();
    void entriesWithoutAReference();

private:
    TForm1 &form() { return *m_fixture->form1; }
    StringGrid &grid() { return *form().tntstrngrd1; }
    QLineEdit *editor() { return qobject_cast<QLineEdit *>(grid().indexWidget(grid().currentIndex())); }
    // The window over a store with the memory's `sources` and the reference `reference`.
    void start(const QStringList &sources, const QString &reference = u"en.gz"_s);
    // Opens ru.gz and waits for its memory.
    void open();
    // Ctrl+Space in the editor of `row`: the list shown.
    SuggestionList *suggest(int row);
    QList<QStringList> linesShown();
    // The grid's context menu on the current cell, as it would open.
    void contextMenu(QMenu &menu);

    std::optional<MainWindowFixture> m_fixture;
    RecordingTone m_tone;
    QTemporaryDir m_packs;
    QString m_pack;
    QString m_oldPack;
};

void TestMemorySuggestions::init()
{
    m_fixture.emplace();
    m_tone.calls.clear();
    setTone(&m_tone);
    m_pack = m_packs.filePath(u"pack"_s);
    m_oldPack = m_packs.filePath(u"old"_s);
    std::vector<qint32> lengths;
    QStringList reference;
    QStringList language;
    for (const PackRow &row : Rows) {
        lengths.push_back(row.slot);
        reference.append(row.reference);
        language.append(row.text);
    }
    writePack(m_pack, lengths, reference, language);
    writePack(m_oldPack, OldSlots, OldReference, OldLanguage);
}

void TestMemorySuggestions::cleanup()
{
    m_fixture->markSaved();
    m_fixture.reset();
    setTone(nullptr);
}

void TestMemorySuggestions::start(const QStringList &sources, const QString &reference)
{
    m_fixture->settings.memory.sources = sources;
    m_fixture->settings.editor.referenceLanguage = reference;
    QVERIFY(m_fixture->createShown());
}

void TestMemorySuggestions::open()
{
    ChoosePack(*m_fixture, m_pack);
    OpenLanguage(form(), u"ru.gz"_s);
    form().windowMemory().waitUntilRead();
}

SuggestionList *TestMemorySuggestions::suggest(int row)
{
    // The offscreen platform leaves the popup the active window once it has closed, and the
    // key is the main window's only while it is.
    QApplication::setActiveWindow(&form());
    MakeRowCurrent(form(), row);
    QTest::keyClick(editor(), Qt::Key_Space, Qt::ControlModifier);
    return form().suggestionList();
}

QList<QStringList> TestMemorySuggestions::linesShown()
{
    QList<QStringList> lines;
    const auto *tree = form().suggestionList()->findChild<QTreeWidget *>();
    for (int index = 0; tree->isVisible() && index < tree->topLevelItemCount(); ++index)
        lines.append(lineOf(*tree->topLevelItem(index)));
    return lines;
}

void TestMemorySuggestions::contextMenu(QMenu &menu)
{
    emit grid().contextMenu(menu);
}

void TestMemorySuggestions::sourcesReadAndABadOneTold()
{
    const QString missing = m_packs.filePath(u"gone"_s);
    start({missing, m_oldPack});
    open();
    QCOMPARE(m_fixture->prompts.prompts.size(), 1);
    const QString told = m_fixture->prompts.prompts.first().text;
    QVERIFY2(told.startsWith(u"The translation memory \""_s + missing + u"\" cannot be read: "_s), qPrintable(told));
    // The language opens as always, and the source that can be read is read.
    QCOMPARE(TextsOf(form()).first(), QString());
    QVERIFY(suggest(1)->isVisible());
    QCOMPARE(linesShown().value(0).value(1), u"Сообщ"_s);
    press(Qt::Key_Escape);

    // Once for each opening: another reference reads the sources again, and says nothing.
    form().ReferenceLanguageSelect(QString());
    form().ReferenceLanguageSelect(u"en.gz"_s);
    form().windowMemory().waitUntilRead();
    QCOMPARE(m_fixture->prompts.prompts.size(), 1);
    OpenLanguage(form(), u"ru.gz"_s);
    form().windowMemory().waitUntilRead();
    QCOMPARE(m_fixture->prompts.prompts.size(), 2);
}

void TestMemorySuggestions::suggestionsWithTheirRoom_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QList<QStringList>>("lines");
    QTest::newRow("an exact match not first or without its room")
        << 1 << QList<QStringList>{{u"100 %"_s, u"Сообщ"_s, u"5 of 9"_s, u"ru.gz, item 2"_s}};
    QTest::newRow("a slot filled to its end not offered")
        << 3 << QList<QStringList>{{u"100 %"_s, u"Настройки"_s, u"9 of 9"_s, u"ru.gz, item 3"_s}};
    QTest::newRow("too long not muted with its reason")
        << 2 << QList<QStringList>{{u"100 %"_s, u"Телефон"_s, u"7 of 5  too long"_s, u"ru.gz, item 1"_s}};
    QTest::newRow("a fuzzy match without its quality")
        << 5 << QList<QStringList>{{u"88 %"_s, u"Вызовы"_s, u"6 of 9"_s, u"ru.gz, item 4"_s}};
}

void TestMemorySuggestions::suggestionsWithTheirRoom()
{
    QFETCH(int, row);
    QFETCH(QList<QStringList>, lines);
    start({m_oldPack});
    open();
    const QSize window = form().size();
    SuggestionList *list = suggest(row);
    QVERIFY(list && list->isVisible());
    QCOMPARE(linesShown(), lines);
    // Just below the current cell, in a window of its own.
    const QRect cell = grid().visualRect(grid().currentIndex());
    QCOMPARE(list->geometry().top(), grid().viewport()->mapToGlobal(cell.topLeft()).y() + cell.height());
    QVERIFY(list->isWindow());
    QCOMPARE(form().size(), window);
    press(Qt::Key_Escape);
    QVERIFY(!list->isVisible());
    QVERIFY(!form().document().isModified());
}

void TestMemorySuggestions::tooLongOneRefusedWithTheTone()
{
    start({m_oldPack});
    open();
    // Even where typing may go past a slot.
    form().actSoftTypingLimit->trigger();
    SuggestionList *list = suggest(2);
    QCOMPARE(linesShown().size(), 1);
    press(Qt::Key_Return);
    QCOMPARE(m_tone.calls, TheRefusalTone);
    QVERIFY(list->isVisible());
    QCOMPARE(TextsOf(form()).at(1), QString());
    QCOMPARE(form().document().history().count(), 0);
    press(Qt::Key_Escape);
}

void TestMemorySuggestions::enterAppliesOneAndUndoTakesItBack()
{
    start({m_oldPack});
    open();
    const QColor emptyMark = form().translationAids().itemMark(1);
    QVERIFY(emptyMark.isValid());
    SuggestionList *list = suggest(1);
    press(Qt::Key_Return);
    QVERIFY(!list->isVisible());
    QCOMPARE(TextsOf(form()).first(), u"Сообщ"_s);
    QCOMPARE(editor()->text(), u"Сообщ"_s);
    QVERIFY(form().document().isModified());
    QCOMPARE(form().actUndo->text(), u"&Undo suggestion in item 1"_s);
    // Checked again as after typing: the text is no longer empty.
    QVERIFY(!form().translationAids().itemMark(1).isValid());
    QVERIFY(m_tone.calls.isEmpty());

    QApplication::setActiveWindow(&form());
    QTest::keyClick(editor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(TextsOf(form()).first(), QString());
    QVERIFY(!form().document().isModified());
    QCOMPARE(form().translationAids().itemMark(1), emptyMark);
}

void TestMemorySuggestions::noSuggestionsClosesAtTheNextKey()
{
    start({m_oldPack});
    open();
    SuggestionList *list = suggest(6);
    QVERIFY(list->isVisible());
    QVERIFY(linesShown().isEmpty());
    QCOMPARE(list->findChild<QLabel *>()->text(), u"No suggestions"_s);
    press(Qt::Key_A);
    QVERIFY(!list->isVisible());
    // The key closed the list and typed nothing.
    QCOMPARE(TextsOf(form()).at(5), QString());
}

void TestMemorySuggestions::ownRowsAsTheyAreNow()
{
    start({});
    open();
    suggest(7);
    QCOMPARE(linesShown(), (QList<QStringList>{{u"100 %"_s, u"Назад"_s, u"5 of 9"_s, u"ru.gz, item 8"_s}}));
    press(Qt::Key_Escape);
    // What was typed a moment ago counts.
    RunEditingAction(form(), u"type 8 !"_s);
    suggest(7);
    QCOMPARE(linesShown().value(0).value(1), u"Назад!"_s);
    press(Qt::Key_Return);
    QCOMPARE(TextsOf(form()).at(6), u"Назад!"_s);
}

void TestMemorySuggestions::contextMenuHasTheSameSuggestions()
{
    start({m_oldPack});
    open();
    MakeRowCurrent(form(), 2);
    QMenu menu;
    contextMenu(menu);
    QMenu *memory = entryOf(menu, u"Translation memory"_s)->menu();
    QMenu *suggestions = entryOf(*memory, u"Suggestions"_s)->menu();
    QCOMPARE(suggestions->actions().size(), 1);
    QAction *tooLong = suggestions->actions().first();
    QCOMPARE(tooLong->text(), u"100 %  Телефон  (7 of 5, too long; ru.gz, item 1)"_s);
    QVERIFY(!tooLong->isEnabled());

    MakeRowCurrent(form(), 1);
    QMenu again;
    contextMenu(again);
    suggestions = entryOf(*entryOf(again, u"Translation memory"_s)->menu(), u"Suggestions"_s)->menu();
    suggestions->actions().first()->trigger();
    QCOMPARE(TextsOf(form()).first(), u"Сообщ"_s);
    QCOMPARE(form().document().history().count(), 1);
}

void TestMemorySuggestions::fillFromMemory_data()
{
    QTest::addColumn<bool>("differing");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("filled");
    const QString rest = u" 1 more has a match that would not fit its slot, 1 only a fuzzy match."_s;
    QTest::newRow("the untranslated texts not filled")
        << false << u"Fill 3 texts with exact matches from the memory?"_s + rest
        << QStringList{u"Сообщ"_s, QString(), u"Настройки"_s, u"Журнал"_s, QString(), QString(), u"Назад"_s, u"Назад"_s}
        << QList<int>{1, 3, 7};
    QTest::newRow("a text that differs not replaced with the box ticked")
        << true << u"Fill 4 texts with exact matches from the memory?"_s + rest
        << QStringList{u"Сообщ"_s, QString(), u"Настройки"_s, u"Вызовы"_s, QString(), QString(), u"Назад"_s, u"Назад"_s}
        << QList<int>{1, 3, 4, 7};
}

void TestMemorySuggestions::fillFromMemory()
{
    QFETCH(bool, differing);
    QFETCH(QString, question);
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, filled);
    start({m_oldPack});
    open();
    const QStringList before = TextsOf(form());
    m_fixture->prompts.checks = {differing};
    m_fixture->prompts.answers = {PromptAnswer::Yes};
    form().actFillFromMemoryExecute();
    QCOMPARE(m_fixture->prompts.prompts.size(), 1);
    const RecordedPrompt &asked = m_fixture->prompts.prompts.first();
    QCOMPARE(asked.caption, u"Fill from memory"_s);
    QCOMPARE(asked.checkBox, u"Also replace texts that differ from the memory"_s);
    QVERIFY(!asked.checked);
    QCOMPARE(asked.buttons, PromptButtons::YesNo);
    QCOMPARE(asked.text, question);
    QCOMPARE(TextsOf(form()), texts);
    // One step.
    QCOMPARE(form().document().history().count(), 1);
    QCOMPARE(form().actUndo->text(), u"&Undo fill from memory"_s);
    QVERIFY(form().document().isModified());

    form().RowFilterSelect(RowFilter::FilledFromMemory);
    QCOMPARE(m_fixture->shownRows(), filled);
    form().RowFilterSelect(RowFilter::WouldNotFitFromMemory);
    QCOMPARE(m_fixture->shownRows(), QList<int>{2});

    form().actUndoExecute();
    QCOMPARE(TextsOf(form()), before);
}

void TestMemorySuggestions::fillAnsweredNoChangesNothing()
{
    start({m_oldPack});
    open();
    const QStringList before = TextsOf(form());
    form().actFillFromMemoryExecute();
    QCOMPARE(m_fixture->prompts.prompts.size(), 1);
    QCOMPARE(TextsOf(form()), before);
    QCOMPARE(form().document().history().count(), 0);
    QVERIFY(!form().document().isModified());
    // Nothing was filled, so no row is shown as filled.
    form().RowFilterSelect(RowFilter::FilledFromMemory);
    QCOMPARE(m_tone.calls, TheRefusalTone);
    QCOMPARE(form().translationAids().filter(), RowFilter::AllRows);
}

// The reading tells which rows have only fuzzy matches from the reference it was given: a
// reference changed while it runs leaves those texts alive on its thread, and the fill
// counts by the reading of the reference shown.
void TestMemorySuggestions::fillCountsTheReferenceShownAfterItChanged()
{
    start({m_oldPack});
    ChoosePack(*m_fixture, m_pack);
    OpenLanguage(form(), u"ru.gz"_s);
    form().ReferenceLanguageSelect(QString());
    form().ReferenceLanguageSelect(u"en.gz"_s);
    form().windowMemory().waitUntilRead();
    form().actFillFromMemoryExecute();
    QCOMPARE(m_fixture->prompts.prompts.size(), 1);
    QVERIFY(m_fixture->prompts.prompts.first().text.endsWith(u", 1 only a fuzzy match."_s));
}

// The memory matches the reference's texts: without a reference its filters are not
// offered, and one that is shown gives way to every row.
void TestMemorySuggestions::memoryFiltersNeedTheReference()
{
    start({m_oldPack});
    open();
    form().RowFilterSelect(RowFilter::WouldNotFitFromMemory);
    QCOMPARE(m_fixture->shownRows(), QList<int>{2});
    form().ReferenceLanguageSelect(QString());
    QCOMPARE(form().translationAids().filter(), RowFilter::AllRows);
    QCOMPARE(m_fixture->shownRows().size(), int(Rows.size()));
    QMenu menu;
    contextMenu(menu);
    QVERIFY(!entryOf(*entryOf(menu, u"Show"_s)->menu(), u"Would not fit from memory"_s)->isEnabled());
    QVERIFY(!entryOf(*entryOf(menu, u"Show"_s)->menu(), u"Filled from memory"_s)->isEnabled());
}

void TestMemorySuggestions::sourcesAddedAndRemoved()
{
    start({});
    open();
    suggest(1);
    QVERIFY(linesShown().isEmpty());
    press(Qt::Key_Escape);

    m_fixture->prompts.folders = {m_oldPack};
    form().actAddMemoryPackExecute();
    QCOMPARE(m_fixture->settings.memory.sources, QStringList{m_oldPack});
    QCOMPARE(m_fixture->prompts.folderTitles.last(), u"Choose a pack for the translation memory"_s);
    suggest(1);
    QCOMPARE(linesShown().value(0).value(1), u"Сообщ"_s);
    press(Qt::Key_Escape);

    const QString tmx = m_packs.filePath(u"memory.tmx"_s);
    testfiles::writeFile(tmx, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tmx version=\"1.4\"><header srclang=\"en\" "
                              "datatype=\"plaintext\" segtype=\"sentence\" adminlang=\"en\" o-tmf=\"test\" "
                              "creationtool=\"test\" creationtoolversion=\"1\"/><body>\n<tu tuid=\"6\"><tuv "
                              "xml:lang=\"en\"><seg>Exit</seg></tuv><tuv xml:lang=\"ru\"><seg>Выход</seg></tuv></tu>\n"
                              "</body></tmx>\n");
    m_fixture->prompts.files = {tmx};
    form().actAddMemoryTmxExecute();
    QCOMPARE(m_fixture->prompts.fileDialogs,
             QStringList{u"Choose a TMX file for the translation memory | TMX files (*.tmx)"_s});
    QCOMPARE(m_fixture->settings.memory.sources, (QStringList{m_oldPack, tmx}));
    suggest(6);
    QCOMPARE(linesShown(), (QList<QStringList>{{u"100 %"_s, u"Выход"_s, u"5 of 9"_s, u"memory.tmx, item 6"_s}}));
    press(Qt::Key_Escape);

    // The same source once more adds nothing.
    m_fixture->prompts.folders = {m_oldPack};
    form().actAddMemoryPackExecute();
    QCOMPARE(m_fixture->settings.memory.sources, (QStringList{m_oldPack, tmx}));

    QMenu menu;
    contextMenu(menu);
    QMenu *memory = entryOf(menu, u"Translation memory"_s)->menu();
    QAction *remove = entryOf(*memory, u"Remove "_s + m_oldPack);
    QVERIFY(remove);
    QVERIFY(entryOf(*memory, u"Remove "_s + tmx));
    remove->trigger();
    QCOMPARE(m_fixture->settings.memory.sources, QStringList{tmx});
    suggest(1);
    QVERIFY(linesShown().isEmpty());
    press(Qt::Key_Escape);
    QVERIFY(m_fixture->prompts.prompts.isEmpty());
}

void TestMemorySuggestions::entriesWithoutAReference()
{
    start({m_oldPack, m_packs.filePath(u"gone"_s)}, QString());
    open();
    // Nothing to match, so nothing is read or told.
    QVERIFY(!form().windowMemory().isReading());
    QVERIFY(m_fixture->prompts.prompts.isEmpty());
    QMenu menu;
    contextMenu(menu);
    QMenu *memory = entryOf(menu, u"Translation memory"_s)->menu();
    for (const QString &entry : {u"Suggestions"_s, u"Fill from memory..."_s}) {
        const QAction *action = entryOf(*memory, entry);
        QVERIFY2(action && !action->isEnabled(), qPrintable(entry));
        QCOMPARE(action->statusTip(), u"Choose a reference language first"_s);
    }
    // The sources are the user's to change all the same.
    QVERIFY(entryOf(*memory, u"Add a pack..."_s)->isEnabled());
    QVERIFY(entryOf(*memory, u"Remove "_s + m_oldPack)->isEnabled());

    MakeRowCurrent(form(), 1);
    QTest::keyClick(editor(), Qt::Key_Space, Qt::ControlModifier);
    QCOMPARE(m_tone.calls, TheRefusalTone);
    QVERIFY(!form().suggestionList());
    // Ctrl+Space typed nothing.
    QCOMPARE(TextsOf(form()).first(), QString());
    form().actFillFromMemoryExecute();
    QVERIFY(m_fixture->prompts.prompts.isEmpty());

    // With a reference the memory is read, and the bad source told.
    form().ReferenceLanguageSelect(u"en.gz"_s);
    form().windowMemory().waitUntilRead();
    QCOMPARE(m_fixture->prompts.prompts.size(), 1);
}

KORVEX_TEST_MAIN(TestMemorySuggestions)
#include "tst_memorysuggestions.moc"
