#include "GridCellEditor.h"

#include "AnnotationDrawing.h"
#include "TypedCharacter.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScopedValueRollback>

#include <limits>
#include <memory>

GridCellEditor::GridCellEditor(QWidget *parent) : QLineEdit(parent)
{
    setFrame(false);
    // A line edit cuts its text to 32767 code units by default; a cell may hold more.
    setMaxLength(std::numeric_limits<int>::max());
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) { emit edited(text, m_editKind); });
}

void GridCellEditor::setNote(const std::optional<CellNote> &note)
{
    const bool same = note.has_value() == m_note.has_value()
                      && (!note || (note->text == m_note->text && note->color == m_note->color));
    if (same)
        return;
    m_note = note;
    keepRoomForNote();
    update();
}

void GridCellEditor::keepRoomForNote()
{
    setTextMargins(0, 0, m_note ? NoteWidth(*m_note, font()) : 0, 0);
}

void GridCellEditor::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    // The settings may give the grid, and with it the editor, another font.
    if (event->type() == QEvent::FontChange)
        keepRoomForNote();
}

void GridCellEditor::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    if (!m_note)
        return;
    QPainter painter(this);
    DrawNote(painter, rect(), *m_note, font());
}

bool GridCellEditor::event(QEvent *event)
{
    // The line edit would claim these keys for its own history; left unclaimed, they
    // reach the window's shortcuts.
    if (event->type() == QEvent::ShortcutOverride && isHistoryKey(*static_cast<QKeyEvent *>(event)))
        return false;
    return QLineEdit::event(event);
}

void GridCellEditor::keyPressEvent(QKeyEvent *event)
{
    // With nothing to undo or redo the window's command is off, and the key arrives here.
    if (isHistoryKey(*event)) {
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        paste(QClipboard::Clipboard);
        event->accept();
        return;
    }
    // Alt with a character is a shortcut: it is left to the window and types nothing.
    if (isShortcut(*event)) {
        event->ignore();
        return;
    }
    QLineEdit::keyPressEvent(event);
    if (typedCharacter(*event))
        event->accept();
}

void GridCellEditor::mouseReleaseEvent(QMouseEvent *event)
{
    // The middle button pastes the selection of the X11 desktop.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection() && !isReadOnly()) {
        deselect();
        setCursorPosition(cursorPositionAt(event->position().toPoint()));
        paste(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void GridCellEditor::contextMenuEvent(QContextMenuEvent *event)
{
    const std::unique_ptr<QMenu> menu(createStandardContextMenu());
    // Qt's own entries are found by their own texts, translated as Qt translates them,
    // since their shortcuts follow a tab.
    const QString pasteText = QLineEdit::tr("&Paste");
    const QStringList historyTexts{QLineEdit::tr("&Undo"), QLineEdit::tr("&Redo")};
    bool historyRemoved = false;
    for (QAction *action : menu->actions()) {
        const QString text = action->text().section(u'\t', 0, 0);
        if (historyTexts.contains(text)) {
            menu->removeAction(action);
            historyRemoved = true;
        } else if (historyRemoved && action->isSeparator()) {
            menu->removeAction(action);
            historyRemoved = false;
        } else if (text == pasteText) {
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, [this] { paste(QClipboard::Clipboard); });
        }
    }
    emit contextMenu(*menu);
    menu->exec(event->globalPos());
}

void GridCellEditor::dropEvent(QDropEvent *event)
{
    // Moving text inside the editor changes nothing of its length; copying it does.
    const bool move = event->source() == this && event->dropAction() == Qt::MoveAction;
    if (move || !event->mimeData()->hasText() || isReadOnly()) {
        QLineEdit::dropEvent(event);
        return;
    }
    deselect();
    setCursorPosition(cursorPositionAt(event->position().toPoint()));
    insertChecked(event->mimeData()->text(), TextEditKind::Drop);
    event->acceptProposedAction();
}

void GridCellEditor::paste(QClipboard::Mode mode)
{
    if (!isReadOnly())
        insertChecked(QGuiApplication::clipboard()->text(mode), TextEditKind::Paste);
}

void GridCellEditor::insertChecked(QString text, TextEditKind kind)
{
    emit insertText(text, static_cast<int>(selectedText().size()));
    const QScopedValueRollback editKind(m_editKind, kind);
    if (!text.isEmpty())
        insert(text);
}
