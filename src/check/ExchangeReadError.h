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

    qint64 line() const { return m_line; }
    const QString &reason() const { return m_reason; }

private:
    qint64 m_line;
    QString m_reason;
};
