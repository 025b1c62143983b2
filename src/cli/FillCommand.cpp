/*
 * Fills a language's rows with translations from a memory, matched by the reference's text.
 * RunFill reads the pack's two languages and the memory, and PlanFill works out from them what
 * would change without the table being written to. The plan is then printed, and either the run
 * ends there (--dry-run) or the planned texts are set in the table and the whole language is
 * encoded and written. The rows and notices go to standard output, the summary to standard error.
 */
#include "CommandLine.h"
#include "Commands.h"
#include "Console.h"
#include "Counted.h"
#include "ExchangeReadError.h"
#include "LanguageFile.h"
#include "LanguageTarget.h"
#include "MemoryFill.h"
#include "MemoryOptions.h"
#include "Pack.h"

#include <QDir>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

QString quoted(QStringView text)
{
    return u'"' + VisibleInMessage(text) + u'"';
}

// The pair a fill took among several: its item, and its file unless it is the first
// source's, which the user named first and expects.
QString takenPair(const MemoryOrigin &taken, const QString &firstFile)
{
    // For item 12 of the first source this gives "item 12", for the same item of another file
    // "item 12 of FILE". A pair whose item is not above 0 has no number to show, so its file is
    // named even when it is the first source's; the result is thus never without a part.
    QStringList parts;
    if (taken.item > 0)
        parts.append(u"item %1"_s.arg(taken.item));
    if (taken.file != firstFile || parts.isEmpty())
        parts.append(taken.file);
    return parts.join(u" of "_s);
}

QString noticeLine(const QString &language, const FillNotice &notice, const QString &firstFile)
{
    // A notice that is not WouldNotFit is told as a choice among several translations, so a
    // further kind of notice would need a branch of its own here.
    if (notice.kind == FillNotice::WouldNotFit)
        return language
               + u":%1: would not fit: %2 units, slot %3"_s.arg(notice.item).arg(notice.units).arg(notice.slot);
    return language
           + u":%1: %2 different translations of the same source in the memory, took the one of %3"_s.arg(notice.item)
                 .arg(notice.translations)
                 .arg(takenPair(notice.taken, firstFile));
}

// What each row of the fill tells, in the order of the items: a text that would change,
// when nothing is written, and a notice.
void printRows(const QString &language, const StringTable &table, const FillPlan &plan, bool dryRun,
               const QString &firstFile)
{
    // Outside a dry run the changes count as already printed, and the loop goes through the
    // notices alone.
    size_t change = dryRun ? 0 : plan.rows.size();
    auto notice = plan.notices.begin();
    while (change < plan.rows.size() || notice != plan.notices.end()) {
        // Merges two lists that must each be sorted by item. With changes at 3 and 7 and notices
        // at 3 and 5 the order is change 3, notice 3, notice 5, change 7: on a tie the change goes
        // first. The ends are tested before either list is read, so one may run out before the
        // other or be empty from the start.
        const bool changeFirst =
            notice == plan.notices.end() || (change < plan.rows.size() && plan.rows[change] <= notice->item);
        if (changeFirst) {
            const int row = plan.rows[change];
            // The old text is read from the table, so this must run while the table is still
            // unfilled. plan.texts[k] belongs to the row plan.rows[k].
            PrintResult(language
                        + u":%1: %2 -> %3"_s.arg(QString::number(row), quoted(table.cell(StringTable::TextColumn, row)),
                                                 quoted(plan.texts[change])));
            ++change;
        } else {
            PrintResult(noticeLine(language, *notice, firstFile));
            ++notice;
        }
    }
}

// "12 rows filled, 3 already equal, 2 fuzzy matches (not filled), 1 would not fit, 5 no match"
QString summaryOf(const FillPlan &plan, bool dryRun)
{
    // The same pattern serves both runs; only the word after the first count differs, "filled" or
    // "would be filled".
    return u"korvex-pack fill: %1 %2, %3 already equal, %4 (not filled), %5 would not fit, %6 no match"_s
        .arg(Counted(plan.filled, u"row", u"rows"), dryRun ? u"would be filled"_s : u"filled"_s)
        .arg(plan.alreadyEqual)
        .arg(Counted(plan.fuzzyOnly, u"fuzzy match", u"fuzzy matches"))
        .arg(plan.wouldNotFit)
        .arg(plan.noMatch);
}

} // namespace

