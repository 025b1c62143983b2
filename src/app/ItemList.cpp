/*
 * Joins the first numbers with commas and puts the count of the rest into an editor text.
 */
#include "ItemList.h"

#include "EditorTexts.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

QString ItemList(const std::vector<qint32> &items, std::size_t named)
{
    QStringList numbers;
    for (std::size_t index = 0; index < std::min(items.size(), named); ++index)
        numbers.append(QString::number(items[index]));
    const QString list = numbers.join(u", "_s);
    if (items.size() <= named)
        return list;
    // Five items with `named` 3 give 2 here; the subtraction cannot wrap, since the size exceeds
    // `named`.
    return EditorString(EditorText::MoreItems).arg(list).arg(items.size() - named);
}
