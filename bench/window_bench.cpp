// The main window with a big pack, offscreen, along a user's road: choosing the
// directory, OPEN, jumping to the last row, paging, typing, a search, SAVE and Replace
// all of a word with its undo, against the codec's own decoding and encoding of the
// same file; then once more with a reference language shown beside the texts, and once
// with the pack's reference and language as the translation memory of an untranslated
// copy of the pack: the suggestions for a thousand rows, typing, and Fill from memory, and
// the same copy without the memory's sources, for its typing.
// Every run is a fresh process, as a user's first open is; the window, the codec, the
// window with a reference and the window with and without the memory run in turns.

#include "BenchWindows.h"
#include "FindReplaceDialog.h"
#include "FreshRuns.h"
#include "GeneratedPack.h"
#include "IndexFile.h"
#include "LanguageFile.h"
#include "MemorySource.h"
#include "RowFindings.h"
#include "SlotRoom.h"
#include "SuggestionList.h"
#include "Tone.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

#ifdef KORVEX_BENCH_STRINGS
constexpr qint32 Strings = KORVEX_BENCH_STRINGS;
#else
constexpr qint32 Strings = 1'000'000;
#endif
// What fresh memory costs changes from one run to the next on a shared machine, by
// more than the window adds to the codec: the best of ten runs shows what the window
// adds, as the codec benchmark's ten rounds do, and of three where each run takes minutes.
constexpr int Runs = Strings > 1'000'000 ? 3 : 10;
constexpr char WindowOption[] = "--window";
constexpr char ReferenceOption[] = "--window-with-reference";
constexpr char CodecOption[] = "--codec";
constexpr char MemoryOption[] = "--window-with-memory";
// The same copy, reference and steps without the memory's sources: the typing it is told against.
constexpr char NoMemoryOption[] = "--window-without-memory";
constexpr int Pages = 20;
// The word that begins every tenth text, which Replace all replaces.
constexpr QStringView TenthWord = u"Handy";
constexpr QStringView TenthWordReplacement = u"Telefon";
// The rows whose suggestions are timed, spread over the whole pack.
constexpr int SuggestedRows = 1'000;
// The copy of the pack, beside it, whose every text is still its reference's, to be
// translated from the pack as its memory.
constexpr QStringView UntranslatedFolder = u"untranslated";

// Chooses the benchmark's pack in the folder browser and answers Yes to every question.
class BenchPrompts : public Prompts
{
public:
    explicit BenchPrompts(QString folder) : m_folder(std::move(folder)) {}
    PromptAnswer messageBox(QWidget *, const QString &, const QString &, PromptIcon, PromptButtons) override
    {
        return PromptAnswer::Yes;
    }
    PromptAnswer askToAct(QWidget *, const QString &, const QString &, PromptIcon, const QString &) override
    {
        return PromptAnswer::Yes;
    }
    std::optional<QString> browseForFolder(QWidget *, const QString &) override { return m_folder; }
    std::optional<int> askNumber(QWidget *, const QString &, const QString &, int, int, int value) override
    {
        return value;
    }

private:
    QString m_folder;
};

// A refused key would sound the desktop's tone and wait for it.
class SilentTone : public Tone
{
public:
    void play(quint32, quint32) override {}
};

