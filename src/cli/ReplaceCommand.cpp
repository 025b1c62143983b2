/*
 * Replaces the matches of a text or a regular expression in one language and writes the outcome as
 * a new language file, or only shows it with --dry-run. ReplaceInRows sorts the affected rows into
 * those whose new text fits the slot and those whose text is too long, without touching the table.
 * RunReplace prints these rows, then puts the fitting texts into the table and encodes it. Rows
 * that are too long keep their old text and turn the exit status into ExitFound.
 */
#include "CommandLine.h"
#include "Commands.h"
#include "Console.h"
#include "Counted.h"
#include "ExchangeReadError.h"
#include "LanguageFile.h"
#include "LanguageTarget.h"
#include "Pack.h"
#include "TextReplace.h"

#include <QDir>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

QString quoted(QStringView text)
{
    return u'"' + VisibleInMessage(text) + u'"';
}

// What each row of the replace tells, in the order of the items: a text that would
// change, when nothing is written, and a text that would not fit.
void printRows(const QString &language, const StringTable &table, const RowsReplaced &replaced, bool dryRun)
{
    // Merges the two lists, each of which must already be in ascending order of rows. Fitting rows
    // 3 and 9 with a too long row 5 are visited as 3, 5, 9.
    auto fits = replaced.fitting.begin();
    auto over = replaced.tooLong.begin();
    while (fits != replaced.fitting.end() || over != replaced.tooLong.end()) {
        // The check for an end comes before either iterator is read: when one list has run out,
        // the other supplies the rest.
        const bool fitsFirst =
            over == replaced.tooLong.end() || (fits != replaced.fitting.end() && fits->row < over->row);
        if (fitsFirst) {
            // A real run passes over the fitting rows without a word, as the summary counts them;
            // rows that are too long are told in both modes.
            if (dryRun)
                PrintResult(language
                            + u":%1: %2 -> %3"_s.arg(QString::number(fits->row),
                                                     quoted(table.cell(StringTable::TextColumn, fits->row)),
                                                     quoted(fits->text)));
            ++fits;
        } else {
            PrintResult(
                language
                + u":%1: would not fit: %2 units, slot %3"_s.arg(over->row).arg(over->units).arg(over->slotLength));
            ++over;
        }
    }
}

// "3 matches replaced in 2 texts; 1 text would not fit its slot and was left as it was"
QString summaryOf(const RowsReplaced &replaced, bool dryRun)
{
    // The second half of the summary appears only when some text was too long. Its wording follows
    // the number and the mode: a dry run with one such text ends in "1 text would not fit its slot
    // and would be left".
    const qint64 left = qint64(replaced.tooLong.size());
    QString summary = u"%1 %2 in %3"_s.arg(Counted(replaced.matches, u"match", u"matches"),
                                           dryRun ? u"would be replaced"_s : u"replaced"_s,
                                           Counted(qint64(replaced.fitting.size()), u"text", u"texts"));
    if (left > 0) {
        const bool one = left == 1;
        summary += u"; %1 would not fit %2 slot and %3"_s.arg(
            Counted(left, u"text", u"texts"), one ? u"its"_s : u"their"_s,
            dryRun ? u"would be left"_s : (one ? u"was left as it was"_s : u"were left as they were"_s));
    }
    return u"korvex-pack replace: "_s + summary;
}

} // namespace

