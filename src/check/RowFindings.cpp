#include "RowFindings.h"

#include "SlotRoom.h"

#include <algorithm>

void RowFindings::checkAll(const StringTable &language, const LanguageTexts &reference)
{
    const int rows = reference.itemCount();
    m_kinds.assign(static_cast<size_t>(rows) + 1, 0);
    m_rowsFound = 0;
    for (int row = 1; row <= rows; ++row) {
        const FindingKinds found = check(language, reference, row);
        m_kinds[static_cast<size_t>(row)] = found.bits();
        m_rowsFound += !found.isEmpty();
    }
}

void RowFindings::checkRow(const StringTable &language, const LanguageTexts &reference, int row)
{
    if (row < 1 || row >= int(m_kinds.size()))
        return;
    quint8 &kept = m_kinds[static_cast<size_t>(row)];
    const FindingKinds found = check(language, reference, row);
    m_rowsFound += int(!found.isEmpty()) - int(kept != 0);
    kept = found.bits();
}

void RowFindings::clear()
{
    m_kinds.clear();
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

std::optional<int> RowFindings::rowFrom(int row, int step) const
{
    const int rows = int(m_kinds.size()) - 1;
    if (m_rowsFound == 0 || rows < 1)
        return std::nullopt;
    int candidate = std::clamp(row, 1, rows);
    for (int tried = 0; tried < rows; ++tried) {
        candidate = 1 + ((candidate - 1 + step) % rows + rows) % rows;
        if (m_kinds[static_cast<size_t>(candidate)] != 0)
            return candidate;
    }
    return std::nullopt;
}

FindingKinds RowFindings::check(const StringTable &language, const LanguageTexts &reference, int row) const
{
    const std::optional<SlotRoom> slot = TrySlotRoomOfRow(language, row);
    if (!slot)
        return {};
    return m_check.kinds(*slot, language.cell(StringTable::TextColumn, row), reference.text(row));
}
