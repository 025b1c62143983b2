#include "ExchangeReadError.h"

using namespace Qt::StringLiterals;

ExchangeReadError::ExchangeReadError(const QString &fileName, qint64 line, const QString &reason)
    : RuntimeError(u"%1:%2: %3"_s.arg(fileName).arg(line).arg(reason))
{
}
