#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// The strict integer conversion used wherever the editor turns text into a number:
// optional leading blanks, an optional sign, then decimal digits or a hexadecimal
// number written "$FF" or "0xFF"; nothing may follow, and the value must fit in
// 32 signed bits.
std::optional<qint32> tryStrToInt(const QString &text);

// As tryStrToInt, but a refused text raises "'<text>' is not a valid integer value".
qint32 StrToInt(const QString &text);
