#pragma once

#include <QChar>
#include <QString>

// How a line break is shown in the grid and in its editor: as a mark of its own, where
// text layout would show nothing or a blank. Carriage return and line feed look alike.
inline constexpr QChar LineBreakMark = u'\u21B5';

inline bool isLineBreak(QChar character)
{
    return character == u'\r' || character == u'\n';
}

inline QString WithLineBreakMarks(QString text)
{
    for (QChar &character : text)
        if (isLineBreak(character))
            character = LineBreakMark;
    return text;
}
