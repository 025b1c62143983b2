#pragma once

#include <QFrame>
#include <QPointer>
#include <QString>

#include <vector>

class QLabel;
class QModelIndex;
class QTreeWidget;

// One line of a suggestion list, in the words the caller shows.
struct SuggestionLine
{
    QString quality;    // "100 %", "87 %"
    QString text;       // the translation; the list shows its line breaks as the grid does (LineBreakMarks.h)
    QString room;       // "7 of 9"
    QString origin;     // "ru.gz, item 17"
    bool usable = true; // false: shown muted, with the too-long text beside the room, and not applicable
};

// The choice among a few texts for a cell, in a popup of its own just below the cell, so
// that the window beneath keeps its size and every control its place. It knows nothing
// of where the lines come from and brings no text of its own. It takes the font of its
// parent; a caller whose grid has another font sets it.
class SuggestionList : public QFrame // a Qt::Popup window of its own: the main window does not change
{
    Q_OBJECT

public:
    explicit SuggestionList(QWidget *parent);

    // Shows the lines just below `cell` (a rectangle in global coordinates, e.g. the current cell's), the first chosen;
    // kept on the screen (see ScreenPlacement.h). With no lines it shows `emptyText` alone and closes at the next key
    // or click. `tooLongText` is what a muted line shows ("too long").
    void showBelow(const QRect &cell, const std::vector<SuggestionLine> &lines, const QString &emptyText,
                   const QString &tooLongText);
    // The chosen line; -1 while there is none.
    int currentIndex() const;

signals:
    void applied(int index); // Enter, the keypad's Enter or a double click on a usable line; the list closes
    void refused(int index); // the same on a muted line: the list stays, the window plays the tone

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void fill(const std::vector<SuggestionLine> &lines, const QString &tooLongText);
    // Gives the columns the widths their texts need, the translation's within reason.
    void fitColumns();
    QSize listSize() const;
    void choose(int index);
    void giveKeyboardBack();

    QTreeWidget *m_lines;
    QLabel *m_empty;
    std::vector<bool> m_usable;
    // Where the keyboard was when the list opened, and goes back to when it closes.
    QPointer<QWidget> m_focusBefore;
};
