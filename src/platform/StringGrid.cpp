#include "StringGrid.h"

#include "GridHeaderRow.h"
#include "StringGridDelegate.h"
#include "SystemColors.h"
#include "TypedCharacter.h"

#include <QCoreApplication>
#include <QKeyEvent>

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

void StringGrid::takeEditedText(int column, int row, const QString &text)
{
    m_model.setCell(column, row, text);
    emit textEdited(column, row, text);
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
        row = row + 1 < rows ? row + 1 : StringGridModel::FixedRowCount;
        break;
    case MovePrevious:
        row = row - 1 >= StringGridModel::FixedRowCount ? row - 1 : rows - 1;
        break;
    default:
        if (const QModelIndex moved = QTableView::moveCursor(cursorAction, modifiers); moved.isValid())
            row = moved.row();
        break;
    }
    return m_model.index(std::clamp(row, StringGridModel::FixedRowCount, rows - 1), StringTable::TextColumn);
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
    if (!typed) {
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
    char32_t key = *typed;
    emit keyPress(key);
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
    if (focus)
        if (QWidget *editor = indexWidget(index))
            editor->setFocus();
}

bool StringGrid::editorHasFocus() const
{
    const QWidget *editor = indexWidget(currentIndex());
    return editor && editor->hasFocus();
}
