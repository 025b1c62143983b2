/*
 * Takes the translations of an XLIFF, PO or CSV file into one language and writes the result as a
 * new language file. RunImport settles the format and the target first, then reads the language's
 * table and the exchange file. The document then has to pass a row of gates: it must parse, belong
 * to this language, have no refused row and, with --strict, bring no error. A gate that fails
 * prints its reasons and returns ExitFound ahead of the single write at the end. The table that
 * ImportLanguage gets is the one that is encoded, so the steps share it and cannot change places.
 */
#include "CommandLine.h"
#include "Commands.h"
#include "Console.h"
#include "Counted.h"
#include "ExchangeOptions.h"
#include "ExchangeReadError.h"
#include "FileBytes.h"
#include "LanguageFile.h"
#include "LanguageImport.h"
#include "LanguageTarget.h"
#include "Pack.h"
#include "RuntimeErrors.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

QString rowMessage(const QString &fileName, const ImportMessage &message)
{
    // Both values go in with one arg call, so a "%2" inside the file name stays as it is.
    const QString place = u"%1:%2: "_s.arg(fileName, QString::number(message.line));
    return message.item.isEmpty() ? place + message.text
                                  : place + u"item "_s + VisibleInMessage(message.item) + u": "_s + message.text;
}

// The most bytes an exchange file of the pack may hold: four times the longest file
// that its layout allows (512 bytes of markup a string, and its source and text with
// every code unit escaped to six bytes), which leaves room for what the tools add. A
// larger file is no exchange file of this pack, and reading it could take all memory.
qint64 largestExchangeFile(const IndexFile &index)
{
    // Slots of 0 or less add nothing, and the sum is 64-bit because many 32-bit lengths could
    // overflow one of their own size.
    qint64 units = 0;
    for (const qint32 length : index.slotLengths)
        units += std::max<qint32>(length, 0);
    // The item count is widened before it is multiplied. With 1000 items and 20000 units in all,
    // this is 4 * (512000 + 240000) + 1048576 = 4056576 bytes. The last term keeps the limit above
    // 1 MiB even for a tiny pack.
    return 4 * (512 * qint64(index.itemCount) + 12 * units) + (qint64(1) << 20);
}

QByteArray loadExchangeFile(const QString &path, qint64 maxBytes)
{
    // The size on disk is a cheap first gate that spares reading a huge file. It is not enough
    // alone: QFileInfo gives 0 for a file that does not exist, and a file can grow before it is
    // read.
    if (QFileInfo(path).size() <= maxBytes) {
        // One byte more than the limit is asked for, so that a result longer than maxBytes shows
        // the file to be too large.
        QByteArray bytes = LoadWholeFile(path, maxBytes + 1);
        if (bytes.size() <= maxBytes)
            return bytes;
    }
    throw FileOpenError(path,
                        u"It is larger than the %1 bytes that an exchange file of this pack can take"_s.arg(maxBytes));
}

// Why the exchange file is not one of `file`, when it names another language or
// another language file.
std::optional<QString> madeForAnother(const ExchangeDocument &document, const QString &file)
{
    const QString &language = document.targetLanguage;
    // A file that names no language passes. The whole name is compared, so "RU" fits ru.gz but
    // "ru-RU" does not.
    if (!language.isEmpty() && language.compare(LanguageName(file), Qt::CaseInsensitive) != 0)
        return u"the file was made for the language \"%1\", not \"%2\""_s.arg(VisibleInMessage(language),
                                                                              LanguageName(file));
    // Tools put names of their own there ("ru.po"); only the name of a language file tells.
    const QString original = QFileInfo(document.original).fileName();
    // The directory was dropped above, so "old/RU.GZ" still counts as ru.gz.
    if (original.endsWith(u".gz"_s, Qt::CaseInsensitive) && original.compare(file, Qt::CaseInsensitive) != 0)
        return u"the file was made from the language file \"%1\", not \"%2\""_s.arg(VisibleInMessage(original), file);
    // No value means that nothing speaks against the file, which includes a file that says nothing
    // about its origin.
    return std::nullopt;
}

// The findings of the rows that the import changes, with its notes, in the order of
// the file's lines.
void printNotesAndFindings(const QString &fileName, const LanguageImport &result)
{
    // A copy, since the result is const and the findings are to be sorted in among the notes.
    std::vector<ImportMessage> told = result.notes;
    for (const ImportFinding &each : result.found)
        told.push_back({each.line, QString::number(each.finding.item),
                        SeverityName(SeverityOf(each.finding.kind)) + u": "_s + each.finding.message});
    std::stable_sort(told.begin(), told.end(),
                     [](const ImportMessage &a, const ImportMessage &b) { return a.line < b.line; });
    for (const ImportMessage &message : told)
        PrintMessage(rowMessage(fileName, message));
}

// Joins one count for each of the three severities, the gravest first; the plural is the
// severity's name with an "s".
QString findingsCounted(const LanguageImport &result)
{
    QStringList counts;
    for (const Severity severity : {Severity::Error, Severity::Warning, Severity::Info})
        counts.append(Counted(result.count(severity), SeverityName(severity), SeverityName(severity) + u's'));
    return counts.join(u", "_s);
}

} // namespace