int RunReplace(const QStringList &arguments)
{
    CommandLine line(u"korvex-pack replace PACK LANG FIND REPLACEMENT [--regex] [--match-case] [--whole-words] "_s
                     u"[--output PATH] [--dry-run] [--force]"_s,
                     u"Replaces every match of FIND in the texts of a language and writes a new\n"_s
                     u"language file, as import does: by default to the pack's SAVED_LANGUAGES\n"_s
                     u"directory under the language's name, never over a file of the pack itself, and\n"_s
                     u"over a SAVED_LANGUAGES file that is there already only with --force. Letter case\n"_s
                     u"is ignored as Unicode folds it unless --match-case is given. Each new text is\n"_s
                     u"checked against its slot in UTF-16 code units: a text that would not fit is left\n"_s
                     u"as it was and told as \"LANG:ITEM: would not fit: N units, slot M\".\n"_s
                     u"Exit status 0 when every match was replaced, 1 when some texts were left; a\n"_s
                     u"regular expression that does not compile is wrong usage."_s);
    line.addPositional(u"PACK"_s, u"The pack directory."_s);
    line.addPositional(u"LANG"_s, u"The language to replace in: \"ru\" or \"ru.gz\"."_s);
    line.addPositional(u"FIND"_s, u"The text to find, or with --regex the regular expression."_s);
    line.addPositional(u"REPLACEMENT"_s,
                       u"What each match becomes. With --regex, \\0 to \\9 stand for the match and its "_s
                       u"captures, \\\\ for a backslash and \\n for a line break."_s);
    line.addOption({u"regex"_s, u"FIND is a regular expression of Qt's (Perl's syntax, PCRE2)."_s});
    line.addOption({u"match-case"_s, u"Letter case must match."_s});
    line.addOption({u"whole-words"_s, u"Matches only whole words, at word boundaries as \\b takes them."_s});
    line.addOption(LanguageTarget::outputOption());
    line.addOption({u"dry-run"_s, u"Writes nothing; prints each text that would change, with its new text."_s});
    line.addOption({u"force"_s, u"Replaces the language in SAVED_LANGUAGES, which may hold what the editor saved."_s});
    if (!line.parse(arguments))
        return ExitDone;
    const QString &find = line.positional()[2];
    // FIND and the expression are both tried before the pack is opened, so wrong usage is told
    // without reading a file.
    if (find.isEmpty())
        throw UsageError{u"FIND is empty; give a text to find"_s};
    ReplaceOptions options;
    options.regularExpression = line.isSet(u"regex"_s);
    options.matchCase = line.isSet(u"match-case"_s);
    options.wholeWords = line.isSet(u"whole-words"_s);
    const TextReplace replace(find, line.positional()[3], options);
    // A pattern that does not compile is known only once TextReplace is made, and must be caught
    // here, before the object is used on the rows.
    if (!replace.isValid())
        throw UsageError{u"the regular expression does not compile: %1 at offset %2"_s.arg(replace.error())
                             .arg(replace.errorOffset())};

    const Pack pack = Pack::open(line.positional()[0]);
    const QString file = pack.languageFile(line.positional()[1]);
    const bool dryRun = line.isSet(u"dry-run"_s);
    // A dry run makes no target, so it is not refused when SAVED_LANGUAGES already holds the
    // language, and an --output given with it has no effect. Otherwise the target is built before
    // the language is read, so a refusal comes early.
    const std::optional<LanguageTarget> target =
        dryRun ? std::nullopt : std::optional<LanguageTarget>(std::in_place, pack, file, line, line.isSet(u"force"_s));

    const auto table = pack.readLanguage(file);
    // Only works out the new texts; the table still holds the old ones until setCell below.
    const RowsReplaced replaced = ReplaceInRows(*table, AllRowsOf(*table), replace);
    const QString language = LanguageName(file);
    printRows(language, *table, replaced, dryRun);
    if (dryRun) {
        PrintMessage(summaryOf(replaced, true) + u"; nothing is written (--dry-run)"_s);
    } else {
        // Only the fitting texts go in, which keeps every text that this command changes within
        // its slot.
        for (const RowText &changed : replaced.fitting)
            table->setCell(StringTable::TextColumn, changed.row, changed.text);
        // The target has a value in this branch, as it is left out only for a dry run. The file is
        // written even when nothing matched, and then carries the texts as they were read.
        target->write(EncodeLanguageFile(*table, pack.itemCount()));
        PrintMessage(summaryOf(replaced, false) + u"; written to "_s + QDir::toNativeSeparators(target->path()));
    }
    // The same rule for a dry run, so its status tells beforehand whether a real run would leave
    // texts behind.
    return replaced.tooLong.empty() ? ExitDone : ExitFound;
}
