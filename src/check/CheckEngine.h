#pragma once

#include "Finding.h"
#include "StringTable.h"

#include <QtGlobal>

#include <vector>

// What one language holds, counted over its rows.
struct LanguageCounts
{
    qint64 strings = 0;
    qint64 filled = 0;
    qint64 empty = 0;
    qint64 sameAsReference = 0;
    qint64 unitsUsed = 0; // UTF-16 code units of all texts
    qint64 unitsFree = 0; // room left in all slots
};

struct CheckReport
{
    std::vector<Finding> findings; // row by row, in the order of the checks
    LanguageCounts counts;

    qint64 count(Severity severity) const;
};

// Checks rows 1..itemCount of a language: the slot lengths come from column 1, the
// texts from column 2. With a reference (another language of the same pack) each
// text is also compared with the reference's text of the same row. A column 1 that
// is no integer raises the conversion error.
CheckReport CheckLanguage(const StringTable &language, qint32 itemCount, const StringTable *reference = nullptr);
