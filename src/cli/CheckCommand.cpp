/*
 * Checks one language of a pack, against a reference if one is given, and prints the findings as
 * text lines or as one JSON document. RunCheck settles the options first, then finds and reads the
 * language files, has CheckLanguage make the report and drops from it the findings below the asked
 * severity. Both printing forms walk that shortened list. Findings go to standard output and the
 * closing summary to standard error, so the output can be piped or parsed without the summary in
 * it. The exit status is taken from the same report.
 */
#include "CheckEngine.h"
#include "CommandLine.h"
#include "Commands.h"
#include "Console.h"
#include "Counted.h"
#include "Pack.h"

#include <QDir>
#include <QFileInfo>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The severities from the gravest down to the least that --severity asks for.
std::vector<Severity> shownSeverities(const QString &name)
{
    // Each severity is added before its name is compared, so the level asked for is itself in the
    // list: "warning" gives Error and Warning, "info" all three. A name that matches none runs
    // through the whole loop and ends in the UsageError. The order of the list is also the order
    // of the counts in the summary.
    std::vector<Severity> shown;
    for (const Severity severity : {Severity::Error, Severity::Warning, Severity::Info}) {
        shown.push_back(severity);
        if (SeverityName(severity) == name)
            return shown;
    }
    throw UsageError{u"unknown severity \"%1\"; give error, warning or info"_s.arg(name)};
}

QJsonObject countsObject(const CheckReport &report, const std::vector<Severity> &shown)
{
    const LanguageCounts &counts = report.counts;
    QJsonObject object{
        {u"strings"_s, counts.strings},     {u"filled"_s, counts.filled},
        {u"empty"_s, counts.empty},         {u"sameAsReference"_s, counts.sameAsReference},
        {u"unitsUsed"_s, counts.unitsUsed}, {u"unitsFree"_s, counts.unitsFree},
    };
    // Only the shown severities get a key, the name with an "s" added. With --severity error there
    // is no key for the warnings at all, rather than a zero that would read as if none had been
    // found.
    for (const Severity severity : shown)
        object.insert(SeverityName(severity) + u's', report.count(severity));
    return object;
}

void printJson(const QString &language, const QString &reference, const CheckReport &report,
               const std::vector<Severity> &shown)
{
    QJsonArray findings;
    // The severity is not stored in the finding but derived from its kind, here as in the text
    // form and in the filter of RunCheck, so the three agree.
    for (const Finding &finding : report.findings) {
        findings.append(QJsonObject{
            {u"item"_s, finding.item},
            {u"severity"_s, SeverityName(SeverityOf(finding.kind))},
            {u"kind"_s, FindingKindName(finding.kind)},
            {u"message"_s, finding.message},
        });
    }
    // Without a reference the key stays and its value is JSON null, so that a reader of the
    // document finds the same four keys in either case.
    const QJsonObject document{
        {u"language"_s, language},
        {u"reference"_s, reference.isEmpty() ? QJsonValue() : QJsonValue(reference)},
        {u"counts"_s, countsObject(report, shown)},
        {u"findings"_s, findings},
    };
    // The indented form already ends with a line break, and WriteResult adds none; PrintResult
    // would put an empty line after the document.
    const QByteArray bytes = QJsonDocument(document).toJson(QJsonDocument::Indented);
    WriteResult(bytes);
}

void printText(const QString &language, const CheckReport &report)
{
    // The item goes in first; severity and message then go in together with one call of arg. A
    // message that itself holds "%1" or "%3" thus stays as it is, since text filled in by that
    // call is not searched again. The language is joined on outside the pattern for the same
    // reason.
    for (const Finding &finding : report.findings)
        PrintResult(language
                    + u":%1: %2: %3"_s.arg(finding.item).arg(SeverityName(SeverityOf(finding.kind)), finding.message));
}

} // namespace

