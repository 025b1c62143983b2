#pragma once

#include "CheckEngine.h"
#include "LanguageTexts.h"
#include "StringTable.h"

#include <optional>
#include <vector>

// The kinds of finding of every row of a language against its reference, a few bits a
// row: checked all at once when the language or its reference is opened, then the rows
// whose texts change, never the whole table per key. A row whose column 1 holds no
// integer has no findings.
class RowFindings
{
public:
    // Rows 1..reference.itemCount() of `language` against the reference.
    void checkAll(const StringTable &language, const LanguageTexts &reference);
    // Rows first..last again, as far as the reference reaches.
    void checkRows(const StringTable &language, const LanguageTexts &reference, int first, int last);
    void clear();

    FindingKinds kinds(int row) const;
    // The findings of one row with their messages, for telling them.
    std::vector<Finding> findings(const StringTable &language, const LanguageTexts &reference, int row) const;

    // The row with a finding of `wanted` that `step` (1 or -1) rows from `row` leads to,
    // around the end and back to `row` itself; nothing when no row has one.
    std::optional<int> rowFrom(int row, int step, FindingKinds wanted) const;
    // How many rows have a finding.
    int rowsFound() const { return m_rowsFound; }

private:
    std::vector<FindingKinds::Bits> m_kinds; // by row; row 0 is the header's
    int m_rowsFound = 0;
    // Its buffers, kept from row to row.
    mutable RowCheck m_check;
};
