#pragma once

#include <QHeaderView>

class StringGrid;

// The string grid's fixed row 0, shown as the grid's horizontal header so that it
// stays in view while the rows scroll. Its cells are drawn as the other fixed cells
// are; dragging the line between two of them resizes the column.
class GridHeaderRow : public QHeaderView
{
    Q_OBJECT

public:
    explicit GridHeaderRow(StringGrid &grid);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    StringGrid &m_grid;
};
