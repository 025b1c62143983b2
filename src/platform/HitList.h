#pragma once

#include <QString>
#include <QWidget>

#include <vector>

// The search's list of hits: a list box that is never shown, whose items are row
// numbers in ascending order and whose selected item is the current hit. It keeps
// the numbers themselves, so that a search hitting most of a million rows stays
// instant, and shows each as its decimal text.
class HitList : public QWidget
{
    Q_OBJECT

public:
    explicit HitList(QWidget *parent = nullptr);

    void setRows(std::vector<int> rows);
    int count() const { return static_cast<int>(m_rows.size()); }
    int row(int item) const { return m_rows.at(static_cast<size_t>(item)); }
    QString itemText(int item) const { return QString::number(row(item)); }

    // -1 when nothing is selected.
    int itemIndex() const { return m_itemIndex; }
    void setItemIndex(int item);

private:
    std::vector<int> m_rows;
    int m_itemIndex = -1;
};
