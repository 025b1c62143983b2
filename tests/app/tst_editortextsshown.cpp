/*
 * Checks that texts made at run time, and Qt's own, change with the interface language. Each test
 * starts with a fresh pack and fresh windows, with the German and Russian language files copied
 * into the temporary program directory. It then chooses a language through the dialog's box and
 * the main window's timer handler, and compares what the menus, captions, prompts and buttons
 * show. Tests that need texts open the French file of the pack after choosing the language, so
 * that steps and questions are worded in it.
 */
#include "EditingScript.h"
#include "MainWindowFixture.h"
#include "NeedsInstall.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "Unit2.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// The entries of a menu as shown, each submenu after its own entry, indented.
QStringList entriesOf(const QMenu &menu, const QString &indent = {})
{
    QStringList entries;
    // Separators are left out, so the expected lists hold texts alone; a submenu's entries come
    // two spaces deeper than the entry that opens it.
    for (const QAction *action : menu.actions()) {
        if (action->isSeparator())
            continue;
        entries << indent + action->text();
        if (action->menu())
            entries << entriesOf(*action->menu(), indent + u"  "_s);
    }
    return entries;
}

// The box is never shown. It is built anew on each call, because a button takes its text from the
// translation in force when it is made.
QString yesButtonText()
{
    QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::Yes | QMessageBox::No);
    return box.button(QMessageBox::Yes)->text();
}

} // namespace

// The editor's own texts, beyond the design's, follow the interface language chosen:
// the grid's context menu, the names of the steps, the search's caption, the questions,
// and Qt's own texts in the locale that the language file names.
class TestEditorTextsShown : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() before and cleanup() after each test function, so no language or edit
    // carries over from one test to the next.
    void init();
    void cleanup();
    void contextMenuInTheLanguage();
    void searchCaptionInTheLanguage();
    void questionsInTheLanguage();
    void qtTextsInTheLanguagesLocale();

private:
    TForm1 &form() { return *m_fixture->form1; }
    // Chooses the interface language `name`, shipped or "default", as the dialog does.
    void chooseLanguage(const QString &name);

    // Optional, so that init() and cleanup() decide when they are built and destroyed, and not the
    // life of the test object.
    std::optional<SmallPack> m_pack;
    std::optional<MainWindowFixture> m_fixture;
};

void TestEditorTextsShown::init()
{
    m_pack.emplace();
    m_fixture.emplace();
    m_fixture->create();
    // The copies need a new directory each time, since QFile::copy does not overwrite. They may
    // come after create(), as the tests choose a language only later.
    for (const char *name : {"German.lng", "Russian.lng"})
        QVERIFY(QFile::copy(QStringLiteral(KORVEX_SHIPPED_LANGUAGES "/") + QLatin1StringView(name),
                            m_fixture->directory.filePath(QLatin1StringView(name))));
}

void TestEditorTextsShown::cleanup()
{
    // Must come before the reset: an edited language would otherwise count as unsaved when its
    // window goes.
    form().document().markSaved(form().document().historyIndex());
    // The windows go before the pack, whose directory is deleted with it.
    m_fixture.reset();
    m_pack.reset();
}

void TestEditorTextsShown::chooseLanguage(const QString &name)
{
    // Setting the text from code does not emit the box's activated signal, so the handler is
    // called directly; this also spares the test a wait for the timer. The box is editable and
    // takes a name that is not in its list.
    m_fixture->form2->cbb1->setCurrentText(name);
    form().tmr1Timer();
}

void TestEditorTextsShown::contextMenuInTheLanguage()
{
    chooseLanguage(u"Russian.lng"_s);
    ChoosePack(*m_fixture, m_pack->path());
    OpenLanguage(form(), u"fr.gz"_s);
    MakeRowCurrent(form(), 2);
    // Gives the history one step, so that the undo entry has a name to show, with the row number 2
    // in it.
    RunEditingAction(form(), u"type 2 x"_s);

    QMenu menu;
    // The menu starts empty; the slots connected to the signal fill it before emit returns.
    emit form().tntstrngrd1->contextMenu(menu);
    const QStringList entries = entriesOf(menu);
    QCOMPARE(entries.mid(0, 2), (QStringList{u"&Отменить: ввод в пункте 2"_s, u"&Повторить"_s}));
    // The list is compared from the reference language on; what stands between the redo entry and
    // that one is not checked. Its submenu offers de.gz but not fr.gz, which is the language being
    // edited.
    const QStringList rest = entries.mid(entries.indexOf(u"&Язык для сравнения"_s));
    QCOMPARE(rest, (QStringList{u"&Язык для сравнения"_s,
                                u"  &Нет"_s,
                                u"  de.gz"_s,
                                u"Пока&зать"_s,
                                u"  &Все строки"_s,
                                u"  Строки с п&роблемами"_s,
                                u"  Строки с &подсказками"_s,
                                u"  П&устые тексты"_s,
                                u"  &Как в языке для сравнения"_s,
                                u"  &Изменённые после открытия"_s,
                                u"  &Длиннее ячейки"_s,
                                u"  &Заполненные из памяти"_s,
                                u"  Перевод из памяти &не поместится"_s,
                                u"Памя&ть переводов"_s,
                                u"  &Предложения"_s,
                                u"  &Заполнить из памяти..."_s,
                                u"  Добавить п&акет..."_s,
                                u"  Добавить файл &TMX..."_s,
                                u"Вер&нуть этот текст"_s,
                                u"С&ледующая проблема"_s,
                                u"Пр&едыдущая проблема"_s,
                                u"Пере&йти к пункту..."_s,
                                u"Показывать ост&аток места"_s,
                                u"&Мягкий предел при вводе"_s}));

    // The range in the label comes from the pack: five slots, so items 1 to 5.
    form().actGoToItemExecute();
    QCOMPARE(m_fixture->prompts.numberPrompts.size(), 1);
    QCOMPARE(m_fixture->prompts.numberPrompts.first().caption, u"Перейти к пункту"_s);
    QCOMPARE(m_fixture->prompts.numberPrompts.first().label, u"Номер пункта, от 1 до 5:"_s);

    // Back in English, the commands are named again; a step keeps the name it was made with.
    chooseLanguage(u"default"_s);
    QCOMPARE(form().actUndo->text(), u"&Undo ввод в пункте 2"_s);
    QCOMPARE(form().actNextProblem->text(), u"&Next problem"_s);
    QCOMPARE(form().actSoftTypingLimit->text(), u"So&ft limit while typing"_s);
}

