#pragma once

#include <QClipboard>
#include <QLineEdit>

// The grid's in-place editor. Every key that types a character ends here, whether
// the line edit had a use for it or not, so that none travels on to the grid, which
// would hand it back as a character of its own. Text that arrives whole (a paste by
// key, by the context menu or by the middle button, a drop) passes insertText
// first, so that it can be cut before it goes in.
class GridCellEditor : public QLineEdit
{
    Q_OBJECT

public:
    explicit GridCellEditor(QWidget *parent);

signals:
    // `text` is about to replace `replaced` selected code units; a handler may shorten it.
    void insertText(QString &text, int replaced);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void paste(QClipboard::Mode mode);
    void insertChecked(QString text);
};
