#include "StringGrid.h"

#include "SystemColors.h"

#include <QHeaderView>
#include <QStyledItemDelegate>

namespace {

constexpr int FixedColumnCount = 2;
constexpr int DefaultRowHeight = 20;
constexpr int DesignRowOneHeight = 18;
constexpr int DesignColumnWidths[StringTable::ColumnCount] = {65, 65, 599};

class FixedCellDelegate : public QStyledItemDelegate
{
public:
    explicit FixedCellDelegate(StringGrid &grid) : QStyledItemDelegate(&grid), m_grid(grid) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (m_grid.isFixedCell(index))
            option->backgroundBrush = m_grid.fixedColor();
    }

private:
    StringGrid &m_grid;
};

} // namespace

StringGrid::StringGrid(QWidget *parent)
    : QTableView(parent), m_fixedColor(systemColor(SystemColor::BtnShadow))
{
    m_model.replaceAll(2, {});
    setModel(&m_model);
    setItemDelegate(new FixedCellDelegate(*this));

    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(DefaultRowHeight);
    setRowHeight(1, DesignRowOneHeight);
    for (int column = 0; column < StringTable::ColumnCount; ++column)
        setColumnWidth(column, DesignColumnWidths[column]);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setShowGrid(true);

    QFont gridFont(QStringLiteral("Lucida Sans Unicode"));
    gridFont.setPixelSize(13);
    setFont(gridFont);
    setColor(systemColor(SystemColor::Window));
}

bool StringGrid::isFixedCell(const QModelIndex &index) const
{
    return index.row() == 0 || index.column() < FixedColumnCount;
}

void StringGrid::setFixedColor(const QColor &color)
{
    m_fixedColor = color;
    viewport()->update();
}

QColor StringGrid::color() const
{
    return palette().color(QPalette::Base);
}

void StringGrid::setColor(const QColor &color)
{
    QPalette colors = palette();
    colors.setColor(QPalette::Base, color);
    setPalette(colors);
}
