#include "CommandLine.h"
#include "Commands.h"
#include "Console.h"
#include "ExchangeOptions.h"
#include "FileBytes.h"
#include "LanguageExport.h"
#include "Pack.h"
#include "RuntimeErrors.h"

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
    CommandLine line(u"korvex-pack export PACK LANG [--reference LANG] --output FILE [--format xliff|po|csv]"_s,
                     u"Writes every string of a language, with its item number and its slot's limit, to an\n"_s
                     u"XLIFF 1.2, PO or CSV file for translation tools. The reference's texts are the\n"_s
                     u"source; without a reference the texts themselves are."_s);
    line.addPositional(u"PACK"_s, u"The pack directory."_s);
    line.addPositional(u"LANG"_s, u"The language to export: \"ru\" or \"ru.gz\"."_s);
    line.addOption({u"reference"_s, u"The source language, usually \"en\"."_s, u"LANG"_s});
    line.addOption({u"output"_s, u"The file to write."_s, u"FILE"_s});
    line.addOption(ExchangeFormatOption());
    if (!line.parse(arguments))
        return ExitDone;
    if (!line.isSet(u"output"_s))
        throw UsageError{u"no --output file given"_s};
    const QString output = line.value(u"output"_s);
    const ExchangeFormat format = ChosenExchangeFormat(line, output);

    const Pack pack = Pack::open(line.positional()[0]);
    const QString outputFile = fileLinkedTo(output);
    if (pack.holds(output) || pack.holds(outputFile))
        throw UsageError{
            u"\"%1\" is a file of the pack itself; give another --output"_s.arg(QDir::toNativeSeparators(output))};
    const QString file = pack.languageFile(line.positional()[1]);
    const auto table = pack.readLanguage(file);
    ExportNames names{LanguageName(file), {}, file};
    std::unique_ptr<MemoryStringTable> reference;
    if (line.isSet(u"reference"_s)) {
        const QString referenceFile = pack.languageFile(line.value(u"reference"_s));
        names.reference = LanguageName(referenceFile);
        reference = pack.readLanguage(referenceFile);
    }

    const LanguageExport result = ExportLanguage(*table, pack.itemCount(), reference.get(), names);
    SaveWholeFile(outputFile, SaveExchange(format, result.document));
    for (const qint32 item : result.leftOut)
        PrintMessage(u"%1: item %2: the text holds a lone surrogate or a control character, which UTF-8 "_s
                     u"cannot carry; it goes out untranslated, so that an import keeps it"_s
                         .arg(QDir::toNativeSeparators(output))
                         .arg(item));
    return ExitDone;
}
