#include "AnsiText.h"

#include <QStringDecoder>

QString fromAnsi(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringConverter::System);
    return decoder(bytes);
}
