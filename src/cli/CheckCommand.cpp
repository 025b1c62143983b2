#include "CheckEngine.h"
#include "CommandLine.h"
#include "Commands.h"
#include "Console.h"
#include "Pack.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

QJsonObject countsObject(const CheckReport &report)
{
    const LanguageCounts &counts = report.counts;
    return QJsonObject{
        {u"strings"_s, counts.strings},
        {u"filled"_s, counts.filled},
        {u"empty"_s, counts.empty},
        {u"sameAsReference"_s, counts.sameAsReference},
        {u"unitsUsed"_s, counts.unitsUsed},
        {u"unitsFree"_s, counts.unitsFree},
        {u"errors"_s, report.count(Severity::Error)},
        {u"warnings"_s, report.count(Severity::Warning)},
        {u"infos"_s, report.count(Severity::Info)},
    };
}

void printJson(const QString &language, const QString &reference, const CheckReport &report)
{
    QJsonArray findings;
    for (const Finding &finding : report.findings) {
        findings.append(QJsonObject{
            {u"item"_s, finding.item},
            {u"severity"_s, SeverityName(SeverityOf(finding.kind))},
            {u"kind"_s, FindingKindName(finding.kind)},
            {u"message"_s, finding.message},
        });
    }
    const QJsonObject document{
        {u"language"_s, language},
        {u"reference"_s, reference.isEmpty() ? QJsonValue() : QJsonValue(reference)},
        {u"counts"_s, countsObject(report)},
        {u"findings"_s, findings},
    };
    const QByteArray bytes = QJsonDocument(document).toJson(QJsonDocument::Indented);
    WriteResult(bytes);
}

void printText(const QString &language, const CheckReport &report)
{
    for (const Finding &finding : report.findings)
        PrintResult(u"%1:%2: %3: %4"_s.arg(language)
                        .arg(finding.item)
                        .arg(SeverityName(SeverityOf(finding.kind)), finding.message));
}

} // namespace

int RunCheck(const QStringList &arguments)
{
    CommandLine line(u"korvex-pack check PACK LANG [--reference LANG] [--format text|json]"_s,
                     u"Checks every text of a language: errors are a text over its slot (in UTF-16 code\n"_s
                     u"units), a lone surrogate and printf placeholders that differ from the reference;\n"_s
                     u"warnings are line breaks, leading or trailing spaces that differ from the\n"_s
                     u"reference and an empty text where the reference has one; infos are a text the\n"_s
                     u"same as the reference and a slot filled to its last unit. The text form prints\n"_s
                     u"one finding a line, \"LANG:ITEM: severity: message\".\n"_s
                     u"Exit status 1 when errors or warnings are found, 0 when infos alone or nothing."_s);
    line.addPositional(u"PACK"_s, u"The pack directory."_s);
    line.addPositional(u"LANG"_s, u"The language to check: \"ru\" or \"ru.gz\"."_s);
    line.addOption({u"reference"_s, u"Compares with this language of the pack, usually \"en\"."_s, u"LANG"_s});
    line.addOption({u"format"_s, u"\"text\" (the default) or \"json\"."_s, u"text|json"_s, u"text"_s});
    if (!line.parse(arguments))
        return ExitDone;
    const QString format = line.value(u"format"_s);
    if (format != u"text" && format != u"json")
        throw UsageError{u"unknown format \"%1\"; give text or json"_s.arg(format)};

    const Pack pack = Pack::open(line.positional()[0]);
    const QString file = pack.languageFile(line.positional()[1]);
    const auto table = pack.readLanguage(file);
    QString referenceName;
    std::unique_ptr<MemoryStringTable> reference;
    if (line.isSet(u"reference"_s)) {
        const QString referenceFile = pack.languageFile(line.value(u"reference"_s));
        referenceName = LanguageName(referenceFile);
        reference = pack.readLanguage(referenceFile);
    }

    const CheckReport report = CheckLanguage(*table, pack.itemCount(), reference.get());
    const QString language = LanguageName(file);
    if (format == u"json")
        printJson(language, referenceName, report);
    else
        printText(language, report);
    const qint64 errors = report.count(Severity::Error);
    const qint64 warnings = report.count(Severity::Warning);
    const LanguageCounts &counts = report.counts;
    PrintMessage(u"%1: %2 strings, %3 filled, %4 empty, %5 same as the reference, %6 units used, %7 free; "_s
                 u"%8 errors, %9 warnings, %10 infos"_s.arg(language)
                     .arg(counts.strings)
                     .arg(counts.filled)
                     .arg(counts.empty)
                     .arg(counts.sameAsReference)
                     .arg(counts.unitsUsed)
                     .arg(counts.unitsFree)
                     .arg(errors)
                     .arg(warnings)
                     .arg(report.count(Severity::Info)));
    return errors + warnings > 0 ? ExitFound : ExitDone;
}
