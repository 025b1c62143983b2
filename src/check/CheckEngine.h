#pragma once

#include "Finding.h"
#include "Placeholders.h"
#include "StringTable.h"

#include <QStringView>
#include <QtGlobal>

#include <optional>
#include <vector>

struct SlotRoom;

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
// text is also compared with the reference's text of the same row, and rows of the
// same reference text translated differently are told once, at the first of them
// (FindInconsistentTranslations). A column 1 that is no integer raises the conversion error.
CheckReport CheckLanguage(const StringTable &language, qint32 itemCount, const StringTable *reference = nullptr);

// The checks of one row at a time, for a caller that keeps the findings of every row
// of a language and checks a row again whenever its text changes. It keeps its
// buffers from row to row, so that checking allocates nothing.
class RowCheck
{
public:
    // The kinds of finding of a row, without their messages: the fast way over many rows.
    FindingKinds kinds(const SlotRoom &slot, QStringView text, std::optional<QStringView> reference);
    // The findings of the row of item `item`, messages included, in the order of the checks.
    std::vector<Finding> findings(qint32 item, const SlotRoom &slot, QStringView text,
                                  std::optional<QStringView> reference);

private:
    Placeholders m_placeholders;
};
