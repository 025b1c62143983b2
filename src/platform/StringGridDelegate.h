#pragma once

#include <QStyledItemDelegate>

class GridAnnotations;
class QInputMethodEvent;
class StringGrid;

// Draws the string grid's cells, the fixed ones in the fixed colour, and edits the
// text column in a GridCellEditor that writes every change straight into the
// table. Each character typed into the editor, or committed to it by an input
// method, passes keyPress before the editor sees it; an input method's text ends
// at the first character refused. The grid's annotations, when it has any, are drawn
// into the cells and told by their tooltips.
class StringGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit StringGridDelegate(StringGrid &grid);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;
    // A cell shows the start of its text on one line, each line break as a mark.
    QString displayText(const QVariant &value, const QLocale &locale) const override;

signals:
    // Setting `key` to 0 discards the character.
    void keyPress(char32_t &key);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool filterInputMethod(QWidget &editor, const QInputMethodEvent &event);
    void paintAnnotatedText(QPainter &painter, const QStyleOptionViewItem &option, const QModelIndex &index,
                            const GridAnnotations &annotations) const;

    StringGrid &m_grid;
    bool m_passingOn = false;
};