int RunFill(const QStringList &arguments)
{
    CommandLine line(
        u"korvex-pack fill PACK LANG --reference REF --memory SOURCE [--memory SOURCE ...] "_s
        u"[--memory-language NAME] [--memory-reference NAME] [--untranslated-only] [--output PATH] [--dry-run] "_s
        u"[--force]"_s,
        u"Carries translations to a language from a memory: older packs (an earlier firmware's\n"_s
        u"language and its reference), TMX files and the language's own other rows of the\n"_s
        u"same reference text. Rows are matched by their reference's text, not by their item\n"_s
        u"number, so a translation finds its row wherever the new pack has moved it. Every\n"_s
        u"row whose reference has an exact match gets the memory's translation (with\n"_s
        u"--untranslated-only only the rows that are empty or the same as their reference);\n"_s
        u"the others keep their texts. Fuzzy matches are never filled in: 'korvex-pack export\n"_s
        u"--memory' carries them, marked, to a translation tool. A translation that would not\n"_s
        u"fit its row's slot in UTF-16 code units is left out and told as \"LANG:ITEM: would\n"_s
        u"not fit: N units, slot M\", a source with several translations with the one taken.\n"_s
        u"The language is written as import writes it: by default to the pack's\n"_s
        u"SAVED_LANGUAGES directory under its name, never over a file of the pack itself, and\n"_s
        u"over a SAVED_LANGUAGES file that is there already only with --force.\n"_s
        u"Exit status 0 when done, 1 when some rows were left because they would not fit."_s);
    line.addPositional(u"PACK"_s, u"The pack directory."_s);
    line.addPositional(u"LANG"_s, u"The language to fill: \"ru\" or \"ru.gz\"."_s);
    line.addOption({u"reference"_s, u"The source language of the pack, usually \"en\"."_s, u"REF"_s});
    AddMemoryOptions(line);
    line.addOption(
        {u"untranslated-only"_s, u"Fills only the rows whose text is empty or the same as their reference."_s});
    line.addOption(LanguageTarget::outputOption());
    line.addOption({u"dry-run"_s, u"Writes nothing; prints each text that would change, with its new text."_s});
    line.addOption({u"force"_s, u"Replaces the language in SAVED_LANGUAGES, which may hold what the editor saved."_s});
    if (!line.parse(arguments))
        return ExitDone;
    // Although written as options, --reference and --memory are both required, which parse does
    // not check. Both are asked for before the pack is opened.
    if (!line.isSet(u"reference"_s))
        throw UsageError{u"no --reference given; the memory is matched by the reference's texts"_s};
    if (!MemoryGiven(line))
        throw UsageError{u"no --memory given; name an older pack or a TMX file"_s};

    const Pack pack = Pack::open(line.positional()[0]);
    const QString file = pack.languageFile(line.positional()[1]);
    const QString referenceFile = pack.languageFile(line.value(u"reference"_s));
    // Filling from itself would match each row by its own text and not by a source text.
    if (file == referenceFile)
        throw UsageError{u"LANG and --reference are the same file, \"%1\"; fill from another language"_s.arg(
            QDir::toNativeSeparators(pack.path(file)))};
    const bool dryRun = line.isSet(u"dry-run"_s);
    // Empty in a dry run and only then, so the branch that writes may use it unasked. It is made
    // before the languages and the memory are read.
    const std::optional<LanguageTarget> target =
        dryRun ? std::nullopt : std::optional<LanguageTarget>(std::in_place, pack, file, line, line.isSet(u"force"_s));

    const auto [table, reference] = pack.readLanguagesSideBySide(file, referenceFile);

    TranslationMemory memory;
    // Fills the memory from the sources on the command line; the plan and firstFile below both
    // depend on it.
    ReadMemory(memory, line, file, referenceFile);
    // The language's own rows go by its path, so that a pair taken from them is never
    // told as one of an older pack's file of the same name.
    const OwnRows own(*reference, *table, pack.itemCount(), QDir::toNativeSeparators(pack.path(file)));
    // Only rows that are empty or the same as their reference are considered with
    // --untranslated-only; otherwise each row with an exact match is.
    const FillPlan plan =
        PlanFill(*table, *reference, pack.itemCount(), memory, &own,
                 line.isSet(u"untranslated-only"_s) ? FillScope::Untranslated : FillScope::EveryExactMatch);

    const QString language = LanguageName(file);
    // The first entry's file stands for the source named first. An empty memory has no entry 0 to
    // ask, so the size is tested before.
    const QString firstFile = memory.size() > 0 ? memory.entry(0).origin.file : QString();
    // Comes before the cells are set, for the old texts, and in both kinds of run, because the
    // notices are wanted in either.
    printRows(language, *table, plan, dryRun, firstFile);
    if (dryRun) {
        PrintMessage(summaryOf(plan, true) + u"; nothing is written (--dry-run)"_s);
    } else {
        // Puts the planned texts into the table in memory; rows not in the plan keep theirs. The
        // file is then encoded from the whole table, so all cells must be set before
        // EncodeLanguageFile is called.
        for (size_t k = 0; k < plan.rows.size(); ++k)
            table->setCell(StringTable::TextColumn, plan.rows[k], plan.texts[k]);
        target->write(EncodeLanguageFile(*table, pack.itemCount()));
        PrintMessage(summaryOf(plan, false) + u"; written to "_s + QDir::toNativeSeparators(target->path()));
    }
    // Only translations that would not fit raise the status, in a dry run as well. Fuzzy matches
    // and rows without a match are counted in the summary but still end in ExitDone.
    return plan.wouldNotFit > 0 ? ExitFound : ExitDone;
}
