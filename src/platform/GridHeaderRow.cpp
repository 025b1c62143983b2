/*
 * Paints a header section over the grid's fixed colour in place of the style's own header look.
 * The fill comes first, then the lines, then the text; where the annotations split the text
 * column, the side text takes one part of the section and the column's title keeps the other.
 */
#include "GridHeaderRow.h"

#include "AnnotationDrawing.h"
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
    // The style gives the line colour as an int that holds its ARGB bits, hence the cast before
    // use.
    const int gridHint = m_grid.style()->styleHint(QStyle::SH_Table_GridLineColor, &option, &m_grid);
    painter->setPen(QColor::fromRgba(static_cast<QRgb>(gridHint)));
    // Only the right and bottom edges are drawn, so that neighbouring sections do not double their
    // line.
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());

    const int margin = m_grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &m_grid) + 1;
    // The title gets the whole section unless the split below narrows it.
    QRect own = rect;
    const GridAnnotations *annotations = m_grid.annotations();
    if (annotations && annotations->splitsTextColumn() && logicalIndex == StringTable::TextColumn) {
        const SplitColumn split(rect);
        painter->setPen(ReadableOn(m_grid.palette().color(QPalette::Text), m_grid.fixedColor()));
        painter->drawText(split.side.adjusted(margin, 0, -margin, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          annotations->sideText(0));
        DrawSplitLine(*painter, split, m_grid);
        own = split.own;
    }
    painter->setPen(palette().color(QPalette::Text));
    painter->drawText(own.adjusted(margin, 0, -margin, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      model()->headerData(logicalIndex, orientation()).toString());
    painter->restore();
}
