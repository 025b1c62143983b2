#pragma once

#include "StringTable.h"
#include "TranslationMemory.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <functional>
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

// Of each row of a reference, whether the memory holds no exact match for its text but a
// fuzzy one. Telling a fuzzy match from none takes a fill most of its time; the window
// works this out beside itself as it reads the memory, so that a fill need not.
class FuzzyOnlyRows
{
public:
    using SourceOfRow = std::function<QStringView(int row)>;

    FuzzyOnlyRows() = default;
    // Of rows 1..itemCount, whose reference texts `sourceOf` gives. Uses every core.
    FuzzyOnlyRows(const TranslationMemory &memory, qint32 itemCount, const SourceOfRow &sourceOf);

    qint32 itemCount() const { return qint32(m_fuzzyOnly.size()); }
    bool isFuzzyOnly(int row) const { return m_fuzzyOnly[size_t(row - 1)] != 0; }

private:
    std::vector<quint8> m_fuzzyOnly; // of rows 1.., 1 for a fuzzy match alone
};

// Works out a fill of rows 1..itemCount of `language` from the memory and the
// language's own other rows, without changing anything. Uses every core. A row that
// nothing matches exactly is told a fuzzy match by `fuzzyOnly` when it is given (worked
// out from the same memory and reference texts, of as many rows), else by a lookup.
FillPlan PlanFill(const StringTable &language, const StringTable &reference, qint32 itemCount,
                  const TranslationMemory &memory, const OwnRows *own, FillScope scope,
                  const FuzzyOnlyRows *fuzzyOnly = nullptr);
