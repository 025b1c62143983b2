#include "GridCellEditor.h"

#include "TypedCharacter.h"

#include <QKeyEvent>

#include <limits>

GridCellEditor::GridCellEditor(QWidget *parent) : QLineEdit(parent)
{
    setFrame(false);
    // A line edit cuts its text to 32767 code units by default; a cell may hold more.
    setMaxLength(std::numeric_limits<int>::max());
}

void GridCellEditor::keyPressEvent(QKeyEvent *event)
{
    QLineEdit::keyPressEvent(event);
    if (typedCharacter(*event))
        event->accept();
}
