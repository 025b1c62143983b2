/*
 * Keeps the string table in memory as two number columns and one column of shared texts. Readers
 * and setCell pick the column by its index, and bulk changes build or swap whole columns where
 * they can. Reads outside the table give an empty result, while writes there throw. Row 0, the
 * header, is stored in the same columns as the rows below it.
 */
#include "StringTable.h"

#include "HugePages.h"
#include "RuntimeErrors.h"
#include "StrictInt.h"

#include <algorithm>

std::optional<qint32> StringTable::cellNumber(int column, int row) const
{
    return tryStrToInt(cell(column, row));
}

MemoryStringTable::MemoryStringTable(int rowCount)
{
    replaceAll(rowCount, {});
}

namespace {

// Room a text may have beyond its units and still be kept as it is.
constexpr qsizetype SpareUnits = 64;

} // namespace

void ReserveRowTexts(std::vector<RowText> &texts, size_t count)
{
    // Reserved first, because the advice applies to the buffer the texts will lie in, its unused
    // capacity included.
    texts.reserve(texts.size() + count);
    AdviseHugePages(texts.data(), qsizetype(texts.capacity() * sizeof(RowText)));
}

// A text kept in the table takes about the room it needs. One that was taken from a
// block of strings and lengthened has room for much of the block before it (see
// StringBlock), as would one the block itself still holds: it is kept as a copy.
QString TextInRoomOfItsOwn(const QString &text)
{
    // A text of 10 units is kept with a capacity of up to 74; from 75 on it is copied.
    if (text.data_ptr().constAllocatedCapacity() <= text.size() + SpareUnits)
        return text;
    return QString(text.constData(), text.size());
}

bool MemoryStringTable::contains(int column, int row) const
{
    return column >= 0 && column < ColumnCount && row >= 0 && row < m_rowCount;
}

StringTable::Column MemoryStringTable::emptyTexts(int rowCount)
{
    Column texts;
    texts.reserve(static_cast<size_t>(rowCount));
    // The advice comes between reserving and resizing: resizing constructs the strings and so
    // touches the memory for the first time.
    AdviseHugePages(texts.data(), qsizetype(sizeof(QString)) * rowCount);
    texts.resize(static_cast<size_t>(rowCount));
    return texts;
}

const QString &MemoryStringTable::cell(int column, int row) const
{
    // Static, so that the reference handed out for a cell outside the table stays valid after the
    // return.
    static const QString outside;
    if (!contains(column, row))
        return outside;
    switch (column) {
    case ItemNumberColumn:
        return m_itemNumbers.cell(row);
    case SlotLengthColumn:
        return m_slotLengths.cell(row);
    default:
        return m_texts[static_cast<size_t>(row)];
    }
}

std::optional<qint32> MemoryStringTable::cellNumber(int column, int row) const
{
    // The base class converts the empty text that cell gives here, so the answer is nothing.
    if (!contains(column, row))
        return StringTable::cellNumber(column, row);
    switch (column) {
    case ItemNumberColumn:
        return m_itemNumbers.number(row);
    case SlotLengthColumn:
        return m_slotLengths.number(row);
    default:
        return StringTable::cellNumber(column, row);
    }
}

QString MemoryStringTable::cellText(int column, int row) const
{
    if (!contains(column, row))
        return {};
    switch (column) {
    case ItemNumberColumn:
        return m_itemNumbers.text(row);
    case SlotLengthColumn:
        return m_slotLengths.text(row);
    default:
        return m_texts[static_cast<size_t>(row)];
    }
}

void MemoryStringTable::setCell(int column, int row, const QString &text)
{
    if (!contains(column, row))
        throw GridError::indexOutOfRange();
    switch (column) {
    case ItemNumberColumn:
        m_itemNumbers.setCell(row, text);
        break;
    case SlotLengthColumn:
        m_slotLengths.setCell(row, text);
        break;
    default:
        // Texts set singly may have been lengthened by the user of the table, so their spare room
        // is dropped here; the bulk calls keep texts as they come.
        m_texts.set(static_cast<size_t>(row), TextInRoomOfItsOwn(text));
        break;
    }
}

void MemoryStringTable::replaceAll(int rowCount, std::array<Column, ColumnCount> columns)
{
    m_itemNumbers.assignTexts(rowCount, columns[ItemNumberColumn]);
    m_slotLengths.assignTexts(rowCount, columns[SlotLengthColumn]);
    Column &texts = columns[TextColumn];
    // Pads a short column with empty texts and cuts a long one, so that every row has exactly one
    // text.
    texts.resize(static_cast<size_t>(rowCount));
    m_texts = SharedTexts(std::move(texts));
    m_rowCount = rowCount;
}

void MemoryStringTable::layOut(const std::array<QString, ColumnCount> &headers, const std::vector<qint32> &slotLengths)
{
    // Three slot lengths make four rows, since the header takes row 0.
    const int rowCount = static_cast<int>(slotLengths.size()) + 1;
    m_itemNumbers.assignRowNumbers(headers[ItemNumberColumn], rowCount - 1);
    m_slotLengths.assignNumbers(headers[SlotLengthColumn], slotLengths);
    Column texts = emptyTexts(rowCount);
    texts[0] = headers[TextColumn];
    m_texts = SharedTexts(std::move(texts));
    m_rowCount = rowCount;
}

void MemoryStringTable::replaceCells(int column, int firstRow, Column cells)
{
    // Comparing with the rows left avoids a sum that could overflow: in a table of 10 rows, 2
    // cells fit from row 8 on and 3 are refused.
    if (column < 0 || column >= ColumnCount || firstRow < 0
        || static_cast<qsizetype>(cells.size()) > m_rowCount - firstRow)
        throw GridError::indexOutOfRange();
    if (column == TextColumn) {
        m_texts.replace(static_cast<size_t>(firstRow), std::move(cells));
        return;
    }
    // The number columns take their cells one at a time, each through setCell.
    for (size_t i = 0; i < cells.size(); ++i)
        setCell(column, firstRow + static_cast<int>(i), cells[i]);
}

void MemoryStringTable::exchangeTexts(const std::vector<RowSpan> &spans, Column &texts)
{
    size_t rows = 0;
    // All spans and the total are checked before the first text moves, so that a throw leaves both
    // the table and `texts` unchanged.
    for (const RowSpan &span : spans) {
        if (span.count < 0 || !contains(TextColumn, span.first) || !contains(TextColumn, span.first + span.count - 1))
            throw GridError::indexOutOfRange();
        rows += static_cast<size_t>(span.count);
    }
    if (rows != texts.size())
        throw GridError::indexOutOfRange();
    auto text = texts.begin();
    for (const RowSpan &span : spans) {
        for (qint32 row = span.first; row < span.first + span.count; ++row, ++text) {
            // The old text is held by value, since set overwrites its place. With spans that do
            // not overlap, a second call with the same arguments puts everything back.
            QString before = m_texts[static_cast<size_t>(row)];
            m_texts.set(static_cast<size_t>(row), std::move(*text));
            *text = std::move(before);
        }
    }
}
