#pragma once

#include "NumberCells.h"
#include "SharedTexts.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

// A text for one row of the string table.
struct RowText
{
    qint32 row = 0;
    QString text;
};

// Room for `count` more texts in `texts`, huge pages advised: a step of a million rows
// gathers tens of megabytes of them, and a page fault each 4 KiB would cost more than
// the gathering.
void ReserveRowTexts(std::vector<RowText> &texts, size_t count);

// Rows first to first + count - 1 of the string table.
struct RowSpan
{
    qint32 first = 0;
    qint32 count = 0;
};

// The string table: row 0 is the header, rows 1..ItemCount hold the item number
// (column 0), the slot length (column 1) and the text (column 2). The grid's model
// implements this interface and is the only copy of the texts; the formats read and
// write the table through it. Bulk changes come in one call so that a model can
// announce them as one change.
class StringTable
{
public:
    static constexpr int ColumnCount = 3;
    static constexpr int ItemNumberColumn = 0;
    static constexpr int SlotLengthColumn = 1;
    static constexpr int TextColumn = 2;

    using Column = std::vector<QString>;

    virtual ~StringTable() = default;

    virtual int rowCount() const = 0;
    // Empty text for a cell outside the table. The reference is valid until the
    // table next changes.
    virtual const QString &cell(int column, int row) const = 0;
    // The cell's text by the strict integer conversion (StrictInt.h); nothing when it
    // holds no integer. A table that keeps a column as numbers answers without a text.
    virtual std::optional<qint32> cellNumber(int column, int row) const;
    virtual void setCell(int column, int row, const QString &text) = 0;
    // Column 2 of every row as it stands now, as a copy that costs a few pointers: for
    // work on another thread while the table goes on changing.
    virtual SharedTexts texts() const = 0;
    // Gives the table `rowCount` rows whose cells are the given columns; a column
    // shorter than `rowCount` is padded with empty cells.
    virtual void replaceAll(int rowCount, std::array<Column, ColumnCount> columns) = 0;
    // Gives the table a row per slot under the header row `headers`: row k holds k in
    // decimal, the k-th slot length in decimal and an empty text.
    virtual void layOut(const std::array<QString, ColumnCount> &headers, const std::vector<qint32> &slotLengths) = 0;
    // Replaces the cells of one column from `firstRow` on with `cells`.
    // Raises "Grid index out of range" when they reach past the last row.
    virtual void replaceCells(int column, int firstRow, Column cells) = 0;
    // Gives the rows of `spans`, one after the other, the texts of `texts` and hands
    // back in their place the texts they had: one change, which undoing and redoing a
    // step of many rows needs. The texts are kept as they come, so each is to have room
    // of its own size or to lie in a block of strings (TextInRoomOfItsOwn). Raises "Grid
    // index out of range", having changed nothing, when a row is not in the table or
    // the spans do not hold as many rows as there are texts.
    virtual void exchangeTexts(const std::vector<RowSpan> &spans, Column &texts) = 0;
};

// `text`, or a copy of it in room of its own size when it has room for much more. Qt
// lengthens a string at the offset its data has: a text taken from a block of strings
// (StringBlock) and lengthened, by `+` for one, has room for the block before it, and
// a table of such texts would hold far more than their units.
QString TextInRoomOfItsOwn(const QString &text);

// A table kept in memory column by column: the texts as they are, the item numbers
// and slot lengths as numbers wherever they are plain decimal integers, which they
// are but for the header and a hand-made cell. For the grid's model, the tools and
// the tests.
class MemoryStringTable : public StringTable
{
public:
    // A new grid has two rows, all of them empty.
    explicit MemoryStringTable(int rowCount = 2);

    int rowCount() const override { return m_rowCount; }
    const QString &cell(int column, int row) const override;
    std::optional<qint32> cellNumber(int column, int row) const override;
    void setCell(int column, int row, const QString &text) override;
    SharedTexts texts() const override { return m_texts; }
    void replaceAll(int rowCount, std::array<Column, ColumnCount> columns) override;
    void layOut(const std::array<QString, ColumnCount> &headers, const std::vector<qint32> &slotLengths) override;
    void replaceCells(int column, int firstRow, Column cells) override;
    void exchangeTexts(const std::vector<RowSpan> &spans, Column &texts) override;

    // The text of a cell as a value of its own, which the table does not keep: for a
    // view that shows many cells once each.
    QString cellText(int column, int row) const;

private:
    bool contains(int column, int row) const;
    // Room for `rowCount` texts, obtained as a large buffer.
    static Column emptyTexts(int rowCount);

    int m_rowCount = 0;
    NumberCells m_itemNumbers;
    NumberCells m_slotLengths;
    SharedTexts m_texts;
};
