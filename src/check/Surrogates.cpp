/*
 * Finds the first UTF-16 surrogate without a partner and words a message about it.
 */
#include "Surrogates.h"

#include <QChar>

using namespace Qt::StringLiterals;

qsizetype FirstLoneSurrogate(QStringView text)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text[i].unicode();
        if (!QChar::isSurrogate(u))
            continue;
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
            ++i;
            continue;
        }
        return i + 1;
    }
    return 0;
}

QString LoneSurrogateMessage(QStringView text, qsizetype position)
{
    // Positions count from 1, so the 0 that stands for no lone surrogate must not be passed: it
    // would index before the text.
    return u"lone surrogate U+%1 at code unit %2"_s.arg(QString::number(text[position - 1].unicode(), 16).toUpper())
        .arg(position);
}
