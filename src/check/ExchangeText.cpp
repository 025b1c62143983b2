#include "ExchangeText.h"

#include "ExchangeReadError.h"

#include <QChar>
#include <QStringConverter>
#include <QStringDecoder>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The position of the first code unit at or after `from` that UTF-8 and XML cannot
// carry, or -1.
qsizetype nextUncarriable(QStringView text, qsizetype from)
{
    const qsizetype n = text.size();
    for (qsizetype i = from; i < n; ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r')
            return i;
        if (u == 0xFFFE || u == 0xFFFF)
            return i;
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode()))
            ++i;
        else if (QChar::isSurrogate(u))
            return i;
    }
    return -1;
}

} // namespace

bool ExchangeCanCarry(QStringView text)
{
    return nextUncarriable(text, 0) < 0;
}

QString ExchangeCarriable(const QString &text)
{
    QString copy = ExchangeLineBreaks(text);
    for (qsizetype i = nextUncarriable(copy, 0); i >= 0; i = nextUncarriable(copy, i + 1))
        copy[i] = QChar::ReplacementCharacter;
    return copy;
}

QString ExchangeLineBreaks(const QString &text)
{
    if (!text.contains(u'\r'))
        return text;
    QString copy = text;
    return copy.replace(u'\r', u'\n');
}

namespace {

// The line, from 1, of the first byte sequence that is no UTF-8; 0 when there is none.
// A sequence cannot span a line break, since no byte of one is LF.
qint64 lineOfInvalidUtf8(QByteArrayView bytes)
{
    qint64 line = 1;
    for (qsizetype start = 0; start < bytes.size(); ++line) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        QStringDecoder lineDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        (void)QString(lineDecoder(bytes.sliced(start, end - start)));
        if (lineDecoder.hasError())
            return line;
        start = end + 1;
    }
    return 0;
}

// A text in UTF-16 or UTF-32 has zero bytes wherever it has ASCII: in every second byte
// of UTF-16, in three of four of UTF-32. Its order mark names it alone.
QString wideEncodingOf(QByteArrayView bytes)
{
    if (const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(bytes)) {
        if (*marked == QStringConverter::Utf16LE || *marked == QStringConverter::Utf16BE)
            return u"UTF-16"_s;
        if (*marked == QStringConverter::Utf32LE || *marked == QStringConverter::Utf32BE)
            return u"UTF-32"_s;
    }
    const QByteArrayView start = bytes.first(std::min<qsizetype>(bytes.size(), 256));
    const qsizetype zeros = start.count('\0');
    if (5 * zeros >= 3 * start.size())
        return u"UTF-32"_s;
    if (5 * zeros >= start.size())
        return u"UTF-16"_s;
    return QString();
}

// Bytes meant as UTF-8 text that the decoder refused or that hold a zero byte: what
// they seem to be instead, with the line of the fault.
[[noreturn]] void refuseAsNotUtf8(QByteArrayView bytes, const QString &fileName)
{
    if (const QString wide = wideEncodingOf(bytes); !wide.isEmpty())
        throw ExchangeReadError(fileName, 1, u"the file looks like %1; save it as UTF-8"_s.arg(wide));
    if (const qint64 line = lineOfInvalidUtf8(bytes))
        throw ExchangeReadError(fileName, line, u"the file is not valid UTF-8"_s);
    const qsizetype zero = std::max<qsizetype>(bytes.indexOf('\0'), 0);
    throw ExchangeReadError(fileName, bytes.first(zero).count('\n') + 1, u"a zero byte, which no text file holds"_s);
}

// Whether the bytes are UTF-8 text; the decoded text goes to `text` when one is given.
bool isUtf8Text(QByteArrayView bytes, QString *text)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = decoder(bytes);
    if (text)
        *text = std::move(decoded);
    return !decoder.hasError() && !bytes.contains('\0');
}

} // namespace

QString DecodeUtf8File(const QByteArray &bytes, const QString &fileName)
{
    QString text;
    if (!isUtf8Text(bytes, &text))
        refuseAsNotUtf8(bytes, fileName);
    return text;
}

void RefuseIfNotUtf8(QByteArrayView bytes, const QString &fileName)
{
    if (!isUtf8Text(bytes, nullptr))
        refuseAsNotUtf8(bytes, fileName);
}
