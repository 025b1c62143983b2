#include "StringTable.h"

#include "RuntimeErrors.h"

MemoryStringTable::MemoryStringTable(int rowCount)
{
    replaceAll(rowCount, {});
}

const QString &MemoryStringTable::cell(int column, int row) const
{
    static const QString outside;
    if (column < 0 || column >= ColumnCount || row < 0 || row >= m_rowCount)
        return outside;
    return m_columns[column][row];
}

void MemoryStringTable::setCell(int column, int row, const QString &text)
{
    if (column < 0 || column >= ColumnCount || row < 0 || row >= m_rowCount)
        throw GridError::indexOutOfRange();
    m_columns[column][row] = text;
}

void MemoryStringTable::replaceAll(int rowCount, std::array<Column, ColumnCount> columns)
{
    for (Column &column : columns)
        column.resize(rowCount);
    m_columns = std::move(columns);
    m_rowCount = rowCount;
}

void MemoryStringTable::replaceCells(int column, int firstRow, Column cells)
{
    if (column < 0 || column >= ColumnCount || firstRow < 0
        || static_cast<qsizetype>(cells.size()) > m_rowCount - firstRow)
        throw GridError::indexOutOfRange();
    std::move(cells.begin(), cells.end(), m_columns[column].begin() + firstRow);
}
