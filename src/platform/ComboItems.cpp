/*
 * Appends the items, then undoes the selection Qt makes in an empty box.
 */
#include "ComboItems.h"

#include <QComboBox>

void appendItems(QComboBox &box, const QStringList &items)
{
    const QString text = box.currentText();
    const int index = box.currentIndex();
    box.addItems(items);
    if (box.currentIndex() == index)
        return;
    // Setting the index rewrites the edit text, so the text is restored after it.
    box.setCurrentIndex(index);
    box.setEditText(text);
}
