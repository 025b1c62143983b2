#include "ExchangeText.h"

#include "ExchangeReadError.h"

#include <QChar>
#include <QStringDecoder>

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

QString DecodeUtf8File(const QByteArray &bytes, const QString &fileName)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (!decoder.hasError())
        return text;
    // Decode line by line to find where the damage is.
    qint64 line = 1;
    for (qsizetype start = 0; start < bytes.size(); ++line) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        QStringDecoder lineDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        (void)QString(lineDecoder(QByteArrayView(bytes).sliced(start, end - start)));
        if (lineDecoder.hasError())
            break;
        start = end + 1;
    }
    throw ExchangeReadError(fileName, line, u"the file is not valid UTF-8"_s);
}
