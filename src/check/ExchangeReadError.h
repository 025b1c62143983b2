#pragma once

#include "RuntimeErrors.h"

#include <QString>
#include <QtGlobal>

// A damaged exchange file: the message is "<file>:<line>: <reason>", the line being
// where the reader stopped (for XLIFF, the line of the element it was reading).
class ExchangeReadError : public RuntimeError
{
public:
    ExchangeReadError(const QString &fileName, qint64 line, const QString &reason);
};
