#include "GridCellEditor.h"

#include "AnnotationDrawing.h"
#include "LineBreakMarks.h"
#include "TypedCharacter.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScopedValueRollback>

#include <algorithm>
#include <limits>
#include <memory>

GridCellEditor::GridCellEditor(QWidget *parent) : QLineEdit(parent)
{
    setFrame(false);
    // A line edit cuts its text to 32767 code units by default; a cell may hold more.
    setMaxLength(std::numeric_limits<int>::max());
    connect(this, &QLineEdit::textEdited, this, &GridCellEditor::takeEdit);
}

void GridCellEditor::setCellText(const QString &text)
{
    m_cellText = text;
    m_shownText = WithLineBreakMarks(text);
    setText(m_shownText);
}

void GridCellEditor::takeEdit(const QString &shown)
{
    qsizetype start = 0;
    qsizetype end = 0;
    QString put;
    if (m_insertedText) {
        start = m_insertStart;
        end = start + m_insertReplaced;
        put = *m_insertedText;
    } else {
        // Keys put in what they show, and the run they replaced ends where what follows
        // the caret begins.
        const qsizetype caret = cursorPosition();
        end = m_shownText.size() - (shown.size() - caret);
        const qsizetype most =
            std::clamp<qsizetype>(std::min(caret, end), 0, std::min(shown.size(), m_shownText.size()));
        while (start < most && m_shownText[start] == shown[start])
            ++start;
        put = shown.mid(start, caret - start);
    }
    const bool fits = start >= 0 && start <= end && end <= m_cellText.size() && end <= m_shownText.size()
                      && m_cellText.size() - (end - start) + put.size() == shown.size()
                      && QStringView(shown).sliced(start + put.size()) == QStringView(m_shownText).sliced(end);
    if (!fits) {
        // Not one run up to the caret: what the two texts share at their ends stays.
        start = 0;
        while (start < shown.size() && start < m_shownText.size() && shown[start] == m_shownText[start])
            ++start;
        qsizetype tail = 0;
        while (tail < shown.size() - start && tail < m_shownText.size() - start
               && shown[shown.size() - 1 - tail] == m_shownText[m_shownText.size() - 1 - tail])
            ++tail;
        end = m_shownText.size() - tail;
        put = shown.mid(start, shown.size() - tail - start);
    }
    m_cellText = m_cellText.left(start) + put + m_cellText.mid(end);
    m_shownText = shown;
    emit edited(m_cellText, m_editKind);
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
    // The line edit would claim these keys for its own history or as characters; left
    // unclaimed, they reach the window's shortcuts.
    if (event->type() == QEvent::ShortcutOverride && isWindowCommandKey(*static_cast<QKeyEvent *>(event)))
        return false;
    return QLineEdit::event(event);
}

void GridCellEditor::keyPressEvent(QKeyEvent *event)
{
    // With nothing to undo or redo the window's command is off, and the key arrives here.
    if (isWindowCommandKey(*event)) {
        event->accept();
        return;
    }
    if (isLineBreakKey(*event)) {
        event->accept();
        bool allowed = !isReadOnly();
        if (allowed)
            emit lineBreakKey(allowed);
        if (allowed)
            insertWhole(QStringLiteral("\r"), TextEditKind::LineBreak);
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        paste(QClipboard::Clipboard);
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut)) {
        copySelection(QClipboard::Clipboard);
        if (event->matches(QKeySequence::Cut) && !isReadOnly() && hasSelectedText())
            del();
        event->accept();
        return;
    }
    // Alt with a character is a shortcut: it is left to the window and types nothing.
    if (isShortcut(*event)) {
        event->ignore();
        return;
    }
    QLineEdit::keyPressEvent(event);
    keepDesktopSelectionOfTheCell();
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
    keepDesktopSelectionOfTheCell();
}

void GridCellEditor::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    keepDesktopSelectionOfTheCell();
}

void GridCellEditor::copySelection(QClipboard::Mode mode) const
{
    if (hasSelectedText())
        QGuiApplication::clipboard()->setText(m_cellText.mid(selectionStart(), selectedText().size()), mode);
}

void GridCellEditor::keepDesktopSelectionOfTheCell() const
{
    if (QGuiApplication::clipboard()->supportsSelection() && selectedText().contains(LineBreakMark))
        copySelection(QClipboard::Selection);
}

void GridCellEditor::contextMenuEvent(QContextMenuEvent *event)
{
    const std::unique_ptr<QMenu> menu(createStandardContextMenu());
    // Qt's own entries are found by their own texts, translated as Qt translates them,
    // since their shortcuts follow a tab.
    const QString pasteText = QLineEdit::tr("&Paste");
    const QString copyText = QLineEdit::tr("&Copy");
    const QString cutText = QLineEdit::tr("Cu&t");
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
        } else if (text == copyText || text == cutText) {
            // The cell's own text, whose line breaks the line edit shows as marks.
            const bool cut = text == cutText;
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, [this, cut] {
                copySelection(QClipboard::Clipboard);
                if (cut)
                    del();
            });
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
    if (!text.isEmpty())
        insertWhole(text, kind);
}

void GridCellEditor::insertWhole(const QString &text, TextEditKind kind)
{
    m_insertStart = hasSelectedText() ? selectionStart() : cursorPosition();
    m_insertReplaced = selectedText().size();
    const QScopedValueRollback inserted(m_insertedText, std::optional(text));
    const QScopedValueRollback editKind(m_editKind, kind);
    insert(WithLineBreakMarks(text));
}
