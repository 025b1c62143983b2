#include "StringGridModel.h"

#include "RuntimeErrors.h"

StringGridModel::StringGridModel(QObject *parent) : QAbstractTableModel(parent) {}

bool StringGridModel::contains(int column, int row) const
{
    return column >= 0 && column < ColumnCount && row >= 0 && row < m_rowCount;
}

const QString &StringGridModel::cell(int column, int row) const
{
    static const QString outside;
    return contains(column, row) ? m_columns[column][row] : outside;
}

void StringGridModel::setCell(int column, int row, const QString &text)
{
    if (!contains(column, row))
        throw GridError::indexOutOfRange();
    m_columns[column][row] = text;
    const QModelIndex changed = index(row, column);
    emit dataChanged(changed, changed, {Qt::DisplayRole, Qt::EditRole});
}

void StringGridModel::replaceAll(int rowCount, std::array<Column, ColumnCount> columns)
{
    for (Column &column : columns)
        column.resize(rowCount);
    beginResetModel();
    m_columns = std::move(columns);
    m_rowCount = rowCount;
    endResetModel();
}

void StringGridModel::replaceCells(int column, int firstRow, Column cells)
{
    if (column < 0 || column >= ColumnCount || firstRow < 0
        || static_cast<qsizetype>(cells.size()) > m_rowCount - firstRow)
        throw GridError::indexOutOfRange();
    if (cells.empty())
        return;
    const int lastRow = firstRow + static_cast<int>(cells.size()) - 1;
    std::move(cells.begin(), cells.end(), m_columns[column].begin() + firstRow);
    emit dataChanged(index(firstRow, column), index(lastRow, column), {Qt::DisplayRole, Qt::EditRole});
}

int StringGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int StringGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant StringGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return cell(index.column(), index.row());
}
