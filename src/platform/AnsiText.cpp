#include "AnsiText.h"

#include <QStringDecoder>
#include <QStringEncoder>

QString fromAnsi(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringConverter::System);
    return decoder(bytes);
}

QByteArray toAnsi(const QString &text)
{
    QStringEncoder encoder(QStringConverter::System);
    return encoder(text);
}
