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
class GridCellEditor : public QLineEdit
{
    Q_OBJECT

public:
    explicit GridCellEditor(QWidget *parent);

    // None, the default, leaves the whole width to the text.
    void setNote(const std::optional<CellNote> &note);

signals:
    // The user changed the text, to `text`, in the way `kind` says.
    void edited(const QString &text, TextEditKind kind);
    // `text` is about to replace `replaced` selected code units; a handler may shorten it.
    void insertText(QString &text, int replaced);
    // The editor's context menu, its own entries in it, is about to open: a handler
    // may add more.
    void contextMenu(QMenu &menu);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void paste(QClipboard::Mode mode);
    void insertChecked(QString text, TextEditKind kind);
    // The room the note takes from the text, in the editor's font.
    void keepRoomForNote();

    std::optional<CellNote> m_note;
    // What a change of the text comes from while it is being made.
    TextEditKind m_editKind = TextEditKind::Typing;
};
