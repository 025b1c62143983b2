#pragma once

#include "GridAnnotations.h"

#include <QColor>
#include <QFont>
#include <QRect>

class QPainter;
class QPalette;
class QWidget;

// How the string grid draws its annotations.

// A text cell split in two: the side text on the left half, the cell's own text on the right.
struct SplitColumn
{
    explicit SplitColumn(const QRect &cell);

    QRect side;
    QRect own;
};

// The colour of text that is there to be read, not edited: half way from the text
// colour to the cells' colour, whatever colours the settings give them.
QColor MutedColor(const QPalette &palette);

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
