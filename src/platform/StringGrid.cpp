#include "StringGrid.h"

#include "GridCellEditor.h"
#include "GridHeaderRow.h"
#include "StringGridDelegate.h"
#include "SystemColors.h"
#include "TypedCharacter.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalBlocker>

#include <algorithm>
#include <memory>

namespace {

constexpr int DefaultRowHeight = 20;
constexpr int DesignRowOneHeight = 18;
constexpr int DesignColumnWidths[StringTable::ColumnCount] = {65, 65, 599};

} // namespace

StringGrid::StringGrid(QWidget *parent) : QTableView(parent), m_fixedColor(systemColor(SystemColor::BtnShadow))
{
    m_model.replaceAll(2, {});
    auto *header = new GridHeaderRow(*this);
    setHorizontalHeader(header);
    setModel(&m_model);
    auto *delegate = new StringGridDelegate(*this);
    setItemDelegate(delegate);
    connect(delegate, &StringGridDelegate::keyPress, this, &StringGrid::keyPress);
    connect(&m_model, &QAbstractItemModel::modelAboutToBeReset, this, &StringGrid::beforeReset);
    connect(&m_model, &QAbstractItemModel::modelReset, this, &StringGrid::afterReset);
    connect(&m_model, &QAbstractItemModel::dataChanged, this, &StringGrid::showAnnotationsOfChange);

    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setShowGrid(true);

    header->setFixedHeight(DefaultRowHeight);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(DefaultRowHeight);
    setRowHidden(0, true);
    setRowHeight(1, DesignRowOneHeight);
    for (int column = 0; column < StringTable::ColumnCount; ++column)
        setColumnWidth(column, DesignColumnWidths[column]);

    QFont gridFont(QStringLiteral("Lucida Sans Unicode"));
    gridFont.setPixelSize(13);
    setFont(gridFont);
    setColor(systemColor(SystemColor::Window));

    setCurrentIndex(m_model.index(StringGridModel::FixedRowCount, StringTable::TextColumn));
}

void StringGrid::setFixedColor(const QColor &color)
{
    m_fixedColor = color;
    viewport()->update();
    horizontalHeader()->viewport()->update();
}

QColor StringGrid::color() const
{
    return palette().color(QPalette::Base);
}

void StringGrid::setColor(const QColor &color)
{
    QPalette colors = palette();
    colors.setColor(QPalette::Base, color);
    setPalette(colors);
}

void StringGrid::takeEditedText(int column, int row, const QString &text, TextEditKind kind)
{
    if (m_editHandler)
        m_editHandler(column, row, text, kind);
    else
        m_model.setCell(column, row, text);
}

void StringGrid::focusCurrentCell()
{
    if (QWidget *editor = indexWidget(currentIndex()))
        editor->setFocus();
    else
        setFocus();
}

void StringGrid::setAnnotations(const GridAnnotations *annotations)
{
    if (annotations == m_annotations)
        return;
    m_annotations = annotations;
    annotationsChanged();
}

void StringGrid::annotationsChanged()
{
    // The split of the text column moves the editor.
    updateEditorGeometries();
    showEditorAnnotations();
    viewport()->update();
    horizontalHeader()->viewport()->update();
}

void StringGrid::showRows(const std::function<bool(int row)> &shown)
{
    QHeaderView &rows = *verticalHeader();
    // Each row hidden on its own would lay out the whole header and the view again,
    // minutes over a million rows: the header takes them all without a word, and the
    // view is laid out once afterwards.
    rows.setUpdatesEnabled(false);
    m_hidesRows = false;
    {
        const QSignalBlocker quiet(rows);
        for (int row = StringGridModel::FixedRowCount; row < m_model.rowCount(); ++row) {
            const bool hidden = !shown(row);
            setRowHidden(row, hidden);
            m_hidesRows = m_hidesRows || hidden;
        }
    }
    rows.setUpdatesEnabled(true);
    updateGeometries();
    const int current = Row();
    if (current >= StringGridModel::FixedRowCount && isRowHidden(current)) {
        const int next = shownRowFrom(current, 1);
        if (next != current)
            setCurrentIndex(m_model.index(next, StringTable::TextColumn));
    }
    // The rows above it may have gone or come back.
    scrollTo(currentIndex());
    viewport()->update();
}

int StringGrid::shownRowFrom(int row, int step) const
{
    const int first = StringGridModel::FixedRowCount;
    const int count = m_model.rowCount() - first;
    if (count <= 0)
        return row;
    int candidate = row;
    for (int tried = 0; tried < count; ++tried) {
        candidate = first + ((candidate - first + step) % count + count) % count;
        if (!isRowHidden(candidate))
            return candidate;
    }
    return row;
}

void StringGrid::showAnnotationsOfChange(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    if (!m_annotations)
        return;
    // A text's change may change the marks on its item number.
    if (topLeft.row() == bottomRight.row())
        viewport()->update(visualRect(m_model.index(topLeft.row(), StringTable::ItemNumberColumn)));
    else
        viewport()->update();
    if (topLeft.row() <= Row() && Row() <= bottomRight.row())
        showEditorAnnotations();
}