double millisecondsOf(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

void check(bool condition, const char *what)
{
    if (!condition)
        qFatal("the window did not %s", what);
}

// The last row whose text has room for one more code unit.
int lastRowWithRoom(const StringTable &table)
{
    for (int row = Strings; row > 0; --row) {
        const SlotRoom slot = SlotRoomOfRow(table, row);
        if (slot.left > 0)
            return row;
    }
    qFatal("no row has room");
}

// The figures of the run with a reference are reported under names of their own.
std::string named(const char *name, bool withReference)
{
    return withReference ? std::string("reference-") + name : std::string(name);
}

// A change of every row as one step of the history, as a replace of all rows makes
// it, then its undo and redo: what the history keeps of the texts it replaced, beside
// what they took in the table, and how long each takes.
void changeEveryRow(TForm1 &form)
{
    LanguageDocument &document = form.document();
    const StringTable &table = document.table();
    StringGrid &grid = *form.tntstrngrd1;
    std::vector<RowText> changed;
    changed.reserve(size_t(Strings));
    qint64 replacedBytes = 0;
    for (int row = 1; row <= Strings; ++row) {
        const QString &text = table.cell(StringTable::TextColumn, row);
        // In room of its own: `text + u'!'` would have room for the text's block of strings.
        QString longer(text.size() + 1, Qt::Uninitialized);
        std::copy_n(text.constData(), text.size(), longer.data());
        longer[text.size()] = u'!';
        // Its place in the table's column, and its units with their zero in a block.
        replacedBytes += qint64(sizeof(QString)) + 2 * (text.size() + 1);
        changed.push_back({row, std::move(longer)});
    }
    const qsizetype historyBefore = document.historyBytes();
    ReportFigure("change-every-row", millisecondsOf([&] {
                     document.changeTexts(std::move(changed), QStringLiteral("replace all"));
                     grid.viewport()->repaint();
                 }));
    check(table.cell(StringTable::TextColumn, Strings).endsWith(u'!'), "change every row");
    ReportFigure("history-per-row", double(document.historyBytes() - historyBefore) / Strings);
    ReportFigure("replaced-per-row", double(replacedBytes) / Strings);
    ReportFigure("undo-every-row", millisecondsOf([&] {
                     form.actUndoExecute();
                     grid.viewport()->repaint();
                 }));
    check(!table.cell(StringTable::TextColumn, Strings).endsWith(u'!'), "undo the change of every row");
    ReportFigure("redo-every-row", millisecondsOf([&] {
                     form.actRedoExecute();
                     grid.viewport()->repaint();
                 }));
    check(table.cell(StringTable::TextColumn, Strings).endsWith(u'!'), "redo the change of every row");
}

// Every tenth text begins with TenthWord and a blank, cut to its slot, in the file that
// both the window and the codec read.
void putWordInEveryTenthText(GeneratedPack &pack)
{
    MemoryStringTable &table = *pack.table;
    const QString start = TenthWord.toString() + u' ';
    for (int row = 10; row <= Strings; row += 10) {
        const QString text = start + table.cell(StringTable::TextColumn, row);
        table.setCell(StringTable::TextColumn, row, CutToUnits(text, SlotRoomOfRow(table, row).room).toString());
    }
    pack.languageFile = EncodeLanguageFile(table, Strings);
}

// Replace all of the word in every tenth text through the dialog, as the user clicks
// it, then its undo; each painted as the window shows it. A longer word leaves the
// texts it would not fit.
void replaceTheTenthWord(TForm1 &form)
{
    const StringTable &table = form.document().table();
    StringGrid &grid = *form.tntstrngrd1;
    form.actFindReplaceExecute();
    FindReplaceDialog &dialog = *form.findReplaceDialog();
    dialog.findEdit().setText(TenthWord.toString());
    dialog.replacementEdit().setText(TenthWordReplacement.toString());
    std::vector<QString> before;
    for (int row = 10; row <= Strings; row += 10)
        before.push_back(table.cell(StringTable::TextColumn, row));
    const auto changedRows = [&] {
        qint64 changed = 0;
        for (int row = 10; row <= Strings; row += 10)
            changed += table.cell(StringTable::TextColumn, row) != before[size_t(row / 10 - 1)];
        return changed;
    };
    const int steps = form.document().history().count();
    ReportFigure("replace-all", millisecondsOf([&] {
                     dialog.replaceAllButton().click();
                     grid.viewport()->repaint();
                 }));
    check(form.document().history().count() == steps + 1 && changedRows() > 0, "replace the word of every tenth text");
    ReportFigure("undo-replace-all", millisecondsOf([&] {
                     form.actUndoExecute();
                     grid.viewport()->repaint();
                 }));
    check(changedRows() == 0, "undo the replace of every tenth text");
    dialog.hide();
}

// How long work that goes on beside the window takes, and the longest time meanwhile
// that the window took no event, which a timer asking for a tick every millisecond shows.
struct WorkBesideTheWindow
{
    double milliseconds = 0;
    double longestWithoutEvent = 0;
};

WorkBesideTheWindow timeBesideTheWindow(const std::function<void()> &work)
{
    QElapsedTimer clock;
    qint64 lastEvent = 0;
    qint64 longestGap = 0;
    const auto eventTaken = [&] {
        const qint64 now = clock.nsecsElapsed();
        longestGap = std::max(longestGap, now - lastEvent);
        lastEvent = now;
    };
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    ticks.setInterval(1);
    QObject::connect(&ticks, &QTimer::timeout, eventTaken);
    ticks.start();
    clock.start();
    const double milliseconds = millisecondsOf(work);
    eventTaken();
    return {milliseconds, double(longestGap) / 1e6};
}

// Chooses the directory the prompts give and opens the benchmark's language in it.
void chooseAndOpen(TForm1 &form, const std::function<void(const char *, double)> &report)
{
    report("choose", millisecondsOf([&] {
               form.btn1Click();
               QCoreApplication::processEvents();
           }));
    check(form.tntstrngrd1->table().rowCount() == Strings + 1, "lay out the pack");
    form.cbb1->setCurrentText(GeneratedPack::LanguageFileName.toString());
    form.cbb1Change();
    report("open", millisecondsOf([&] {
               form.btn2Click();
               QCoreApplication::processEvents();
           }));
}

// A key typed at the end of the last text with room for it, and painted.
double typeNearTheEnd(TForm1 &form)
{
    StringGrid &grid = *form.tntstrngrd1;
    const StringTable &table = grid.table();
    const int typedRow = lastRowWithRoom(table);
    const QString before = table.cell(StringTable::TextColumn, typedRow);
    grid.setCurrentIndex(grid.model()->index(typedRow, StringTable::TextColumn));
    QWidget *editor = grid.indexWidget(grid.currentIndex());
    check(editor != nullptr, "open the cell's editor");
    editor->setFocus();
    // The editor opens with its text selected: End keeps it, and the key is added.
    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
    QCoreApplication::sendEvent(editor, &end);
    const double milliseconds = millisecondsOf([&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QCoreApplication::sendEvent(editor, &press);
        grid.viewport()->repaint();
    });
    check(table.cell(StringTable::TextColumn, typedRow) == before + u'x' && Modified, "take the typed key");
    return milliseconds;
}

void runWindow(int argc, char **argv, const QString &directory, bool withReference)
{
    BenchWindows::chooseOffscreenPlatform();
    Application application(argc, argv);
    BenchPrompts prompts(directory);
    application.setPrompts(&prompts);
    SilentTone tone;
    setTone(&tone);
    const QByteArray settings = withReference ? QByteArrayLiteral("[Editor]\nReference_language=")
                                                    + GeneratedPack::ReferenceFileName.toString().toUtf8() + '\n'
                                              : QByteArray();
    BenchWindows windows(settings);
    TForm1 &form = *windows.form;
    StringGrid &grid = *form.tntstrngrd1;
    StringTable &table = grid.table();
    const auto report = [withReference](const char *name, double value) {
        ReportFigure(named(name, withReference).c_str(), value);
    };

    const qint64 memoryBefore = ResidentMemory::now().current;
    chooseAndOpen(form, report);
    check(form.translationAids().hasReference() == withReference, "show the reference as asked");
    report("memory-per-row", double(ResidentMemory::now().current - memoryBefore) / Strings);

    report("jump", millisecondsOf([&] {
               grid.setCurrentIndex(grid.model()->index(Strings, StringTable::TextColumn));
               grid.scrollTo(grid.currentIndex());
               grid.viewport()->repaint();
           }));
    grid.setCurrentIndex(grid.model()->index(Strings / 2, StringTable::TextColumn));
    grid.setFocus();
    report("page", millisecondsOf([&] {
                       for (int page = 0; page < Pages; ++page) {
                           QKeyEvent down(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
                           QCoreApplication::sendEvent(&grid, &down);
                           grid.viewport()->repaint();
                       }
                   }) / Pages);

    report("type", typeNearTheEnd(form));
    // The key's change is in the recovery journal's file, forced to the disk, this long after.
    report("journal-on-disk", millisecondsOf([&] {
               while (!form.journal().isWritten())
                   QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
           }));
    if (withReference) {
        // One row in ten is its reference's text: the others are hidden.
        report("filter", millisecondsOf([&] {
                   form.RowFilterSelect(RowFilter::SameAsReference);
                   grid.viewport()->repaint();
               }));
        check(form.translationAids().filter() == RowFilter::SameAsReference, "filter the rows");
        report("filtered-page", millisecondsOf([&] {
                                    for (int page = 0; page < Pages; ++page) {
                                        QKeyEvent down(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
                                        QCoreApplication::sendEvent(&grid, &down);
                                        grid.viewport()->repaint();
                                    }
                                }) / Pages);
        return;
    }

    int searchedRow = Strings / 2;
    while (table.cell(StringTable::TextColumn, searchedRow).size() < 8)
        ++searchedRow;
    const QString rare = table.cell(StringTable::TextColumn, searchedRow).left(8);
    ReportFigure("search", millisecondsOf([&] { form.tntdt1->setText(rare); }));
    check(form.lst1->count() > 0, "find the text of a row");

    // SAVE encodes and writes beside the window.
    const WorkBesideTheWindow save = timeBesideTheWindow([&] { form.btn3Click(); });
    ReportFigure("save", save.milliseconds);
    ReportFigure("save-freeze", save.longestWithoutEvent);
    check(!Modified
              && QFileInfo::exists(directory + QStringLiteral("/SAVED_LANGUAGES/")
                                   + GeneratedPack::LanguageFileName.toString()),
          "save the language");

    replaceTheTenthWord(form);
    changeEveryRow(form);
}

// The untranslated copy of the pack, its memory the pack itself: the memory read beside
// the window, the suggestions of Ctrl+Space for rows spread over the pack, each up to the
// list painted, a key typed, and Fill from memory of every text it has an exact match
// for, answered Yes, as one step. Without the sources, the same steps up to the key typed,
// in the same copy: what typing took before there was a memory.
void runWindowWithMemory(int argc, char **argv, const QString &memory, bool withSources)
{
    BenchWindows::chooseOffscreenPlatform();
    // The offscreen platform tells of every popup shown that it can neither raise it nor
    // give it the keyboard: a thousand times, the figures would drown.
    static QtMessageHandler shown = nullptr;
    shown = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &message) {
        if (!message.startsWith(QStringLiteral("This plugin does not support")))
            shown(type, context, message);
    });
    Application application(argc, argv);
    BenchPrompts prompts(memory + u'/' + UntranslatedFolder.toString());
    application.setPrompts(&prompts);
    SilentTone tone;
    setTone(&tone);
    BenchWindows windows(QByteArrayLiteral("[Editor]\nReference_language=")
                         + GeneratedPack::ReferenceFileName.toString().toUtf8()
                         + (withSources ? QByteArrayLiteral("\n[Memory]\nSource_1=") + memory.toUtf8() + '\n'
                                        : QByteArrayLiteral("\n")));
    TForm1 &form = *windows.form;
    StringGrid &grid = *form.tntstrngrd1;
    const StringTable &table = grid.table();
    const auto report = [withSources](const char *name, double value) {
        ReportFigure((std::string(withSources ? "memory-" : "nomemory-") + name).c_str(), value);
    };

    chooseAndOpen(form, report);
    check(form.translationAids().hasReference(), "show the reference");
    const WorkBesideTheWindow reading = timeBesideTheWindow([&] {
        while (form.windowMemory().isReading())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    });
    report("read", reading.milliseconds);
    report("read-freeze", reading.longestWithoutEvent);

    std::vector<double> suggesting;
    suggesting.reserve(SuggestedRows);
    int listed = 0;
    for (int shown = 0; shown < SuggestedRows; ++shown) {
        const int row = 1 + int(qint64(shown) * Strings / SuggestedRows);
        grid.setCurrentIndex(grid.model()->index(row, StringTable::TextColumn));
        suggesting.push_back(millisecondsOf([&] {
            form.actSuggestions->trigger();
            form.suggestionList()->repaint();
        }));
        SuggestionList &list = *form.suggestionList();
        check(list.isVisible(), "show the suggestions");
        listed += list.currentIndex() >= 0;
        list.hide();
        QCoreApplication::processEvents();
    }
    // Nine sources in ten have a translation in the memory; the copy's own rows give none.
    check(listed > SuggestedRows / 2 || !withSources, "find suggestions");
    std::sort(suggesting.begin(), suggesting.end());
    report("suggest-median", suggesting[suggesting.size() / 2]);
    report("suggest-worst", suggesting.back());

    report("type", typeNearTheEnd(form));
    if (!withSources)
        return;

    // What the fill's question needs, alone: the plan of every row.
    report("fill-plan", millisecondsOf([&] { form.windowMemory().planFill(FillScope::Untranslated); }));
    const SharedTexts before = table.texts();
    const int steps = form.document().history().count();
    report("fill", millisecondsOf([&] {
               form.actFillFromMemoryExecute();
               grid.viewport()->repaint();
           }));
    check(form.document().history().count() == steps + 1, "fill from memory as one step");
    qint64 filled = 0;
    for (int row = 1; row <= Strings; ++row)
        filled += table.cell(StringTable::TextColumn, row) != before[size_t(row)];
    check(filled > Strings / 2, "fill the texts the memory has");
    report("filled", double(filled));
}

// The codec alone on the same file, from a table laid out as choosing the directory
// lays it out.
void runCodec(const QString &directory)
{
    const std::optional<IndexFile> index = ReadIndexFile(directory + QStringLiteral("/HeaderInfo.bin"));
    if (!index)
        qFatal("the benchmark pack has no index");
    MemoryStringTable table;
    LayOutStringTable(table, *index, {});
    const QString path = directory + u'/' + GeneratedPack::LanguageFileName.toString();
    ReportFigure("decode", millisecondsOf([&] { ReadLanguageFile(table, Strings, path); }));
    ReportFigure("encode", millisecondsOf([&] { EncodeLanguageFile(table, Strings); }));
    LanguageTexts reference;
    ReportFigure("read-reference", millisecondsOf([&] {
                     reference = ReadLanguageTexts(table, Strings,
                                                   directory + u'/' + GeneratedPack::ReferenceFileName.toString());
                 }));
    RowFindings findings;
    ReportFigure("check-rows", millisecondsOf([&] { findings.checkAll(table, reference); }));
}

void runAll(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir directory;
    {
        std::printf("Generating %d strings...\n", Strings);
        std::fflush(stdout);
        GeneratedPack pack = GeneratedPack::make(Strings);
        putWordInEveryTenthText(pack);
        pack.writePack(directory.path());
        const QByteArray reference = pack.referenceFile();
        WriteBenchFile(directory.filePath(GeneratedPack::ReferenceFileName.toString()), reference);
        // A new pack as it comes: each text still its reference's.
        const QString untranslated = directory.filePath(UntranslatedFolder.toString());
        QDir(directory.path()).mkpath(untranslated + QStringLiteral("/SAVED_LANGUAGES"));
        WriteBenchFile(untranslated + QStringLiteral("/HeaderInfo.bin"), pack.indexFile);
        WriteBenchFile(untranslated + u'/' + GeneratedPack::ReferenceFileName.toString(), reference);
        WriteBenchFile(untranslated + u'/' + GeneratedPack::LanguageFileName.toString(), reference);
    }
    QDir(directory.path()).mkdir(QStringLiteral("SAVED_LANGUAGES"));
    qsizetype memoryPairs = 0;
    {
        TranslationMemory memory;
        AddMemorySource(memory, directory.path(), {QStringLiteral("bench"), QStringLiteral("reference")});
        memoryPairs = memory.size();
    }

    BestFigures best;
    for (int run = 0; run < Runs; ++run) {
        best.add(RunFresh({QString::fromLatin1(WindowOption), directory.path()}));
        best.add(RunFresh({QString::fromLatin1(CodecOption), directory.path()}));
        best.add(RunFresh({QString::fromLatin1(ReferenceOption), directory.path()}));
        best.add(RunFresh({QString::fromLatin1(MemoryOption), directory.path()}));
        best.add(RunFresh({QString::fromLatin1(NoMemoryOption), directory.path()}));
    }
    const double decode = best["decode"];
    const double encode = best["encode"];
    std::printf("\nBest of %d runs over %d strings, each run in a fresh process:\n", Runs, Strings);
    std::printf("  choose directory               %8.1f ms (at most 100)\n", best["choose"]);
    std::printf("  codec decode of the file       %8.1f ms\n", decode);
    std::printf("  OPEN into the grid             %8.1f ms = %.2f x decode (at most 1.1)\n", best["open"],
                best["open"] / decode);
    std::printf("  read pack + open into the grid %8.1f ms = %.2f x decode (at most 2)\n",
                best["choose"] + best["open"], (best["choose"] + best["open"]) / decode);
    std::printf("  codec encode                   %8.1f ms\n", encode);
    std::printf("  save from the grid             %8.1f ms = %.2f x encode (at most 1.1)\n", best["save"],
                best["save"] / encode);
    std::printf("  longest without an event then  %8.1f ms, %.1f in the worst run (at most 50)\n", best["save-freeze"],
                best.worst("save-freeze"));
    std::printf("  jump to the last row and paint %8.1f ms (under 50)\n", best["jump"]);
    std::printf("  page down and paint            %8.1f ms\n", best["page"]);
    std::printf("  type a key near the end        %8.1f ms\n", best["type"]);
    std::printf("    its journal on the disk after %7.1f ms, %.1f in the worst run (at most 1000)\n",
                best["journal-on-disk"], best.worst("journal-on-disk"));
    std::printf("  search for a row's text        %8.1f ms\n", best["search"]);
    std::printf("  replace all, word in every 10th %8.1f ms = %.2f x decode (at most 1)\n", best["replace-all"],
                best["replace-all"] / decode);
    std::printf("    undo of it                   %8.1f ms = %.2f x decode (at most 1)\n", best["undo-replace-all"],
                best["undo-replace-all"] / decode);
    std::printf("  change every row, one step     %8.1f ms\n", best["change-every-row"]);
    std::printf("    the history keeps %.0f bytes a row of it, the texts it replaced took %.0f in the table "
                "= %.2f (at most 1)\n",
                best["history-per-row"], best["replaced-per-row"], best["history-per-row"] / best["replaced-per-row"]);
    std::printf("    undo of it                   %8.1f ms = %.2f x decode (at most 1)\n", best["undo-every-row"],
                best["undo-every-row"] / decode);
    std::printf("    redo of it                   %8.1f ms = %.2f x decode (at most 1)\n", best["redo-every-row"],
                best["redo-every-row"] / decode);
    std::printf("With the reference language shown beside the texts:\n");
    std::printf("  codec read of the reference    %8.1f ms = %.2f x decode\n", best["read-reference"],
                best["read-reference"] / decode);
    std::printf("  check of every row against it  %8.1f ms = %.2f x decode\n", best["check-rows"],
                best["check-rows"] / decode);
    std::printf("  OPEN with its reference        %8.1f ms = %.2f x decode (at most 2.2)\n", best["reference-open"],
                best["reference-open"] / decode);
    std::printf("  jump to the last row and paint %8.1f ms (%.1f without)\n", best["reference-jump"], best["jump"]);
    std::printf("  page down and paint            %8.1f ms (%.1f without)\n", best["reference-page"], best["page"]);
    std::printf("  type a key near the end        %8.1f ms (%.1f without)\n", best["reference-type"], best["type"]);
    std::printf("  show only the rows the same as their reference %8.1f ms\n", best["reference-filter"]);
    std::printf("  page down and paint among them %8.1f ms\n", best["reference-filtered-page"]);
    std::printf("With the pack's reference and language as the memory of an untranslated copy (%lld pairs):\n",
                static_cast<long long>(memoryPairs));
    std::printf("  OPEN with its reference        %8.1f ms\n", best["memory-open"]);
    std::printf("  memory read beside the window  %8.1f ms, %.1f without an event then, %.1f in the worst run "
                "(at most the decode)\n",
                best["memory-read"], best["memory-read-freeze"], best.worst("memory-read-freeze"));
    std::printf("  suggestions of %d rows, median %7.1f ms, %.1f in the worst run (at most 50)\n", SuggestedRows,
                best["memory-suggest-median"], best.worst("memory-suggest-median"));
    std::printf("    the slowest of them          %8.1f ms, %.1f in the worst run (under 200)\n",
                best["memory-suggest-worst"], best.worst("memory-suggest-worst"));
    std::printf("  type a key near the end        %8.1f ms (%.1f in the same copy without the memory, within 1; "
                "%.1f in the language with the reference alone)\n",
                best["memory-type"], best["nomemory-type"], best["reference-type"]);
    std::printf("  fill from memory, %.0f texts %8.1f ms = %.2f x decode (at most 3)\n", best["memory-filled"],
                best["memory-fill"], best["memory-fill"] / decode);
    std::printf("    its plan alone               %8.1f ms = %.2f x decode\n", best["memory-fill-plan"],
                best["memory-fill-plan"] / decode);
    std::printf("choose directory = %.0f ms\n", best["choose"]);
    std::printf("memory per row = %.0f bytes\n", best["memory-per-row"]);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && (std::strcmp(argv[1], WindowOption) == 0 || std::strcmp(argv[1], ReferenceOption) == 0)) {
        const QString directory = QString::fromLocal8Bit(argv[2]);
        runWindow(argc, argv, directory, std::strcmp(argv[1], ReferenceOption) == 0);
        return 0;
    }
    if (argc == 3 && (std::strcmp(argv[1], MemoryOption) == 0 || std::strcmp(argv[1], NoMemoryOption) == 0)) {
        runWindowWithMemory(argc, argv, QString::fromLocal8Bit(argv[2]), std::strcmp(argv[1], MemoryOption) == 0);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], CodecOption) == 0) {
        runCodec(QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    runAll(argc, argv);
    return 0;
}
