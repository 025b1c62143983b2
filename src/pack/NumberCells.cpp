/*
 * Stores a column as 32-bit values, with two of them reserved to mark an empty cell and a cell
 * whose text lies in m_others. Each assign method starts from clear, and setCell decides how a
 * text is stored. Readers turn the value back into text, so only a text that QString::number would
 * reproduce exactly may be stored as a number.
 */
#include "NumberCells.h"

#include "HugePages.h"
#include "StrictInt.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <optional>

namespace {

// The value of a text that QString::number writes exactly so: no sign but a minus,
// no blank, no leading zero, no "-0", within 32 signed bits.
std::optional<qint32> plainNumber(const QString &text)
{
    const qsizetype size = text.size();
    const bool negative = size > 0 && text[0] == u'-';
    const qsizetype first = negative ? 1 : 0;
    const qsizetype digits = size - first;
    // At most 10 digits keep the sum below 10,000,000,000, well inside qint64, so the 32-bit range
    // can be checked after the loop. "0" passes; "007" and "-0" do not, as they would read back
    // differently.
    if (digits < 1 || digits > 10 || (text[first] == u'0' && (digits > 1 || negative)))
        return std::nullopt;
    qint64 value = 0;
    for (qsizetype i = first; i < size; ++i) {
        const char16_t unit = text[i].unicode();
        if (unit < u'0' || unit > u'9')
            return std::nullopt;
        value = value * 10 + (unit - u'0');
    }
    value = negative ? -value : value;
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(value);
}

} // namespace

void NumberCells::clear(int rowCount)
{
    m_others.clear();
    m_numberTexts.clear();
    std::vector<qint32> values;
    values.reserve(static_cast<size_t>(rowCount));
    // The new buffer is advised while no element is written yet. The assign methods then fill it
    // within the reserved size, so it is not reallocated.
    AdviseHugePages(values.data(), qsizetype(sizeof(qint32)) * rowCount);
    m_values = std::move(values);
}

void NumberCells::assignEmpty(int rowCount)
{
    clear(rowCount);
    m_values.resize(static_cast<size_t>(rowCount), Empty);
}

void NumberCells::assignNumbers(const QString &header, const std::vector<qint32> &values)
{
    clear(static_cast<int>(values.size()) + 1);
    m_values.push_back(Empty);
    m_values.insert(m_values.end(), values.begin(), values.end());
    setCell(0, header);
    // The two values that mark other cells are numbers too, seldom as they come.
    for (size_t row = 1; row < m_values.size(); ++row) {
        // Row 0 is left out, since the header may rightly be marked. A given -2147483648 equals
        // Empty, so setCell files it as the text "-2147483648" under Other.
        if (m_values[row] == Empty || m_values[row] == Other)
            setCell(static_cast<int>(row), QString::number(values[row - 1]));
    }
}

void NumberCells::assignRowNumbers(const QString &header, int count)
{
    clear(count + 1);
    m_values.resize(static_cast<size_t>(count) + 1);
    // Row 0 gets 0 just to make each later element equal its row; the header then replaces it.
    std::iota(m_values.begin(), m_values.end(), 0);
    setCell(0, header);
}

void NumberCells::assignTexts(int rowCount, const std::vector<QString> &texts)
{
    assignEmpty(rowCount);
    const int given = std::min(rowCount, static_cast<int>(texts.size()));
    for (int row = 0; row < given; ++row)
        setCell(row, texts[static_cast<size_t>(row)]);
}

const QString &NumberCells::cell(int row) const
{
    static const QString empty;
    const qint32 value = m_values[static_cast<size_t>(row)];
    if (value == Empty)
        return empty;
    if (value == Other)
        return m_others.find(row)->second;
    // Rows with the same number share one entry. References to an unordered_map's elements survive
    // a rehash, so texts handed out earlier stay valid as more are added.
    const auto [known, added] = m_numberTexts.try_emplace(value);
    if (added)
        known->second = QString::number(value);
    return known->second;
}

QString NumberCells::text(int row) const
{
    const qint32 value = m_values[static_cast<size_t>(row)];
    if (value == Empty || value == Other)
        return cell(row);
    return QString::number(value);
}

std::optional<qint32> NumberCells::number(int row) const
{
    const qint32 value = m_values[static_cast<size_t>(row)];
    // A text such as "007" is kept under Other, so the conversion has to judge it from the text.
    if (value == Empty || value == Other)
        return tryStrToInt(cell(row));
    return value;
}

void NumberCells::setCell(int row, const QString &text)
{
    qint32 &value = m_values[static_cast<size_t>(row)];
    const std::optional<qint32> number = plainNumber(text);
    if (text.isEmpty()) {
        value = Empty;
    } else if (number && *number != Empty && *number != Other) {
        value = *number;
    } else {
        value = Other;
        m_others[row] = text;
    }
}
