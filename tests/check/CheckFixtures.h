#pragma once

// Small string tables for the check and exchange tests, built cell by cell.

#include "StringTable.h"

#include <QString>
#include <QtGlobal>

#include <utility>
#include <vector>

namespace checkfixtures {

struct Row
{
    QString slot; // column 1 as the table holds it
    QString text;
};

inline MemoryStringTable tableOf(const std::vector<Row> &rows)
{
    MemoryStringTable table(int(rows.size()) + 1);
    for (int k = 1; k <= int(rows.size()); ++k) {
        table.setCell(StringTable::ItemNumberColumn, k, QString::number(k));
        table.setCell(StringTable::SlotLengthColumn, k, rows[k - 1].slot);
        table.setCell(StringTable::TextColumn, k, rows[k - 1].text);
    }
    return table;
}

// One text per row, each in a slot of `slot` units.
inline MemoryStringTable textsIn(qint32 slot, const std::vector<QString> &texts)
{
    std::vector<Row> rows;
    for (const QString &text : texts)
        rows.push_back({QString::number(slot), text});
    return tableOf(rows);
}

inline QString nonBmp(char32_t character)
{
    return QString::fromUcs4(&character, 1);
}

} // namespace checkfixtures