int RunCheck(const QStringList &arguments)
{
    CommandLine line(u"korvex-pack check PACK LANG [--reference LANG] [--format text|json] "_s
                     u"[--severity error|warning|info]"_s,
                     u"Checks every text of a language: errors are a text over its slot (in UTF-16 code\n"_s
                     u"units), a lone surrogate and printf placeholders that differ from the reference;\n"_s
                     u"warnings are line breaks, leading or trailing spaces that differ from the\n"_s
                     u"reference and an empty text where the reference has one; infos are a text the\n"_s
                     u"same as the reference, a slot filled to its last unit and, once at the first of\n"_s
                     u"them, rows of the same reference text translated differently. The text form prints\n"_s
                     u"one finding a line, \"LANG:ITEM: severity: message\"; --severity leaves out\n"_s
                     u"the findings below the level it names.\n"_s
                     u"Exit status 1 when errors or warnings are found (of those shown), 0 when infos\n"_s
                     u"alone or nothing."_s);
    line.addPositional(u"PACK"_s, u"The pack directory."_s);
    line.addPositional(u"LANG"_s,
                       u"The language to check: \"ru\" or \"ru.gz\", or the path of a language file of\n"_s
                       u"the pack's layout, such as \"SAVED_LANGUAGES/ru.gz\" (from the working directory\n"_s
                       u"or from the pack)."_s);
    line.addOption({u"reference"_s, u"Compares with this language, usually \"en\"; a path as for LANG."_s, u"LANG"_s});
    line.addOption({u"format"_s, u"\"text\" (the default) or \"json\"."_s, u"text|json"_s, u"text"_s});
    line.addOption({u"severity"_s,
                    u"Shows and counts only the findings of this level and graver: \"error\",\n"_s
                    u"\"warning\" or \"info\" (the default, every finding)."_s,
                    u"error|warning|info"_s, u"info"_s});
    // False means that the help was asked for and is already printed, which counts as success.
    // After true there are exactly two positional arguments, so the indexes 0 and 1 below are
    // valid.
    if (!line.parse(arguments))
        return ExitDone;
    const QString format = line.value(u"format"_s);
    // The parser takes any text as an option's value, so the choice is checked here, before the
    // pack is opened: a mistyped format fails at once and not after the whole check.
    if (format != u"text" && format != u"json")
        throw UsageError{u"unknown format \"%1\"; give text or json"_s.arg(format)};
    const std::vector<Severity> shown = shownSeverities(line.value(u"severity"_s));

    const Pack pack = Pack::open(line.positional()[0]);
    const NamedLanguageFile language = pack.languageOrFile(line.positional()[1]);
    std::optional<NamedLanguageFile> referenceFile;
    if (line.isSet(u"reference"_s)) {
        referenceFile = pack.languageOrFile(line.value(u"reference"_s));
        // Canonical paths are compared, not the names as given, because one file can be named as
        // "ru", as a path or through a symbolic link. Compared with itself, a language would have
        // each text the same as its reference.
        if (QFileInfo(referenceFile->path).canonicalFilePath() == QFileInfo(language.path).canonicalFilePath())
            throw UsageError{u"LANG and --reference are the same file, \"%1\"; compare with another language"_s.arg(
                QDir::toNativeSeparators(language.path))};
    }
    const auto table = pack.readLanguageAt(language.path);
    // Stays null when no --reference is given; CheckLanguage then gets a null pointer and checks
    // the language by itself.
    std::unique_ptr<MemoryStringTable> reference;
    if (referenceFile)
        reference = pack.readLanguageAt(referenceFile->path);

    CheckReport report = CheckLanguage(*table, pack.itemCount(), reference.get());
    // This has to come before the printing, as neither printJson nor printText looks at the
    // severities of the findings it walks. The list keeps its order.
    std::erase_if(report.findings, [&](const Finding &finding) {
        return std::find(shown.begin(), shown.end(), SeverityOf(finding.kind)) == shown.end();
    });
    const QString referenceName = referenceFile ? referenceFile->name : QString();
    if (format == u"json")
        printJson(language.name, referenceName, report, shown);
    else
        printText(language.name, report);
    const LanguageCounts &counts = report.counts;
    QStringList found;
    // Goes through the shown severities only, so with --severity error the summary says nothing of
    // warnings or infos.
    for (const Severity severity : shown)
        found.append(Counted(report.count(severity), SeverityName(severity), SeverityName(severity) + u's'));
    // The name goes in last: a path may hold a per cent sign.
    PrintMessage(language.name
                 + u": %1, %2 filled, %3 empty, %4 same as the reference, %5 used, %6 free; %7"_s
                       .arg(Counted(counts.strings, u"string", u"strings"))
                       .arg(counts.filled)
                       .arg(counts.empty)
                       .arg(counts.sameAsReference)
                       .arg(Counted(counts.unitsUsed, u"unit", u"units"))
                       .arg(counts.unitsFree)
                       .arg(found.join(u", "_s)));
    // Infos alone leave the status at ExitDone, even when they were printed.
    return report.count(Severity::Error) + report.count(Severity::Warning) > 0 ? ExitFound : ExitDone;
}
