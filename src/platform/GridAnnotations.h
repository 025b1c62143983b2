#pragma once

#include <QColor>
#include <QString>

#include <optional>

// A note drawn small at the right edge of a text cell, such as the room left in its slot.
struct CellNote
{
    QString text;
    QColor color;
};

// What the editor draws into the string grid beyond the texts of its cells. None of it
// is in the table: it changes the drawing only, and a grid without annotations is
// drawn as it always was.
class GridAnnotations
{
public:
    virtual ~GridAnnotations() = default;

    // Whether the text column is split: another text, read-only, on its left half, and
    // the cell's own text, with its editor, on the right half.
    virtual bool splitsTextColumn() const = 0;
    // What the left half of the split text column shows in `row`; row 0 is the header.
    virtual QString sideText(int row) const = 0;
    virtual std::optional<CellNote> textNote(int row) const = 0;
    // Whether the item number of `row` is drawn in bold.
    virtual bool emphasisesItem(int row) const = 0;
    // The colour of the small mark in the corner of the item number of `row`; an
    // invalid colour for none.
    virtual QColor itemMark(int row) const = 0;
    // What a tooltip on the cell says; empty for none.
    virtual QString toolTip(int column, int row) const = 0;

protected:
    GridAnnotations() = default;
};
