#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

// The position, from 1, of the first surrogate in the text without its partner; 0
// when every surrogate is half of a pair.
qsizetype FirstLoneSurrogate(QStringView text);

// "lone surrogate U+D83D at code unit 5", for the position that FirstLoneSurrogate gave.
QString LoneSurrogateMessage(QStringView text, qsizetype position);