int RunImport(const QStringList &arguments)
{
    CommandLine line(u"korvex-pack import PACK LANG FILE [--output PATH] [--format xliff|po|csv] [--cut] [--force] "_s
                     u"[--strict]"_s,
                     u"Reads translations from an XLIFF, PO or CSV file by item number and writes a new\n"_s
                     u"language file: the language's own texts, with those of the file in their place.\n"_s
                     u"Every row is checked first (its item, its slot in UTF-16 code units, lone\n"_s
                     u"surrogates); with any refused row nothing is written. An empty translation keeps\n"_s
                     u"the language's text, as do the rows that the file does not mention. The file goes\n"_s
                     u"by default to the pack's SAVED_LANGUAGES directory under the language's name,\n"_s
                     u"and never over a file of the pack itself. A file made for another language, and\n"_s
                     u"a SAVED_LANGUAGES file that is there already, are refused unless --force is given.\n"_s
                     u"Each text that changes a row is then checked as 'korvex-pack check' checks it, against\n"_s
                     u"its source in the file; what is found is told, and with --strict an error there\n"_s
                     u"refuses the import."_s);
    line.addPositional(u"PACK"_s, u"The pack directory."_s);
    line.addPositional(u"LANG"_s, u"The language to import into: \"ru\" or \"ru.gz\"."_s);
    line.addPositional(u"FILE"_s, u"The XLIFF, PO or CSV file to read."_s);
    line.addOption(LanguageTarget::outputOption());
    line.addOption(ExchangeFormatOption());
    line.addOption({u"cut"_s, u"Cuts a text over its slot at a character boundary instead of refusing it."_s});
    line.addOption({u"strict"_s, u"Writes nothing when the check finds an error in a text the import changes\n"_s
                                 u"(placeholders that differ from the source, say)."_s});
    line.addOption({u"force"_s, u"Imports a file made for another language or language file, and replaces\n"_s
                                u"the language in SAVED_LANGUAGES, which may hold what the editor saved."_s});
    // A false result ends the command as done, before the pack or the exchange file is touched.
    if (!line.parse(arguments))
        return ExitDone;
    // The positions follow the order of the addPositional calls above: PACK is 0, LANG 1 and FILE
    // 2.
    const QString exchangeFile = line.positional()[2];
    const ExchangeFormat format = ChosenExchangeFormat(line, exchangeFile);

    const Pack pack = Pack::open(line.positional()[0]);
    const QString file = pack.languageFile(line.positional()[1]);
    const bool force = line.isSet(u"force"_s);
    // Made before the language and the exchange file are read, so that a target that may not be
    // written is refused before the long work.
    const LanguageTarget target(pack, file, line, force);

    const auto table = pack.readLanguage(file);
    // The size limit comes from the pack's index, so the pack has to be open by now.
    const QByteArray bytes = loadExchangeFile(exchangeFile, largestExchangeFile(pack.index()));
    const QString fileName = QDir::toNativeSeparators(exchangeFile);
    ExchangeDocument document;
    // Only a file that cannot be parsed is reported here, with ExitFound. The FileOpenError of
    // loadExchangeFile is raised outside this block and goes on to the caller.
    try {
        document = LoadExchange(format, bytes, fileName);
    } catch (const ExchangeReadError &error) {
        PrintMessage(error.message());
        PrintMessage(u"korvex-pack import: the file is damaged; nothing is written"_s);
        return ExitFound;
    }
    // --force lifts this gate and the one for a SAVED_LANGUAGES file that exists. It has no effect
    // on refused rows or on --strict.
    if (const std::optional<QString> reason = madeForAnother(document, file); reason && !force) {
        PrintMessage(u"%1: %2; nothing is written (--force imports it all the same)"_s.arg(fileName, *reason));
        return ExitFound;
    }

    const LanguageImport result = ImportLanguage(*table, pack.itemCount(), document, line.isSet(u"cut"_s));
    // One refused row is enough to stop the import, but all of them are printed, so that a
    // translator can mend the file in one go.
    if (!result.refused.empty()) {
        for (const ImportMessage &message : result.refused)
            PrintMessage(rowMessage(fileName, message));
        PrintMessage(u"korvex-pack import: %1 refused; nothing is written"_s.arg(
            Counted(qint64(result.refused.size()), u"row", u"rows")));
        return ExitFound;
    }
    // Comes after the refusals, so notes and findings are told only for an import whose rows were
    // all accepted. Notes are printed even when the check found nothing.
    printNotesAndFindings(fileName, result);
    if (!result.found.empty()) {
        const qint64 errors = result.count(Severity::Error);
        const QString summary =
            u"korvex-pack import: the check finds %1 in the rows the file changes"_s.arg(findingsCounted(result));
        // Only errors count for --strict; a file with warnings alone is still written.
        if (errors > 0 && line.isSet(u"strict"_s)) {
            PrintMessage(summary + u"; nothing is written (--strict)"_s);
            return ExitFound;
        }
        // Without --strict, errors are told but do not stop the write, and the exit status stays
        // ExitDone.
        PrintMessage(errors > 0 ? summary + u"; written all the same (--strict refuses such a file)"_s : summary);
    }

    // The first step that changes anything on disk; each return above leaves the target as it was.
    target.write(EncodeLanguageFile(*table, pack.itemCount()));
    PrintResult(QDir::toNativeSeparators(target.path()) + u": "_s + Counted(result.changed, u"text", u"texts")
                + u" changed"_s);
    return ExitDone;
}
