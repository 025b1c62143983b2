/*
 * Keeps the finding bits of each row and answers from them without checking texts again, except in
 * findings(), which works out the messages afresh. checkAll() must size the table before
 * checkRows() can do anything; both keep m_rowsFound equal to the number of rows with bits set.
 * The const findings() shares m_check with checkRows(), so the two must not overlap on one object.
 */
#include "RowFindings.h"

#include "SlotRoom.h"
#include "EveryCore.h"

#include <algorithm>

namespace {

// Rows a core checks at least: below twice as many, one thread checks them faster.
constexpr size_t RowsWorthAThread = 25'000;

FindingKinds kindsOf(RowCheck &check, const StringTable &language, const LanguageTexts &reference, int row)
{
    const std::optional<SlotRoom> slot = TrySlotRoomOfRow(language, row);
    if (!slot)
        return {};
    return check.kinds(*slot, language.cell(StringTable::TextColumn, row), reference.text(row));
}

} // namespace

void RowFindings::checkAll(const StringTable &language, const LanguageTexts &reference)
{
    const int rows = reference.itemCount();
    m_kinds.assign(static_cast<size_t>(rows) + 1, 0);
    m_rowsFound = 0;
    checkRows(language, reference, 1, rows);
}

void RowFindings::checkRows(const StringTable &language, const LanguageTexts &reference, int first, int last)
{
    first = std::max(first, 1);
    // An empty table gives last = -1, so nothing is checked before checkAll() or after clear().
    last = std::min(last, int(m_kinds.size()) - 1);
    if (first > last)
        return;
    const auto begin = m_kinds.begin() + first;
    const auto end = m_kinds.begin() + last + 1;
    const auto found = [begin, end] {
        return int(std::count_if(begin, end, [](FindingKinds::Bits kinds) { return kinds != 0; }));
    };
    // The old count of the range goes out here and its new count comes in below, which spares
    // counting the whole table: with 10 found, 3 of them in the range, this leaves 7, and one
    // found again makes 8.
    m_rowsFound -= found();
    // A million rows take a good part of opening a language with its reference: every
    // core checks a part of them, each but the first with buffers of its own.
    const int rows = last - first + 1;
    RunOnEveryCore(size_t(rows), RowsWorthAThread, [&](size_t part, size_t from, size_t to) {
        RowCheck ownCheck;
        RowCheck &check = part == 0 ? m_check : ownCheck;
        for (size_t index = from; index < to; ++index) {
            const int row = first + int(index);
            m_kinds[static_cast<size_t>(row)] = kindsOf(check, language, reference, row).bits();
        }
    });
    m_rowsFound += found();
}

void RowFindings::clear()
{
    m_kinds.clear();
    // A vector's clear() keeps its memory; this asks for it back.
    m_kinds.shrink_to_fit();
    m_rowsFound = 0;
}

FindingKinds RowFindings::kinds(int row) const
{
    if (row < 0 || row >= int(m_kinds.size()))
        return {};
    return FindingKinds::fromBits(m_kinds[static_cast<size_t>(row)]);
}

std::vector<Finding> RowFindings::findings(const StringTable &language, const LanguageTexts &reference, int row) const
{
    const std::optional<SlotRoom> slot = TrySlotRoomOfRow(language, row);
    if (!slot || row > reference.itemCount())
        return {};
    return m_check.findings(row, *slot, language.cell(StringTable::TextColumn, row), reference.text(row));
}

std::optional<int> RowFindings::rowFrom(int row, int step, FindingKinds wanted) const
{
    const int rows = int(m_kinds.size()) - 1;
    // The test of rows also keeps std::clamp() from a range that ends before it starts.
    if (m_rowsFound == 0 || rows < 1)
        return std::nullopt;
    int candidate = std::clamp(row, 1, rows);
    for (int tried = 0; tried < rows; ++tried) {
        // Adding rows mends the negative remainder: with 5 rows, row 1 and step -1, the remainder
        // is -1, plus 5 is 4, which gives row 5.
        candidate = 1 + ((candidate - 1 + step) % rows + rows) % rows;
        if (FindingKinds::fromBits(m_kinds[static_cast<size_t>(candidate)]).meets(wanted))
            return candidate;
    }
    return std::nullopt;
}
