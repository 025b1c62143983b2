/*
 * Tells which exchange format a command works with, from --format or else from the file's
 * extension. Import and export share one search; only export lets it accept TMX, which comes back
 * as an empty optional.
 */
#include "ExchangeOptions.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

bool namesTmx(QStringView name)
{
    return name.compare(u"tmx", Qt::CaseInsensitive) == 0;
}

// The format of --format or the extension; `formats` lists those there are, for the message.
std::optional<ExchangeFormat> chosenFormat(const CommandLine &line, const QString &path, bool tmxToo,
                                           const QString &formats)
{
    // A given --format decides alone: "--format po" with a file out.tmx means PO, and an unknown
    // name is refused even if the extension would have told the format.
    if (line.isSet(u"format"_s)) {
        const QString name = line.value(u"format"_s);
        if (const auto format = ExchangeFormatNamed(name))
            return *format;
        if (tmxToo && namesTmx(name))
            return std::nullopt;
        throw UsageError{u"unknown format \"%1\"; give %2"_s.arg(name, formats)};
    }
    if (const auto format = ExchangeFormatOfFile(path))
        return *format;
    // The suffix is what follows the last dot, in either case of letters: "ru.po.TMX" is a TMX.
    if (tmxToo && namesTmx(QFileInfo(path).suffix()))
        return std::nullopt;
    throw UsageError{
        u"the extension of \"%1\" names no format; give --format %2"_s.arg(QDir::toNativeSeparators(path), formats)};
}

} // namespace

QCommandLineOption ExchangeFormatOption()
{
    return {u"format"_s, u"xliff, po or csv; by default the file's extension (.xlf or .xliff, .po, .csv) tells."_s,
            u"xliff|po|csv"_s};
}

ExchangeFormat ChosenExchangeFormat(const CommandLine &line, const QString &path)
{
    // With tmxToo false the search either returns a format or throws, so there is a value to take.
    return *chosenFormat(line, path, false, u"xliff, po or csv"_s);
}

QCommandLineOption ExportFormatOption()
{
    return {u"format"_s,
            u"xliff, po, csv or tmx; by default the file's extension (.xlf or .xliff, .po, .csv, "_s
            u".tmx) tells."_s,
            u"xliff|po|csv|tmx"_s};
}

std::optional<ExchangeFormat> ChosenExportFormat(const CommandLine &line, const QString &path)
{
    return chosenFormat(line, path, true, u"xliff, po, csv or tmx"_s);
}
