#include "GridHeaderRow.h"

#include "StringGrid.h"

#include <QPainter>
#include <QStyleOptionViewItem>

GridHeaderRow::GridHeaderRow(StringGrid &grid) : QHeaderView(Qt::Horizontal, &grid), m_grid(grid)
{
    setSectionsClickable(false);
    setSectionsMovable(false);
    setHighlightSections(false);
    setSectionResizeMode(QHeaderView::Interactive);
}

void GridHeaderRow::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    painter->save();
    painter->fillRect(rect, m_grid.fixedColor());

    QStyleOptionViewItem option;
    option.initFrom(&m_grid);
    const int gridHint = m_grid.style()->styleHint(QStyle::SH_Table_GridLineColor, &option, &m_grid);
    painter->setPen(QColor::fromRgba(static_cast<QRgb>(gridHint)));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());

    const int margin = m_grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &m_grid) + 1;
    painter->setPen(palette().color(QPalette::Text));
    painter->drawText(rect.adjusted(margin, 0, -margin, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      model()->headerData(logicalIndex, orientation()).toString());
    painter->restore();
}
