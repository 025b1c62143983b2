#pragma once

#include "StringTable.h"
#include "TranslationMemory.h"

#include <QString>
#include <QtGlobal>

#include <vector>

enum class FillScope {
    Untranslated,    // rows whose text is empty or the same as their reference
    EveryExactMatch, // every row with an exact match
};

// What a fill must tell of one row it did not fill as the memory would have it.
struct FillNotice
{
    enum Kind { WouldNotFit, SeveralTranslations };
    Kind kind = WouldNotFit;
    qint32 item = 0;
    qsizetype units = 0;        // WouldNotFit: the translation's length
    qint32 slot = 0;            // WouldNotFit: the row's slot length
    qsizetype translations = 0; // SeveralTranslations: how many different ones
    MemoryOrigin taken;         // SeveralTranslations: the pair that was taken
};

struct FillPlan
{
    std::vector<int> rows;     // the rows that change, ascending
    StringTable::Column texts; // their new texts, each in room of its own
    qint64 filled = 0;         // rows.size()
    qint64 alreadyEqual = 0;   // an exact match equal to the text the row has
    qint64 fuzzyOnly = 0;      // no exact match, a fuzzy one (never filled)
    qint64 wouldNotFit = 0;    // an exact match longer than the slot
    qint64 noMatch = 0;        // rows in scope with neither
    std::vector<int> wouldNotFitRows;
    std::vector<FillNotice> notices; // in the order of the rows
};

// Works out a fill of rows 1..itemCount of `language` from the memory and the
// language's own other rows, without changing anything. Uses every core.
FillPlan PlanFill(const StringTable &language, const StringTable &reference, qint32 itemCount,
                  const TranslationMemory &memory, const OwnRows *own, FillScope scope);
