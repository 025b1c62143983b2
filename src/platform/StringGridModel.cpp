/*
 * Puts a Qt table model in front of m_cells, so that views follow changes made through the
 * StringTable calls. Changes to the whole table run inside a model reset; changes to some of its
 * cells are written first and then pass through announceChange, which tells the views. Reads go
 * straight to m_cells.
 */
#include "StringGridModel.h"

#include <algorithm>

// A new grid has no rows until it is given some.
StringGridModel::StringGridModel(QObject *parent) : QAbstractTableModel(parent), m_cells(0)
{
}

const QString &StringGridModel::cell(int column, int row) const
{
    return m_cells.cell(column, row);
}

void StringGridModel::setCell(int column, int row, const QString &text)
{
    m_cells.setCell(column, row, text);
    announceChange(column, row, row);
}

void StringGridModel::replaceAll(int rowCount, std::array<Column, ColumnCount> columns)
{
    // A reset, not dataChanged: the number of rows may change, and views must then drop the
    // indexes they hold.
    beginResetModel();
    m_cells.replaceAll(rowCount, std::move(columns));
    endResetModel();
}

void StringGridModel::layOut(const std::array<QString, ColumnCount> &headers, const std::vector<qint32> &slotLengths)
{
    beginResetModel();
    m_cells.layOut(headers, slotLengths);
    endResetModel();
}

void StringGridModel::replaceCells(int column, int firstRow, Column cells)
{
    // Without cells the last row would come before the first, a range no view can use.
    if (cells.empty())
        return;
    // Taken before the cells are moved away: three cells from row 5 end at row 7.
    const int lastRow = firstRow + static_cast<int>(cells.size()) - 1;
    m_cells.replaceCells(column, firstRow, std::move(cells));
    announceChange(column, firstRow, lastRow);
}

void StringGridModel::exchangeTexts(const std::vector<RowSpan> &spans, Column &texts)
{
    m_cells.exchangeTexts(spans, texts);
    if (spans.empty())
        return;
    // The spans may come in any order, but none may reach past the end of the one that starts
    // last. One signal covers all rows between: spans of 2 rows at 8 and 1 row at 3 announce rows
    // 3 to 9.
    const auto [first, last] = std::minmax_element(
        spans.begin(), spans.end(), [](const RowSpan &a, const RowSpan &b) { return a.first < b.first; });
    announceChange(StringTable::TextColumn, first->first, last->first + last->count - 1);
}

void StringGridModel::announceChange(int column, int firstRow, int lastRow)
{
    emit dataChanged(index(firstRow, column), index(lastRow, column), {Qt::DisplayRole, Qt::EditRole});
    // Row 0 is shown a second time as the header, which does not listen to dataChanged.
    if (firstRow < FixedRowCount)
        emit headerDataChanged(Qt::Horizontal, column, column);
}

int StringGridModel::rowCount(const QModelIndex &parent) const
{
    // Only the root has rows: a valid parent is a cell, and cells have no children in a table.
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
    // A text of its own for every cell shown, so that scrolling through the item
    // numbers leaves nothing behind.
    return m_cells.cellText(index.column(), index.row());
}

QVariant StringGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return cell(section, 0);
}

Qt::ItemFlags StringGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (isFixed(index.column(), index.row()))
        return Qt::ItemNeverHasChildren;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemNeverHasChildren;
}
