#pragma once

#include "StringTable.h"

#include <QAbstractTableModel>

// The cells of the string grid, kept in a MemoryStringTable. This is the only copy
// of the open language; the formats reach it as a StringTable, and their bulk
// changes reach the view as one model change each. Row 0 and columns 0
// and 1 are the fixed cells: neither editable nor selectable. Row 0 is also the
// horizontal header, which keeps it in view. The texts are edited in the grid's own
// editor, whose changes take the grid's road (StringGrid::setEditHandler): the model
// takes none through Qt's setData.
class StringGridModel : public QAbstractTableModel, public StringTable
{
    Q_OBJECT

public:
    static constexpr int FixedRowCount = 1;
    static constexpr int FixedColumnCount = 2;

    explicit StringGridModel(QObject *parent = nullptr);

    int rowCount() const override { return m_cells.rowCount(); }
    const QString &cell(int column, int row) const override;
    std::optional<qint32> cellNumber(int column, int row) const override { return m_cells.cellNumber(column, row); }
    void setCell(int column, int row, const QString &text) override;
    SharedTexts texts() const override { return m_cells.texts(); }
    void replaceAll(int rowCount, std::array<Column, ColumnCount> columns) override;
    void layOut(const std::array<QString, ColumnCount> &headers, const std::vector<qint32> &slotLengths) override;
    void replaceCells(int column, int firstRow, Column cells) override;
    void exchangeTexts(const std::vector<RowSpan> &spans, Column &texts) override;

    // No default argument here: rowCount() without one is the table's.
    int rowCount(const QModelIndex &parent) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    static bool isFixed(int column, int row) { return row < FixedRowCount || column < FixedColumnCount; }

private:
    void announceChange(int column, int firstRow, int lastRow);

    MemoryStringTable m_cells;
};
