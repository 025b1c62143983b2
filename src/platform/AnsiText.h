#pragma once

#include <QByteArray>
#include <QString>

// 8-bit text (paths, interface texts, settings) is in the system's 8-bit encoding.
QString fromAnsi(const QByteArray &bytes);
QByteArray toAnsi(const QString &text);
