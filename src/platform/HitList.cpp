#include "HitList.h"

#include "RuntimeErrors.h"

HitList::HitList(QWidget *parent) : QWidget(parent)
{
    // It keeps its place in the tab order, as the list box it stands for.
    setFocusPolicy(Qt::StrongFocus);
    hide();
}

void HitList::setRows(std::vector<int> rows)
{
    m_rows = std::move(rows);
    m_itemIndex = -1;
}

void HitList::setItemIndex(int item)
{
    if (item < -1 || item >= count())
        throw RuntimeError(QStringLiteral("List index out of bounds (%1)").arg(item));
    m_itemIndex = item;
}
