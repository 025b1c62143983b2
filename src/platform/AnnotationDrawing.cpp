#include "AnnotationDrawing.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// Between the text and the note, and between the note and the cell's edge.
constexpr int NoteMargin = 3;
// A note stays legible however small the grid's font.
constexpr int SmallestNotePixels = 8;
// The legs of the corner mark, long enough to be seen at a glance beside the frame of
// the fixed cells.
constexpr int CornerMarkSize = 10;
// WCAG AA asks 4.5:1 of text, but few pixels of a small antialiased text get its
// whole colour: the colour aims at 7:1 (AAA), so that the text as drawn reaches 4.5:1.
constexpr double ReadableContrast = 7.0;

// WCAG's relative luminance of an sRGB colour.
double RelativeLuminance(const QColor &color)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

double ContrastRatio(const QColor &a, const QColor &b)
{
    const double lighter = std::max(RelativeLuminance(a), RelativeLuminance(b));
    const double darker = std::min(RelativeLuminance(a), RelativeLuminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}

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

QColor ReadableOn(const QColor &ink, const QColor &ground)
{
    if (ContrastRatio(ink, ground) >= ReadableContrast)
        return ink;
    // Black or white reaches 4.58:1 on any ground, so one of the two ways gets there.
    const bool darker = ContrastRatio(Qt::black, ground) >= ContrastRatio(Qt::white, ground);
    const QColor hsl = ink.toHsl();
    const int step = darker ? -1 : 1;
    for (int lightness = hsl.lightness(); lightness >= 0 && lightness <= 255; lightness += step) {
        const QColor candidate = QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), lightness);
        if (ContrastRatio(candidate, ground) >= ReadableContrast)
            return candidate;
    }
    return darker ? QColor(Qt::black) : QColor(Qt::white);
}

QFont AsideFont(const QFont &gridFont)
{
    QFont font = gridFont;
    font.setWeight(gridFont.weight() > QFont::Normal ? QFont::Normal : QFont::Light);
    return font;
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
