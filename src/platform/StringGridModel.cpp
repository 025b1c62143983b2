#include "StringGridModel.h"

// A new grid has no rows until it is given some.
StringGridModel::StringGridModel(QObject *parent) : QAbstractTableModel(parent), m_cells(0) {}

const QString &StringGridModel::cell(int column, int row) const
{
    return m_cells.cell(column, row);
}

void StringGridModel::setCell(int column, int row, const QString &text)
{
    m_cells.setCell(column, row, text);
    const QModelIndex changed = index(row, column);
    emit dataChanged(changed, changed, {Qt::DisplayRole, Qt::EditRole});
}

void StringGridModel::replaceAll(int rowCount, std::array<Column, ColumnCount> columns)
{
    beginResetModel();
    m_cells.replaceAll(rowCount, std::move(columns));
    endResetModel();
}

void StringGridModel::replaceCells(int column, int firstRow, Column cells)
{
    if (cells.empty())
        return;
    const int lastRow = firstRow + static_cast<int>(cells.size()) - 1;
    m_cells.replaceCells(column, firstRow, std::move(cells));
    emit dataChanged(index(firstRow, column), index(lastRow, column), {Qt::DisplayRole, Qt::EditRole});
}

int StringGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_cells.rowCount();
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
