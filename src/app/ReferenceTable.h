#pragma once

#include "LanguageTexts.h"
#include "StringTable.h"

#include <vector>

// The reference shown beside a language as a string table of the language's layout, for
// what reads a reference that way (the translation memory): its texts are the
// reference's, its item numbers and slot lengths the language's. It copies no text, and
// it is read only: a change raises, having changed nothing. Both must outlive it, and the
// language keep its layout.
class ReferenceTable : public StringTable
{
public:
    ReferenceTable(const StringTable &language, const LanguageTexts &reference);

    int rowCount() const override { return m_language.rowCount(); }
    const QString &cell(int column, int row) const override;
    std::optional<qint32> cellNumber(int column, int row) const override;
    SharedTexts texts() const override { return SharedTexts(m_texts); }
    void setCell(int column, int row, const QString &text) override;
    void replaceAll(int rowCount, std::array<Column, ColumnCount> columns) override;
    void layOut(const std::array<QString, ColumnCount> &headers, const std::vector<qint32> &slotLengths) override;
    void replaceCells(int column, int firstRow, Column cells) override;
    void exchangeTexts(const std::vector<RowSpan> &spans, Column &texts) override;

private:
    [[noreturn]] static void refuseChange();

    const StringTable &m_language;
    // Row by row, each pointing into the reference's content; row 0 empty.
    Column m_texts;
};
