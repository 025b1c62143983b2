#pragma once

#include <QString>

// Shows Qt's own texts (the buttons of message boxes, the folder browser, the font
// dialog, a line edit's context menu) in `locale`, such as "ru" or "de_AT", from the
// translations installed with Qt; an empty locale, or one that Qt has no translation
// for, shows them in English. Returns whether a translation is shown.
bool UseQtTranslation(const QString &locale);
