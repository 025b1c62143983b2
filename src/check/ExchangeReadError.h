#pragma once

#include "RuntimeErrors.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>

// A damaged exchange file: the message is "<file>:<line>: <reason>", the line being
// where the fault starts (the quote or the element left open, a lone "&"), which may
// come long before the place where the reader could tell. What the reason quotes of
// the file is shown as VisibleInMessage shows it.
class ExchangeReadError : public RuntimeError
{
public:
    ExchangeReadError(const QString &fileName, qint64 line, const QString &reason);
};

// The text with every control character written as \xHH, for a message that quotes
// what a file holds: it shows what is there, and a terminal never takes it for a
// command of its own.
QString VisibleInMessage(QStringView text);
