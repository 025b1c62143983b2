#pragma once

#include "FontValue.h"

#include <QString>

// A font as one line of seven fields separated by "|": colour, height, face name,
// pitch (0 default, 1 variable, 2 fixed), pixels per inch, size in points, and four
// flags "y" or "n" for bold, italic, underline and strikeout.

QString FontToText(const FontValue &Font);

// Sets the font field by field from the text; the size, set after the pixels per
// inch, decides the height. An empty text leaves the font as it was. A field that is
// not an integer where one is needed, a missing one among the first six included,
// raises "'<field>' is not a valid integer value" with the fields before it set. A
// pitch outside 0 to 2 is the default pitch; a flag other than "y" is off.
void TextToFont(const QString &Text, FontValue &Font);

// The next token of S: leading delimiters are dropped, then the characters up to the
// next delimiter or the end are taken from S. The delimiter that ends the token
// stays at the front of S. Empty when S is.
QString NextToken(const QString &Delimiters, QString &S);

// Whether the one-character string C is one of the characters of Delimiters.
bool IsDelimiter(const QString &C, const QString &Delimiters);
