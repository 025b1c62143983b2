/*
 * Turns a format name or a file extension into an ExchangeFormat, then hands saving and loading to
 * the functions of that format. An unknown name gives nullopt, which a caller must rule out before
 * it can save or load.
 */
#include "ExchangeFormat.h"

#include "CsvFormat.h"
#include "PoFormat.h"
#include "XliffFormat.h"

#include <QFileInfo>

std::optional<ExchangeFormat> ExchangeFormatNamed(QStringView name)
{
    if (name.compare(u"xliff", Qt::CaseInsensitive) == 0 || name.compare(u"xlf", Qt::CaseInsensitive) == 0)
        return ExchangeFormat::Xliff;
    if (name.compare(u"po", Qt::CaseInsensitive) == 0)
        return ExchangeFormat::Po;
    if (name.compare(u"csv", Qt::CaseInsensitive) == 0)
        return ExchangeFormat::Csv;
    return std::nullopt;
}

std::optional<ExchangeFormat> ExchangeFormatOfFile(const QString &path)
{
    // suffix() is what follows the last dot, so "ru.po.csv" counts as CSV; a path with no
    // extension gives an empty name, which matches no format.
    return ExchangeFormatNamed(QFileInfo(path).suffix());
}

QByteArray SaveExchange(ExchangeFormat format, const ExchangeDocument &document)
{
    switch (format) {
    case ExchangeFormat::Xliff:
        return SaveXliff(document);
    case ExchangeFormat::Po:
        return SavePo(document);
    case ExchangeFormat::Csv:
        break;
    }
    return SaveCsv(document);
}

ExchangeDocument LoadExchange(ExchangeFormat format, const QByteArray &bytes, const QString &fileName)
{
    switch (format) {
    case ExchangeFormat::Xliff:
        return LoadXliff(bytes, fileName);
    case ExchangeFormat::Po:
        return LoadPo(bytes, fileName);
    case ExchangeFormat::Csv:
        break;
    }
    return LoadCsv(bytes, fileName);
}
