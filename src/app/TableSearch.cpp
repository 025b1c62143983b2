#include "TableSearch.h"

#include <QStringMatcher>

namespace {

// Up to this length a query is found fastest by QStringView's own search, which scans
// for its first characters with vector instructions; longer ones skip ahead faster
// with a Boyer-Moore matcher, whose skip table is built once for all rows.
constexpr qsizetype ShortQueryLength = 4;

template<typename Contains>
std::vector<int> rowsWhere(const StringTable &table, qsizetype querySize, Contains contains)
{
    std::vector<int> rows;
    const int rowCount = table.rowCount();
    for (int row = 1; row < rowCount; ++row) {
        const QString &text = table.cell(StringTable::TextColumn, row);
        if (text.size() >= querySize && contains(QStringView(text)))
            rows.push_back(row);
    }
    return rows;
}

} // namespace

std::vector<int> FindRowsContaining(const StringTable &table, QStringView query)
{
    if (query.isEmpty())
        return {};
    if (query.size() <= ShortQueryLength)
        return rowsWhere(table, query.size(), [query](QStringView text) { return text.indexOf(query) >= 0; });
    const QStringMatcher matcher(query.data(), query.size(), Qt::CaseSensitive);
    return rowsWhere(table, query.size(), [&matcher](QStringView text) { return matcher.indexIn(text) >= 0; });
}
