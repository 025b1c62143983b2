#include "AnnotationDrawing.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

#include <algorithm>

namespace {

// Between the text and the note, and between the note and the cell's edge.
constexpr int NoteMargin = 3;
// A note stays legible however small the grid's font.
constexpr int SmallestNotePixels = 8;
constexpr int CornerMarkSize = 7;

} // namespace

QFont NoteFont(const QFont &gridFont)
{
    QFont font = gridFont;
    const int pixels = gridFont.pixelSize() > 0 ? gridFont.pixelSize() : QFontMetrics(gridFont).height();
    font.setPixelSize(std::max(SmallestNotePixels, pixels * 3 / 4));
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

int NoteWidth(const CellNote &note, const QFont &gridFont)
{
    return QFontMetrics(NoteFont(gridFont)).horizontalAdvance(note.text) + 2 * NoteMargin;
}

void DrawNote(QPainter &painter, const QRect &cell, const CellNote &note, const QFont &gridFont)
{
    painter.save();
    painter.setFont(NoteFont(gridFont));
    painter.setPen(note.color);
    painter.drawText(cell.adjusted(0, 0, -NoteMargin, 0), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                     note.text);
    painter.restore();
}

SplitColumn::SplitColumn(const QRect &cell)
{
    const int half = cell.width() / 2;
    side = QRect(cell.left(), cell.top(), half, cell.height());
    own = QRect(cell.left() + half, cell.top(), cell.width() - half, cell.height());
}

QColor MutedColor(const QPalette &palette)
{
    const QColor text = palette.color(QPalette::Text);
    const QColor cells = palette.color(QPalette::Base);
    return QColor((text.red() + cells.red()) / 2, (text.green() + cells.green()) / 2, (text.blue() + cells.blue()) / 2);
}

void DrawSplitLine(QPainter &painter, const SplitColumn &split, const QWidget &grid)
{
    QStyleOption option;
    option.initFrom(&grid);
    const int gridHint = grid.style()->styleHint(QStyle::SH_Table_GridLineColor, &option, &grid);
    painter.save();
    painter.setPen(QColor::fromRgba(static_cast<QRgb>(gridHint)));
    painter.drawLine(split.own.topLeft(), split.own.bottomLeft());
    painter.restore();
}

void DrawCornerMark(QPainter &painter, const QRect &cell, const QColor &color)
{
    const QPoint corner = cell.topRight();
    const QPoint points[] = {corner, corner + QPoint(-CornerMarkSize, 0), corner + QPoint(0, CornerMarkSize)};
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPolygon(points, 3);
    painter.restore();
}
