#pragma once

#include "ExchangeDocument.h"
#include "Finding.h"
#include "StringTable.h"

#include <QString>
#include <QtGlobal>

#include <vector>

// Something said about one row of an exchange file.
struct ImportMessage
{
    qint64 line = 0;
    QString item; // as the file gives it, empty when the row names none
    QString text;
};

// What the check engine finds in a text that the import puts into a row.
struct ImportFinding
{
    qint64 line = 0;
    Finding finding;
};

struct LanguageImport
{
    std::vector<ImportMessage> refused;
    std::vector<ImportMessage> notes; // texts cut to their slot, fuzzy rows left as they were
    std::vector<ImportFinding> found; // in the rows it changes, against the file's source
    qint64 changed = 0;               // rows whose text the import replaced with another

    qint64 count(Severity severity) const;
};

// Checks every row of the file against rows 1..itemCount of the language before it
// changes anything: the item must be one of the pack's and come once, a slot or room
// that the file gives must be the pack's, and the text must hold no lone surrogate or
// U+0000 and fit its slot in UTF-16 code units. With `cut` a text over its slot is cut
// at a character boundary instead of refused. Only when no row is refused do the
// texts go into column 2. Each text that changes a row is checked as `check` checks it,
// against the row's source in the file where it has one. Empty texts and fuzzy rows are not translated and keep the
// language's text, as do the rows the file does not mention.
LanguageImport ImportLanguage(StringTable &language, qint32 itemCount, const ExchangeDocument &document, bool cut);
