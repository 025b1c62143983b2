/*
 * Both lookups read the first-change map; a row typed back to its opened text counts as unedited.
 */
#include "EditedRows.h"

bool EditedRows::isEdited(int row, const QString &current) const
{
    const auto opened = m_opened.find(row);
    return opened != m_opened.end() && opened->second != current;
}

std::optional<QString> EditedRows::openedText(int row) const
{
    const auto opened = m_opened.find(row);
    if (opened == m_opened.end())
        return std::nullopt;
    return opened->second;
}
