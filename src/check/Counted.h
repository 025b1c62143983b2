#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

// A count with its noun in the number it agrees with: "1 row", "3 rows", "0 rows".
QString Counted(qint64 count, QStringView one, QStringView many);
