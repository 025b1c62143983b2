#include "ExchangeOptions.h"

#include <QDir>

using namespace Qt::StringLiterals;

QCommandLineOption ExchangeFormatOption()
{
    return {u"format"_s, u"xliff, po or csv; by default the file's extension (.xlf or .xliff, .po, .csv) tells."_s,
            u"xliff|po|csv"_s};
}

ExchangeFormat ChosenExchangeFormat(const CommandLine &line, const QString &path)
{
    if (line.isSet(u"format"_s)) {
        const QString name = line.value(u"format"_s);
        if (const auto format = ExchangeFormatNamed(name))
            return *format;
        throw UsageError{u"unknown format \"%1\"; give xliff, po or csv"_s.arg(name)};
    }
    if (const auto format = ExchangeFormatOfFile(path))
        return *format;
    throw UsageError{u"the extension of \"%1\" names no format; give --format xliff, po or csv"_s.arg(
        QDir::toNativeSeparators(path))};
}
