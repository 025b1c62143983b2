/*
 * Puts together the message of a damaged-file error and makes control characters in its reason
 * visible.
 */
#include "ExchangeReadError.h"

#include <QChar>

using namespace Qt::StringLiterals;

ExchangeReadError::ExchangeReadError(const QString &fileName, qint64 line, const QString &reason)
    : RuntimeError(u"%1:%2: %3"_s.arg(fileName, QString::number(line), VisibleInMessage(reason)))
{
}

QString VisibleInMessage(QStringView text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        // Padding keeps two digits for small codes: a line feed becomes \x0A, an escape \x1B.
        if (c.category() == QChar::Other_Control)
            shown += u"\\x"_s + QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
        else
            shown += c;
    }
    return shown;
}
