#pragma once

#include <QString>
#include <QtGlobal>

#include <limits>
#include <optional>
#include <unordered_map>
#include <vector>

// A column of cells that nearly all hold a decimal integer, the item numbers and the
// slot lengths: such a cell is kept as its 32-bit value, 4 bytes where a text of its
// own would take some 80. Any other text, the empty one aside, is kept as it is.
// What a reader sees is the text, always the same as a column of plain texts holds.
class NumberCells
{
public:
    // `rowCount` empty cells.
    void assignEmpty(int rowCount);
    // `header` in row 0, then the given values from row 1 on.
    void assignNumbers(const QString &header, const std::vector<qint32> &values);
    // `header` in row 0, then the row's own number in each of the `count` rows after it.
    void assignRowNumbers(const QString &header, int count);
    // The given texts; cells beyond them are empty.
    void assignTexts(int rowCount, const std::vector<QString> &texts);

    // The text of a cell. The reference stays valid until the column is next
    // assigned as a whole, however its cells change meanwhile.
    const QString &cell(int row) const;
    // The same text as a value of its own, which the column does not keep.
    QString text(int row) const;
    // The text by the strict integer conversion, as tryStrToInt gives it; a cell kept
    // as a number needs no text for it.
    std::optional<qint32> number(int row) const;
    void setCell(int row, const QString &text);

private:
    // Values that stand for a cell that holds no number.
    static constexpr qint32 Empty = std::numeric_limits<qint32>::min();
    static constexpr qint32 Other = Empty + 1;

    void clear(int rowCount);

    std::vector<qint32> m_values; // the number, or Empty, or Other
    // The texts of the Other cells, by row. An entry outlives its cell's next change,
    // so that no reference to it dangles.
    std::unordered_map<int, QString> m_others;
    // The texts of the numbers that cell() has handed out.
    mutable std::unordered_map<qint32, QString> m_numberTexts;
};
