/*
 * Joins a number and its noun; only exactly 1 takes the singular.
 */
#include "Counted.h"

QString Counted(qint64 count, QStringView one, QStringView many)
{
    QString text = QString::number(count);
    text += u' ';
    text += count == 1 ? one : many;
    return text;
}
