#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// The text a control shows: a button's or label's text, a group box's title, an
// edit's or combo box's edit text.
QString shownText(const QWidget &control);

// The names of the focusable controls in the order that Tab visits them, starting
// after `start` and going once round the window.
QStringList tabChain(QWidget &start);
