#pragma once

#include "GridAnnotations.h"
#include "StringGridModel.h"
#include "TextEditKind.h"

#include <QColor>
#include <QTableView>

#include <functional>

class QMenu;
class QPainter;

// The Unicode string grid: a view over its own StringGridModel with 3 columns, of
// which 0 and 1 are fixed, and a fixed row 0 that stays in view as its header. The
// fixed cells are drawn in the fixed colour, the others in the grid colour. The
// in-place editor is always open on the current cell, which is always in the text
// column; Tab moves it to the next row that is shown. A new grid has 2 rows.
class StringGrid : public QTableView
{
    Q_OBJECT

public:
    explicit StringGrid(QWidget *parent = nullptr);

    StringGridModel &table() { return m_model; }
    const StringGridModel &table() const { return m_model; }

    // The current cell; -1 for both while the grid has no row to edit.
    int Col() const { return currentIndex().column(); }
    int Row() const { return currentIndex().row(); }

    QColor fixedColor() const { return m_fixedColor; }
    void setFixedColor(const QColor &color);
    QColor color() const;
    void setColor(const QColor &color);

    // What becomes of each change the user makes in the editor: without a handler the
    // cell takes it. A window that keeps the texts' history sets its own, which puts
    // the text into the table on its way.
    using EditHandler = std::function<void(int column, int row, const QString &text, TextEditKind kind)>;
    void setEditHandler(EditHandler handler) { m_editHandler = std::move(handler); }
    // The editor's road for each change the user makes.
    void takeEditedText(int column, int row, const QString &text, TextEditKind kind);

    // Gives the keyboard to the current cell's editor, or to the grid without one.
    void focusCurrentCell();

    // What is drawn into the grid beyond its cells; null, the default, draws the
    // plain grid. The annotations are taken back before they go.
    void setAnnotations(const GridAnnotations *annotations);
    const GridAnnotations *annotations() const { return m_annotations; }
    // What the annotations say has changed: the grid and its editor show it anew.
    void annotationsChanged();

    // Shows the rows, from row 1 on, for which `shown` holds and hides the others;
    // the header row stays hidden. A current row that is hidden hands its place to
    // the next row shown. Quick over a million rows. A new table shows every row.
    void showRows(const std::function<bool(int row)> &shown);

signals:
    // Every character typed into the grid or its editor, once, before it is
    // inserted; setting `key` to 0 discards it. A tab arrives once the grid has
    // moved to the next cell.
    void keyPress(char32_t &key);
    // Text the user pastes or drops into the editor, about to replace `replaced`
    // selected code units; a handler may shorten it.
    void insertText(QString &text, int replaced);
    // Shift+Enter in the editor asks for a line break at the caret; a handler may
    // refuse it.
    void lineBreakKey(bool &allowed);
    // A cell has been drawn with its colour, font and text; a handler may draw over
    // it on `canvas` within `rect`. The raised edge of a fixed cell comes after.
    void drawCell(QPainter &canvas, int column, int row, const QRect &rect);
    // The context menu of the grid or of its editor is about to open on the current
    // cell: a handler adds its entries. A menu left empty does not open.
    void contextMenu(QMenu &menu);

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void beforeReset();
    void afterReset();
    void openEditor(const QModelIndex &index, bool focus);
    bool editorHasFocus() const;
    // The shown row that `step` rows from `row` leads to, around the end and past the
    // hidden ones; `row` itself when no other is shown.
    int shownRowFrom(int row, int step) const;
    void showAnnotationsOfChange(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void showEditorAnnotations();

    StringGridModel m_model;
    EditHandler m_editHandler;
    QColor m_fixedColor;
    const GridAnnotations *m_annotations = nullptr;
    bool m_hidesRows = false;
    int m_rowBeforeReset = StringGridModel::FixedRowCount;
};
