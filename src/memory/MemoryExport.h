#pragma once

#include "ExchangeDocument.h"
#include "StringTable.h"
#include "TmxFormat.h"
#include "TranslationMemory.h"

#include <QString>
#include <QtGlobal>

#include <vector>

// A match that an export left out: it would not fit its row's slot.
struct MatchTooLong
{
    qint32 item = 0;
    qsizetype units = 0; // the translation's length in UTF-16 code units
    qint32 slot = 0;
};

// Gives each row of `document`, an export of rows 1..itemCount of `language` against
// `reference`, whose text is empty or the same as its reference the memory's match:
// the exact one (the language's own other rows counted) as its text, else the best
// fuzzy one, which the formats mark as unchecked. A match that would not fit the row's
// slot is left out and returned, in the order of the items; one that UTF-8 cannot
// carry is left out unsaid, as the rows of such texts are. Uses every core.
std::vector<MatchTooLong> AddMemoryMatches(ExchangeDocument &document, const StringTable &language,
                                           const StringTable &reference, qint32 itemCount,
                                           const TranslationMemory &memory, const OwnRows *own);

// The language and its reference as a memory: a unit per row whose text is neither
// empty nor its reference, its tuid the item number. Rows whose texts UTF-8 cannot
// carry are left out and their items put into `leftOut`.
TmxDocument LanguageAsTmx(const StringTable &language, const StringTable &reference, qint32 itemCount,
                          const QString &sourceLanguage, const QString &targetLanguage, std::vector<qint32> &leftOut);
