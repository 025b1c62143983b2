#include "StringGridDelegate.h"

#include "AnnotationDrawing.h"
#include "GridCellEditor.h"
#include "LineBreakMarks.h"
#include "SlotRoom.h"
#include "StringGrid.h"
#include "TypedCharacter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QToolTip>
#include <qdrawutil.h>

namespace {

// Laying out a text costs time in proportion to its length, and a slot may be many
// millions of units long; a cell never has room for more than this.
constexpr qsizetype MaxShownUnits = 4096;

// The line edit lays out its whole text at every change, some 40 ms for a hundred
// thousand units; a longer text is shown in part and cannot be edited in place.
constexpr qsizetype MaxEditedUnits = 64 * 1024;

} // namespace

StringGridDelegate::StringGridDelegate(StringGrid &grid) : QStyledItemDelegate(&grid), m_grid(grid)
{
}

QWidget *StringGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    auto *editor = new GridCellEditor(parent);
    const int column = index.column();
    const int row = index.row();
    connect(editor, &GridCellEditor::edited, &m_grid,
            [&grid = m_grid, column, row](const QString &text, TextEditKind kind) {
                grid.takeEditedText(column, row, text, kind);
            });
    connect(editor, &GridCellEditor::insertText, &m_grid, &StringGrid::insertText);
    connect(editor, &GridCellEditor::lineBreakKey, &m_grid, &StringGrid::lineBreakKey);
    connect(editor, &GridCellEditor::contextMenu, &m_grid, &StringGrid::contextMenu);
    return editor;
}

void StringGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *line = static_cast<GridCellEditor *>(editor);
    QString text = index.data(Qt::EditRole).toString();
    const bool tooLong = text.size() > MaxEditedUnits;
    line->setReadOnly(tooLong);
    if (tooLong)
        text = CutToUnits(text, MaxEditedUnits).toString();
    // Setting the text it already has would move the caret to the end.
    if (line->cellText() != text)
        line->setCellText(text);
}

void StringGridDelegate::setModelData(QWidget *, QAbstractItemModel *, const QModelIndex &) const
{
    // Every change is in the table already.
}

void StringGridDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                              const QModelIndex &index) const
{
    const GridAnnotations *annotations = m_grid.annotations();
    if (!annotations || !annotations->splitsTextColumn()) {
        QStyledItemDelegate::updateEditorGeometry(editor, option, index);
        return;
    }
    QStyleOptionViewItem right = option;
    right.rect = SplitColumn(option.rect).own;
    QStyledItemDelegate::updateEditorGeometry(editor, right, index);
}

void StringGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const GridAnnotations *annotations = m_grid.annotations();
    const int column = index.column();
    const int row = index.row();
    if (annotations && column == StringTable::TextColumn)
        paintAnnotatedText(*painter, option, index, *annotations);
    else
        QStyledItemDelegate::paint(painter, option, index);
    emit m_grid.drawCell(*painter, column, row, option.rect);
    if (annotations && column == StringTable::ItemNumberColumn) {
        if (const QColor mark = annotations->itemMark(row); mark.isValid())
            DrawCornerMark(*painter, option.rect, mark);
    }
    if (StringGridModel::isFixed(column, row))
        qDrawShadePanel(painter, option.rect, option.palette, false, 1);
}

void StringGridDelegate::paintAnnotatedText(QPainter &painter, const QStyleOptionViewItem &option,
                                            const QModelIndex &index, const GridAnnotations &annotations) const
{
    const int row = index.row();
    QStyleOptionViewItem own = option;
    if (annotations.splitsTextColumn()) {
        const SplitColumn split(option.rect);
        // The row of the current cell comes highlighted; its editor covers only the
        // cell's own half.
        painter.fillRect(split.side, option.palette.brush(QPalette::Base));
        QStyleOptionViewItem side = option;
        initStyleOption(&side, index);
        side.rect = split.side;
        side.text = displayText(annotations.sideText(row), side.locale);
        side.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        side.font = AsideFont(side.font);
        const QColor ground = side.backgroundBrush.style() == Qt::NoBrush ? option.palette.color(QPalette::Base)
                                                                          : side.backgroundBrush.color();
        side.palette.setColor(QPalette::Text, ReadableOn(option.palette.color(QPalette::Text), ground));
        const QWidget *view = option.widget;
        QStyle *style = view ? view->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &side, &painter, view);
        DrawSplitLine(painter, split, m_grid);
        own.rect = split.own;
    }
    const std::optional<CellNote> note = annotations.textNote(row);
    if (note) {
        const int width = std::min(NoteWidth(*note, m_grid.font()), own.rect.width());
        DrawNote(painter, own.rect, *note, m_grid.font());
        own.rect.setRight(own.rect.right() - width);
    }
    QStyledItemDelegate::paint(&painter, own, index);
}

