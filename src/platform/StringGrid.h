#pragma once

#include "StringGridModel.h"

#include <QColor>
#include <QTableView>

// The Unicode string grid: a view over its own StringGridModel. Row 0 and
// columns 0 and 1 are the fixed cells, drawn in the fixed colour; the others are
// drawn in the grid colour. A new grid has 2 rows and 3 columns.
class StringGrid : public QTableView
{
    Q_OBJECT

public:
    explicit StringGrid(QWidget *parent = nullptr);

    StringGridModel &table() { return m_model; }
    const StringGridModel &table() const { return m_model; }

    bool isFixedCell(const QModelIndex &index) const;

    QColor fixedColor() const { return m_fixedColor; }
    void setFixedColor(const QColor &color);
    QColor color() const;
    void setColor(const QColor &color);

private:
    StringGridModel m_model;
    QColor m_fixedColor;
};
