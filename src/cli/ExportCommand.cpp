/*
 * Exports a language either as an exchange file for translation tools or, with its reference, as a
 * TMX memory. RunExport first refuses options that do not go together, then opens the pack, makes
 * sure that the output is no file of it, and reads the language and any reference. From there the
 * two ways part: TMX is built, saved and done, while an exchange document may still be given
 * matches from a memory before it is saved. Rows left out and matches too long are told as
 * messages once the file is written.
 */
#include "CommandLine.h"
#include "Commands.h"
#include "Console.h"
#include "ExchangeOptions.h"
#include "FileBytes.h"
#include "LanguageExport.h"
#include "MemoryExport.h"
#include "MemoryOptions.h"
#include "Pack.h"
#include "RuntimeErrors.h"
#include "TmxFormat.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace {

// The file that `path` leads to through any symbolic links: the output is the user's
// own file, and a link there (into a translation platform's checkout, say) stays a
// link. A target that does not exist yet is still the link's.
QString fileLinkedTo(const QString &path)
{
    QString file = path;
    // Follows one link each time round, so a chain of 40 links still arrives. If the file reached
    // is a link even then, the links are taken to run in a circle and the error of the system for
    // that is raised, naming the path the user gave. A path that is no link comes back unchanged.
    for (int links = 0; QFileInfo(file).isSymLink(); ++links) {
        if (links == 40)
            throw FileCreateError(path, qt_error_string(ELOOP));
        file = QFileInfo(file).symLinkTarget();
    }
    return file;
}

} // namespace