bool StringGridDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                   const QModelIndex &index)
{
    const GridAnnotations *annotations = m_grid.annotations();
    if (event->type() != QEvent::ToolTip || !annotations || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString tip = annotations->toolTip(index.column(), index.row());
    if (tip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return false;
    }
    QToolTip::showText(event->globalPos(), tip, view->viewport(), option.rect);
    return true;
}

QString StringGridDelegate::displayText(const QVariant &value, const QLocale &) const
{
    const QString text = value.toString();
    return WithLineBreakMarks(CutToUnits(text, MaxShownUnits).toString());
}

void StringGridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (!StringGridModel::isFixed(index.column(), index.row()))
        return;
    const GridAnnotations *annotations = m_grid.annotations();
    if (annotations && index.column() == StringTable::ItemNumberColumn && annotations->emphasisesItem(index.row()))
        option->font.setBold(true);
    option->backgroundBrush = m_grid.fixedColor();
    // Fixed cells are not enabled items, so that they cannot become current; they are
    // drawn as the grid is, all the same.
    if (m_grid.isEnabled())
        option->state |= QStyle::State_Enabled;
}

bool StringGridDelegate::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::InputMethod && !m_passingOn)
        return filterInputMethod(*static_cast<QWidget *>(watched), *static_cast<QInputMethodEvent *>(event));
    if (event->type() != QEvent::KeyPress)
        return QStyledItemDelegate::eventFilter(watched, event);
    const auto &pressed = *static_cast<QKeyEvent *>(event);
    // The item view's own filter would take the line-break key for Enter, which ends
    // an edit: it belongs to the editor.
    if (isLineBreakKey(pressed))
        return false;
    const std::optional<char32_t> typed = typedCharacter(pressed);
    if (!typed)
        return QStyledItemDelegate::eventFilter(watched, event);

    char32_t key = *typed;
    if (key == U'\t') {
        // The grid moves on first; the tab then belongs to the cell it moved to.
        QStyledItemDelegate::eventFilter(watched, event);
        emit keyPress(key);
        return true;
    }
    emit keyPress(key);
    // Enter and Escape would close the editor, which stays open on the current cell.
    if (key == 0 || key == U'\r' || key == U'\x1B')
        return true;
    return QStyledItemDelegate::eventFilter(watched, event);
}

// An input method hands over finished text in one event. Each of its characters
// passes keyPress as a typed one would, and is in the text before the next one is
// looked at; the composition still under way is passed on after them.
bool StringGridDelegate::filterInputMethod(QWidget &editor, const QInputMethodEvent &event)
{
    if (event.commitString().isEmpty())
        return false;
    const QScopedValueRollback passingOn(m_passingOn, true);
    int replacementStart = event.replacementStart();
    int replacementLength = event.replacementLength();
    for (const char32_t character : event.commitString().toUcs4()) {
        char32_t key = character;
        emit keyPress(key);
        // The text is cut at the first character that does not go in: one refusal,
        // one tone, and no later character jumps a gap.
        if (key == 0)
            break;
        QInputMethodEvent commit;
        commit.setCommitString(QString::fromUcs4(&character, 1), replacementStart, replacementLength);
        replacementStart = replacementLength = 0;
        QCoreApplication::sendEvent(&editor, &commit);
    }
    QInputMethodEvent composition(event.preeditString(), event.attributes());
    composition.setCommitString(QString(), replacementStart, replacementLength);
    QCoreApplication::sendEvent(&editor, &composition);
    return true;
}
