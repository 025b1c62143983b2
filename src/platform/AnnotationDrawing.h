#pragma once

#include "GridAnnotations.h"

#include <QColor>
#include <QFont>
#include <QRect>

class QPainter;
class QWidget;

// How the string grid draws its annotations.

// A text cell split in two: the side text on the left half, the cell's own text on the right.
struct SplitColumn
{
    explicit SplitColumn(const QRect &cell);

    QRect side;
    QRect own;
};

// `ink`, darker or lighter by as little as it takes to be read on `ground` as easily as
// WCAG asks of text, whatever colours the settings give them; its hue stays. On a ground
// of middle grey, black or white, whichever reads better.
QColor ReadableOn(const QColor &ink, const QColor &ground);

// The font of text that is there to be read, not edited: the grid's, a weight lighter.
QFont AsideFont(const QFont &gridFont);

// The line between the two halves of a split cell, in the colour of the grid's lines.
void DrawSplitLine(QPainter &painter, const SplitColumn &split, const QWidget &grid);

// A small triangle in the top right corner of `cell`.
void DrawCornerMark(QPainter &painter, const QRect &cell, const QColor &color);

// The small font of a cell note: the grid's own, at three quarters of its size.
QFont NoteFont(const QFont &gridFont);

// How much of a cell's right edge a note takes, its margins included.
int NoteWidth(const CellNote &note, const QFont &gridFont);

// Draws the note at the right edge of `cell`, centred on its height.
void DrawNote(QPainter &painter, const QRect &cell, const CellNote &note, const QFont &gridFont);