void StringGrid::showEditorAnnotations()
{
    auto *editor = qobject_cast<GridCellEditor *>(indexWidget(currentIndex()));
    if (!editor)
        return;
    const int row = Row();
    editor->setNote(m_annotations ? m_annotations->textNote(row) : std::nullopt);
    editor->setToolTip(m_annotations ? m_annotations->toolTip(StringTable::TextColumn, row) : QString());
}

QModelIndex StringGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const int rows = m_model.rowCount();
    if (rows <= StringGridModel::FixedRowCount)
        return {};
    const QModelIndex current = currentIndex();
    int row = current.row();
    switch (cursorAction) {
    // Tab runs through the rows and starts again at the first one.
    case MoveNext:
        row = shownRowFrom(row, 1);
        break;
    case MovePrevious:
        row = shownRowFrom(row, -1);
        break;
    default:
        if (const QModelIndex moved = QTableView::moveCursor(cursorAction, modifiers); moved.isValid())
            row = moved.row();
        break;
    }
    row = std::clamp(row, StringGridModel::FixedRowCount, rows - 1);
    // Above the first row shown there is nowhere to go.
    if (isRowHidden(row))
        row = current.row();
    return m_model.index(row, StringTable::TextColumn);
}

void StringGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    const QWidget *previousEditor = indexWidget(previous);
    const bool focus = hasFocus() || (previousEditor && previousEditor->hasFocus());
    // A focused editor that is closed hands the focus on as a Tab would; the grid
    // takes it first.
    if (focus)
        setFocus();
    if (previous.isValid())
        closePersistentEditor(previous);
    QTableView::currentChanged(current, previous);
    openEditor(current, focus);
}

void StringGrid::keyPressEvent(QKeyEvent *event)
{
    const std::optional<char32_t> typed = typedCharacter(*event);
    if (!typed && !isLineBreakKey(*event)) {
        QTableView::keyPressEvent(event);
        return;
    }
    event->accept();
    // The editor would take the focus and drop the character that opened it: it gets
    // both.
    if (QWidget *editor = indexWidget(currentIndex())) {
        editor->setFocus();
        const std::unique_ptr<QKeyEvent> resent(event->clone());
        QCoreApplication::sendEvent(editor, resent.get());
        return;
    }
    if (!typed)
        return;
    char32_t key = *typed;
    emit keyPress(key);
}

void StringGrid::mousePressEvent(QMouseEvent *event)
{
    QTableView::mousePressEvent(event);
    // The editor a click opens has its whole text selected, as for a cell reached by
    // the keyboard; a click into its text puts the caret where the pointer is.
    if (event->button() != Qt::LeftButton || event->modifiers() != Qt::NoModifier)
        return;
    const QPoint at = event->position().toPoint();
    if (indexAt(at) != currentIndex())
        return;
    auto *editor = qobject_cast<GridCellEditor *>(indexWidget(currentIndex()));
    if (!editor)
        return;
    const QPoint inEditor = editor->mapFrom(viewport(), at);
    if (editor->rect().contains(inEditor))
        editor->setCursorPosition(editor->cursorPositionAt(inEditor));
}

void StringGrid::contextMenuEvent(QContextMenuEvent *event)
{
    QPoint at = visualRect(currentIndex()).center();
    if (event->reason() == QContextMenuEvent::Mouse) {
        // The menu acts on the row it was asked for.
        const QModelIndex clicked = indexAt(event->pos());
        if (clicked.isValid() && clicked.row() >= StringGridModel::FixedRowCount && clicked.row() != Row())
            setCurrentIndex(m_model.index(clicked.row(), StringTable::TextColumn));
        at = event->pos();
    }
    QMenu menu(this);
    emit contextMenu(menu);
    if (menu.isEmpty()) {
        event->ignore();
        return;
    }
    menu.exec(viewport()->mapToGlobal(at));
}

void StringGrid::beforeReset()
{
    m_rowBeforeReset = currentIndex().row();
    // The reset closes the editor; the grid keeps the focus until it is open again.
    if (editorHasFocus())
        setFocus();
}

// The headers keep the column widths, and the heights of the rows that remain, over
// a reset; the current cell and its editor have to be put back.
void StringGrid::afterReset()
{
    // The header keeps the rows it hid over a reset; a new table shows them all.
    if (m_hidesRows)
        showRows([](int) { return true; });
    const int rows = m_model.rowCount();
    if (rows <= StringGridModel::FixedRowCount)
        return;
    setRowHidden(0, true);
    setCurrentIndex(
        m_model.index(std::clamp(m_rowBeforeReset, StringGridModel::FixedRowCount, rows - 1), StringTable::TextColumn));
}

void StringGrid::openEditor(const QModelIndex &index, bool focus)
{
    if (!(m_model.flags(index) & Qt::ItemIsEditable))
        return;
    openPersistentEditor(index);
    showEditorAnnotations();
    if (focus)
        if (QWidget *editor = indexWidget(index))
            editor->setFocus();
}

bool StringGrid::editorHasFocus() const
{
    const QWidget *editor = indexWidget(currentIndex());
    return editor && editor->hasFocus();
}