int RunExport(const QStringList &arguments)
{
    CommandLine line(u"korvex-pack export PACK LANG [--reference LANG] --output FILE [--format xliff|po|csv|tmx] "_s
                     u"[--memory SOURCE ...] [--memory-language NAME] [--memory-reference NAME] "_s
                     u"[--source-language NAME] [--target-language NAME]"_s,
                     u"Writes every string of a language, with its item number and its slot's limit, to an\n"_s
                     u"XLIFF 1.2, PO or CSV file for translation tools. The reference's texts are the\n"_s
                     u"source; without a reference the texts themselves are.\n"_s
                     u"With --memory, each row whose text is empty or the same as its reference gets the\n"_s
                     u"memory's exact match as its translation, or else its best fuzzy match, marked for\n"_s
                     u"review (PO \"#, fuzzy\" with the matched source as \"#| msgid\", XLIFF\n"_s
                     u"state=\"needs-review-translation\" with an <alt-trans>, CSV the columns \"memory\"\n"_s
                     u"and \"quality\"), which import never takes. A match that would not fit its slot is\n"_s
                     u"left out and told as \"LANG:ITEM: would not fit: N units, slot M\".\n"_s
                     u"A .tmx output (or --format tmx) is the language and its reference as a TMX 1.4b\n"_s
                     u"memory instead: a unit per translated row, its tuid the item number."_s);
    line.addPositional(u"PACK"_s, u"The pack directory."_s);
    line.addPositional(u"LANG"_s, u"The language to export: \"ru\" or \"ru.gz\"."_s);
    line.addOption({u"reference"_s, u"The source language, usually \"en\"; a TMX and --memory need it."_s, u"LANG"_s});
    line.addOption({u"output"_s, u"The file to write."_s, u"FILE"_s});
    line.addOption(ExportFormatOption());
    AddMemoryOptions(line);
    line.addOption({u"source-language"_s, u"The srclang of a TMX; by default the reference's name."_s, u"NAME"_s});
    line.addOption(
        {u"target-language"_s, u"The xml:lang of a TMX's translations; by default the name of LANG."_s, u"NAME"_s});
    if (!line.parse(arguments))
        return ExitDone;
    // The parser knows no required options and checks only the number of positional arguments, so
    // a missing --output has to be found here.
    if (!line.isSet(u"output"_s))
        throw UsageError{u"no --output file given"_s};
    const QString output = line.value(u"output"_s);
    const std::optional<ExchangeFormat> format = ChosenExportFormat(line, output);
    // An empty format means TMX and nothing else, as ChosenExportFormat throws when it finds no
    // format.
    const bool tmx = !format;
    const bool withMemory = MemoryGiven(line);
    if (tmx && withMemory)
        throw UsageError{u"--memory goes with XLIFF, PO and CSV; a TMX holds the language's own translations"_s};
    // This check and the next one are what allow *reference to be used further down without asking
    // again: both the TMX and the memory matches read the reference's table.
    if (tmx && !line.isSet(u"reference"_s))
        throw UsageError{u"a TMX needs --reference: its units pair the reference's texts with the language's"_s};
    if (withMemory && !line.isSet(u"reference"_s))
        throw UsageError{u"--memory needs --reference: the memory is matched by the reference's texts"_s};
    // These names are read only when a TMX is written; elsewhere they would be dropped without a
    // word, so they are refused.
    if (!tmx && (line.isSet(u"source-language"_s) || line.isSet(u"target-language"_s)))
        throw UsageError{u"--source-language and --target-language name the languages of a TMX"_s};

    const Pack pack = Pack::open(line.positional()[0]);
    const QString outputFile = fileLinkedTo(output);
    // Both paths are asked about: the one given may lie in the pack, and a link outside the pack
    // may lead to a file inside it.
    if (pack.holds(output) || pack.holds(outputFile))
        throw UsageError{
            u"\"%1\" is a file of the pack itself; give another --output"_s.arg(QDir::toNativeSeparators(output))};
    const QString file = pack.languageFile(line.positional()[1]);
    const auto table = pack.readLanguage(file);
    // The reference's name stays empty unless --reference is given, in which case it is set below.
    ExportNames names{LanguageName(file), {}, file};
    QString referenceFile;
    std::unique_ptr<MemoryStringTable> reference;
    if (line.isSet(u"reference"_s)) {
        referenceFile = pack.languageFile(line.value(u"reference"_s));
        names.reference = LanguageName(referenceFile);
        reference = pack.readLanguage(referenceFile);
    }
    // Messages show the path as the user typed it, while the writing goes to outputFile, the end
    // of any links.
    const QString shownOutput = QDir::toNativeSeparators(output);

    if (tmx) {
        // LanguageAsTmx fills this with the items it could not carry; they are told only after the
        // file is saved.
        std::vector<qint32> leftOut;
        const TmxDocument memory = LanguageAsTmx(
            *table, *reference, pack.itemCount(),
            line.isSet(u"source-language"_s) ? line.value(u"source-language"_s) : names.reference,
            line.isSet(u"target-language"_s) ? line.value(u"target-language"_s) : names.language, leftOut);
        // The whole document is turned into bytes before SaveWholeFile is called, so an error
        // while building it comes before the output is touched.
        SaveWholeFile(outputFile, SaveTmx(memory));
        for (const qint32 item : leftOut)
            PrintMessage(u"%1: item %2: the text or its reference holds a lone surrogate or a control character, "_s
                         u"which UTF-8 cannot carry; the row is left out of the memory"_s.arg(shownOutput)
                             .arg(item));
        return ExitDone;
    }

    // Without --reference a null pointer is passed, and the texts themselves serve as the source.
    LanguageExport result = ExportLanguage(*table, pack.itemCount(), reference.get(), names);
    std::vector<MatchTooLong> tooLong;
    if (withMemory) {
        TranslationMemory memory;
        // The files of the language and its reference are passed along with the command line, so
        // they must have been found before the memory is read.
        ReadMemory(memory, line, file, referenceFile);
        // The language's own rows are offered as a source of matches beside the memory, under the
        // full path of their file.
        const OwnRows own(*reference, *table, pack.itemCount(), QDir::toNativeSeparators(pack.path(file)));
        // Changes result.document in place, so it must come before the saving. What it returns are
        // the matches that did not fit, kept for the messages.
        tooLong = AddMemoryMatches(result.document, *table, *reference, pack.itemCount(), memory, &own);
    }
    // The format has a value here, since the TMX case has returned above.
    SaveWholeFile(outputFile, SaveExchange(*format, result.document));
    for (const qint32 item : result.leftOut)
        PrintMessage(u"%1: item %2: the text holds a lone surrogate or a control character, which UTF-8 "_s
                     u"cannot carry; it goes out untranslated, so that an import keeps it"_s.arg(shownOutput)
                         .arg(item));
    // The slot and the match are both given in units: a match of 25 units for item 7 with a slot
    // of 20 reads "ru:7: would not fit: 25 units, slot 20".
    for (const MatchTooLong &match : tooLong)
        PrintMessage(names.language
                     + u":%1: would not fit: %2 units, slot %3"_s.arg(match.item).arg(match.units).arg(match.slot));
    // Rows left out or matches too long do not change the status; unlike fill, export reports them
    // by message only.
    return ExitDone;
}
