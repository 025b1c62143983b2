#pragma once

#include <QString>

#include <optional>
#include <unordered_map>

// The texts as they were opened, kept for the rows that have changed since: enough to
// tell an edited row and to put its text back, without a second copy of every text.
class EditedRows
{
public:
    // The table holds the texts of a file, or of a new layout, once more.
    void clear() { m_opened.clear(); }
    // `row` is about to change from `text`; only its first change is kept.
    void aboutToChange(int row, const QString &text) { m_opened.try_emplace(row, text); }
    // Whether `current`, the text of `row` now, is another than the one opened.
    bool isEdited(int row, const QString &current) const;
    // The text of `row` as opened; nothing for a row that never changed.
    std::optional<QString> openedText(int row) const;

private:
    std::unordered_map<int, QString> m_opened;
};