void TestEditorTextsShown::searchCaptionInTheLanguage()
{
    QCOMPARE(form().grp4->title(), u"Search"_s);
    chooseLanguage(u"German.lng"_s);
    // The box's text at rest is replaced, and that is no search.
    QCOMPARE(form().grp4->title(), u"Suche"_s);
    QCOMPARE(form().tntdt1->text(), u"Suche"_s);
    chooseLanguage(u"Russian.lng"_s);
    QCOMPARE(form().grp4->title(), u"Поиск"_s);
    QCOMPARE(form().tntdt1->text(), u"Поиск"_s);

    ChoosePack(*m_fixture, m_pack->path());
    OpenLanguage(form(), u"fr.gz"_s);
    // A press in the box clears the text at rest, so that what is set next is a search.
    form().tntdt1MouseDown();
    QVERIFY(form().tntdt1->text().isEmpty());
    form().tntdt1->setText(u"zzz"_s);
    QCOMPARE(form().grp4->title(), u"Поиск - не найдено"_s);
    // Of the five French texts "two" and "three" contain a "t", and the first of them is current:
    // 1/2.
    form().tntdt1->setText(u"t"_s);
    QCOMPARE(form().grp4->title(), u"Поиск - 1/2"_s);
    form().tntdt1->clear();
    QCOMPARE(form().grp4->title(), u"Поиск"_s);
}

void TestEditorTextsShown::questionsInTheLanguage()
{
    chooseLanguage(u"Russian.lng"_s);
    ChoosePack(*m_fixture, m_pack->path());
    // The saved version must exist before the language is opened, as its presence is what raises
    // the question. It holds the German texts under the French file's name.
    testfiles::writeFile(m_pack->path(u"SAVED_LANGUAGES/fr.gz"_s), SmallPack::languageFile(SmallPack::German));
    // Queued before the opening, which asks at once; Cancel is enough, since only the wording is
    // checked.
    m_fixture->prompts.answers = {PromptAnswer::Cancel};
    OpenLanguage(form(), u"fr.gz"_s);
    QCOMPARE(m_fixture->prompts.prompts.size(), 1);
    const RecordedPrompt &asked = m_fixture->prompts.prompts.first();
    QCOMPARE(asked.caption, u"Открыть сохранённую версию"_s);
    // Only the start and the end of the question are compared; what stands between them is left
    // open.
    QVERIFY2(asked.text.startsWith(u"fr.gz уже сохранялся (SAVED_LANGUAGES, "_s), qPrintable(asked.text));
    QVERIFY2(asked.text.endsWith(u"Открыть сохранённую версию, чтобы продолжить ту работу? «Нет» открывает "
                                 u"оригинал из пакета."_s),
             qPrintable(asked.text));
}

void TestEditorTextsShown::qtTextsInTheLanguagesLocale()
{
    QCOMPARE(yesButtonText(), u"&Yes"_s);
    chooseLanguage(u"Russian.lng"_s);
    // A button still in English after Russian was chosen means that Qt's own translations are not
    // installed, and the comparisons below could not hold.
    if (yesButtonText() == u"&Yes")
        KORVEX_SKIP_UNINSTALLED("qt6-translations-l10n");
    QCOMPARE(yesButtonText(), u"&Да"_s);
    // A second text, looked up under another Qt class than the button's.
    QCOMPARE(QLineEdit::tr("&Paste"), u"В&ставить"_s);
    chooseLanguage(u"German.lng"_s);
    QCOMPARE(yesButtonText(), u"&Ja"_s);
    // A language file without a locale shows Qt's texts in English.
    m_fixture->writeFile(u"plain.lng"_s, "[LANGUAGE]\nBTN2=AUF\n"_ba);
    // Chosen right after German, so that the checks also show that neither Qt's German texts nor
    // the editor's stay behind. The file gives a text for one button only, and the command falls
    // back to English.
    chooseLanguage(u"plain.lng"_s);
    QCOMPARE(yesButtonText(), u"&Yes"_s);
    QCOMPARE(form().actNextProblem->text(), u"&Next problem"_s);
}

// The class with Q_OBJECT is declared in this source file, so the moc output has to be included
// here, after the class.
KORVEX_TEST_MAIN(TestEditorTextsShown)
#include "tst_editortextsshown.moc"
