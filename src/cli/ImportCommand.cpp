#include "CommandLine.h"
#include "Commands.h"
#include "Console.h"
#include "ExchangeOptions.h"
#include "ExchangeReadError.h"
#include "FileBytes.h"
#include "LanguageFile.h"
#include "LanguageImport.h"
#include "Pack.h"
#include "RuntimeErrors.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

QString rowMessage(const QString &fileName, const ImportMessage &message)
{
    const QString place = u"%1:%2: "_s.arg(fileName).arg(message.line);
    return message.item.isEmpty() ? place + message.text : place + u"item "_s + message.item + u": "_s + message.text;
}

} // namespace

int RunImport(const QStringList &arguments)
{
    CommandLine line(u"korvex-pack import PACK LANG FILE [--output PATH] [--format xliff|po|csv] [--cut]"_s,
                     u"Reads translations from an XLIFF, PO or CSV file by item number and writes a new\n"_s
                     u"language file: the language's own texts, with those of the file in their place.\n"_s
                     u"Every row is checked first (its item, its slot in UTF-16 code units, lone\n"_s
                     u"surrogates); with any refused row nothing is written. An empty translation keeps\n"_s
                     u"the language's text, as do the rows that the file does not mention. The file goes\n"_s
                     u"by default to the pack's SAVED_LANGUAGES directory under the language's name,\n"_s
                     u"and never over a file of the pack itself."_s);
    line.addPositional(u"PACK"_s, u"The pack directory."_s);
    line.addPositional(u"LANG"_s, u"The language to import into: \"ru\" or \"ru.gz\"."_s);
    line.addPositional(u"FILE"_s, u"The XLIFF, PO or CSV file to read."_s);
    line.addOption({u"output"_s, u"The language file to write."_s, u"PATH"_s});
    line.addOption(ExchangeFormatOption());
    line.addOption({u"cut"_s, u"Cuts a text over its slot at a character boundary instead of refusing it."_s});
    if (!line.parse(arguments))
        return ExitDone;
    const QString exchangeFile = line.positional()[2];
    const ExchangeFormat format = ChosenExchangeFormat(line, exchangeFile);

    const Pack pack = Pack::open(line.positional()[0]);
    const QString file = pack.languageFile(line.positional()[1]);
    const bool defaultTarget = !line.isSet(u"output"_s);
    const QString target = defaultTarget ? pack.path(QString::fromUtf16(SavedLanguagesDirectory)) + u'/' + file
                                         : line.value(u"output"_s);
    if (pack.holds(target))
        throw UsageError{u"\"%1\" is a file of the pack itself; give another --output"_s.arg(
            QDir::toNativeSeparators(target))};

    const auto table = pack.readLanguage(file);
    const QByteArray bytes = LoadWholeFile(exchangeFile);
    const QString fileName = QDir::toNativeSeparators(exchangeFile);
    ExchangeDocument document;
    try {
        document = LoadExchange(format, bytes, fileName);
    } catch (const ExchangeReadError &error) {
        PrintMessage(error.message());
        PrintMessage(u"korvex-pack import: the file is damaged; nothing is written"_s);
        return ExitFound;
    }

    const LanguageImport result = ImportLanguage(*table, pack.itemCount(), document, line.isSet(u"cut"_s));
    for (const ImportMessage &message : result.refused)
        PrintMessage(rowMessage(fileName, message));
    for (const ImportMessage &note : result.notes)
        PrintMessage(rowMessage(fileName, note));
    if (!result.refused.empty()) {
        PrintMessage(u"korvex-pack import: %1 rows refused; nothing is written"_s.arg(result.refused.size()));
        return ExitFound;
    }

    const QByteArray encoded = EncodeLanguageFile(*table, pack.itemCount());
    if (defaultTarget && !QDir().mkpath(QFileInfo(target).absolutePath()))
        throw FileCreateError(target, u"its directory cannot be made"_s);
    WriteEncodedLanguageFile(target, encoded);
    PrintResult(u"%1: %2 texts changed"_s.arg(QDir::toNativeSeparators(target)).arg(result.changed));
    return ExitDone;
}
