/*
 * Presents the texts of one language in the row layout of another without copying either. The
 * constructor lays a view over each reference text, reads of the text column are answered from
 * those views, and reads of other columns go to the language's table. Each changing call ends in
 * the same exception.
 */
#include "ReferenceTable.h"

#include "RuntimeErrors.h"

using namespace Qt::Literals::StringLiterals;

ReferenceTable::ReferenceTable(const StringTable &language, const LanguageTexts &reference) : m_language(language)
{
    m_texts.resize(static_cast<size_t>(std::max(language.rowCount(), 0)));
    // Row 0 is skipped and keeps its empty string.
    for (size_t row = 1; row < m_texts.size(); ++row) {
        const QStringView text = reference.text(int(row));
        // The string only points at the reference's units, so it dangles once the reference is
        // gone.
        m_texts[row] = QString::fromRawData(text.data(), text.size());
    }
}

const QString &ReferenceTable::cell(int column, int row) const
{
    if (column != TextColumn)
        return m_language.cell(column, row);
    // The result is a reference, so a row out of range needs an empty string that outlives the
    // call.
    static const QString none;
    return row >= 0 && static_cast<size_t>(row) < m_texts.size() ? m_texts[static_cast<size_t>(row)] : none;
}

std::optional<qint32> ReferenceTable::cellNumber(int column, int row) const
{
    if (column != TextColumn)
        return m_language.cellNumber(column, row);
    // The language's own number for this cell would be read from its text, not the reference's.
    return StringTable::cellNumber(column, row);
}

void ReferenceTable::refuseChange()
{
    throw GridError(u"The reference language cannot be changed here"_s);
}

void ReferenceTable::setCell(int, int, const QString &)
{
    refuseChange();
}

void ReferenceTable::replaceAll(int, std::array<Column, ColumnCount>)
{
    refuseChange();
}

void ReferenceTable::layOut(const std::array<QString, ColumnCount> &, const std::vector<qint32> &)
{
    refuseChange();
}

void ReferenceTable::replaceCells(int, int, Column)
{
    refuseChange();
}

void ReferenceTable::exchangeTexts(const std::vector<RowSpan> &, Column &)
{
    refuseChange();
}
