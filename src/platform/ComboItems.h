#pragma once

#include <QStringList>

class QComboBox;

// Appends items to a combo box's list the way the original list of strings took them:
// the box's text stays as it was, where Qt would select the first item of a box that
// was empty before.
void appendItems(QComboBox &box, const QStringList &items);
