#include "TableSearch.h"

#include <QStringMatcher>

std::vector<int> FindRowsContaining(const StringTable &table, QStringView query)
{
    std::vector<int> rows;
    if (query.isEmpty())
        return rows;
    // One matcher for all rows: its skip table is built once per search.
    const QStringMatcher matcher(query.data(), query.size(), Qt::CaseSensitive);
    const int rowCount = table.rowCount();
    for (int row = 1; row < rowCount; ++row) {
        const QString &text = table.cell(StringTable::TextColumn, row);
        if (text.size() >= query.size() && matcher.indexIn(QStringView(text)) >= 0)
            rows.push_back(row);
    }
    return rows;
}
