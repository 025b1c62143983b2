#pragma once

#include "GridAnnotations.h"
#include "TextEditKind.h"

#include <QClipboard>
#include <QLineEdit>

#include <optional>

class QMenu;

// The grid's in-place editor. Every key that types a character ends here, whether
// the line edit had a use for it or not, so that none travels on to the grid, which
// would hand it back as a character of its own. Text that arrives whole (a paste by
// key, by the context menu or by the middle button, a drop) passes insertText
// first, so that it can be cut before it goes in. A note may stand at its right edge,
// where the text does not reach. Undo and redo belong to the window, whose history
// holds every text: the line edit keeps no history of its own that a key or its
// context menu could reach.
//
// A line break shows as the grid shows it, as a mark, where the line edit would show a
// blank: the line edit holds the text with marks, the editor the cell's own text beside
// it. Each change of the line edit replaces one run of its text, which ends at the caret;
// the cell's text takes the same change, with the line breaks of text put in whole, so
// that a mark typed or pasted as a character stays one. What leaves the editor (a copy,
// a cut, the selection of the desktop) is the cell's own text.
class GridCellEditor : public QLineEdit
{
    Q_OBJECT

public:
    explicit GridCellEditor(QWidget *parent);

    // The cell's text, with its line breaks.
    const QString &cellText() const { return m_cellText; }
    void setCellText(const QString &text);

    // None, the default, leaves the whole width to the text.
    void setNote(const std::optional<CellNote> &note);

signals:
    // The user changed the text, to `text`, in the way `kind` says.
    void edited(const QString &text, TextEditKind kind);
    // `text` is about to replace `replaced` selected code units; a handler may shorten it.
    void insertText(QString &text, int replaced);
    // Shift+Enter asks for a line break at the caret; a handler may refuse it.
    void lineBreakKey(bool &allowed);
    // The editor's context menu, its own entries in it, is about to open: a handler
    // may add more.
    void contextMenu(QMenu &menu);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void paste(QClipboard::Mode mode);
    void insertChecked(QString text, TextEditKind kind);
    // Puts `text` of the cell in place of the selection, or at the caret.
    void insertWhole(const QString &text, TextEditKind kind);
    void takeEdit(const QString &shown);
    // The selection as the cell holds it, to the clipboard of `mode`.
    void copySelection(QClipboard::Mode mode) const;
    // The line edit gives the desktop's selection its own text, with marks.
    void keepDesktopSelectionOfTheCell() const;
    // The room the note takes from the text, in the editor's font.
    void keepRoomForNote();

    std::optional<CellNote> m_note;
    QString m_cellText;
    // What the line edit shows, as the cell's text was last taken from it.
    QString m_shownText;
    // What a change of the text comes from while it is being made.
    TextEditKind m_editKind = TextEditKind::Typing;
    // Text of the cell being put in whole, at `m_insertStart` in place of
    // `m_insertReplaced` units.
    std::optional<QString> m_insertedText;
    qsizetype m_insertStart = 0;
    qsizetype m_insertReplaced = 0;
};
