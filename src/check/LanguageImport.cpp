/*
 * Brings the texts of an exchange document into a language table, all or nothing. Each row goes
 * through RowImport, which only reads the table and collects refusals, notes, findings and pending
 * changes. ImportLanguage writes the pending changes after the last row, and only if none was
 * refused, so one bad row leaves the table untouched.
 */
#include "LanguageImport.h"

#include "CheckEngine.h"
#include "Counted.h"
#include "SlotRoom.h"
#include "Surrogates.h"

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Item numbers are plain decimal digits.
std::optional<qint32> itemNumber(QStringView text)
{
    // Nine digits reach at most 999999999, which fits a qint32, so the sum below cannot overflow.
    // Leading zeros are allowed: "007" is item 7.
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    qint32 value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// A text that passed its checks and waits until all rows have been seen.
struct Change
{
    qint32 item;
    QString text;
};

class RowImport
{
public:
    // The result, the changes and the table are held by reference and must outlive this object.
    // The vector of first lines has one element more than there are items, since items count from
    // 1 and index it directly.
    RowImport(const StringTable &language, qint32 itemCount, bool cut, LanguageImport &result,
              std::vector<Change> &changes)
        : m_language(language), m_itemCount(itemCount), m_cut(cut), m_result(result), m_changes(changes),
          m_firstLine(static_cast<size_t>(std::max<qint32>(itemCount, 0)) + 1, NotYet)
    {
    }

    // The checks run from the item to its slot and then to its text, and the first refusal ends
    // the row, so a row is refused at most once. The slot is compared before the empty and fuzzy
    // exits: an untranslated row with a wrong slot still stops the import.
    void take(const ExchangeRow &row)
    {
        const std::optional<qint32> item = itemNumber(row.item);
        if (row.item.isEmpty()) {
            refuse(row, u"the row names no item"_s);
            return;
        }
        if (!item || *item < 1 || *item > m_itemCount) {
            refuse(row, u"no such item in the pack, which has items 1 to %1"_s.arg(m_itemCount));
            return;
        }
        qint64 &firstLine = m_firstLine[static_cast<size_t>(*item)];
        if (firstLine != NotYet) {
            refuse(row, u"the item comes again; it came first at line %1"_s.arg(firstLine));
            return;
        }
        // Noted before the remaining checks, so a second row for the item is refused even when the
        // first was empty, fuzzy or refused itself.
        firstLine = row.line;

        const SlotRoom slot = SlotRoomOfRow(m_language, *item);
        if (row.slot && *row.slot != slot.slotLength) {
            refuse(row, u"the file gives a slot of %1, the pack has %2"_s.arg(*row.slot).arg(slot.slotLength));
            return;
        }
        if (row.room && *row.room != slot.room) {
            refuse(row, u"the file gives a room of %1, the pack has %2"_s.arg(*row.room).arg(slot.room));
            return;
        }
        if (row.text.isEmpty())
            return;
        if (row.fuzzy) {
            note(row, u"marked fuzzy, left as it was"_s);
            return;
        }
        if (const qsizetype at = FirstLoneSurrogate(row.text)) {
            refuse(row, LoneSurrogateMessage(row.text, at));
            return;
        }
        if (const qsizetype zero = row.text.indexOf(QChar(0)); zero >= 0) {
            refuse(row, u"U+0000 at code unit %1, which a slot cannot keep"_s.arg(zero + 1));
            return;
        }
        QString text = row.text;
        const qsizetype units = text.size();
        if (units > slot.room) {
            if (!m_cut) {
                refuse(row, u"text of %1 is over its slot of %2"_s
                                .arg(Counted(units, u"UTF-16 code unit", u"UTF-16 code units"))
                                .arg(slot.slotLength));
                return;
            }
            // The cut may end below the room to keep a character whole, so the note gives the
            // length really reached.
            text = CutToUnits(text, slot.room).toString();
            note(row, u"cut from %1 to %2 UTF-16 code units to fit its slot of %3"_s.arg(units)
                          .arg(text.size())
                          .arg(slot.slotLength));
        }
        // Compared after the cut: a text that only matches the table once shortened keeps its note
        // but counts as no change and gets no findings.
        if (text == m_language.cell(StringTable::TextColumn, *item))
            return;
        // nullopt says that the file gives no source, which differs from a source that is there
        // but empty.
        const std::optional<QStringView> source = row.hasSource ? std::optional<QStringView>(row.source) : std::nullopt;
        for (Finding &finding : m_check.findings(*item, SlotRoomOf(slot.slotLength, text), text, source))
            m_result.found.push_back({row.line, std::move(finding)});
        m_changes.push_back({*item, std::move(text)});
    }

private:
    static constexpr qint64 NotYet = -1;

    void refuse(const ExchangeRow &row, const QString &text) { m_result.refused.push_back({row.line, row.item, text}); }
    void note(const ExchangeRow &row, const QString &text) { m_result.notes.push_back({row.line, row.item, text}); }

    const StringTable &m_language;
    qint32 m_itemCount;
    bool m_cut;
    LanguageImport &m_result;
    std::vector<Change> &m_changes;
    std::vector<qint64> m_firstLine; // by item
    RowCheck m_check;
};

} // namespace

qint64 LanguageImport::count(Severity severity) const
{
    return std::count_if(found.begin(), found.end(),
                         [severity](const ImportFinding &each) { return SeverityOf(each.finding.kind) == severity; });
}

LanguageImport ImportLanguage(StringTable &language, qint32 itemCount, const ExchangeDocument &document, bool cut)
{
    LanguageImport result;
    std::vector<Change> changes;
    RowImport import(language, itemCount, cut, result, changes);
    for (const ExchangeRow &row : document.rows)
        import.take(row);
    // The notes and findings gathered so far still go back to the caller, while changed stays 0.
    if (!result.refused.empty())
        return result;
    for (const Change &change : changes)
        language.setCell(StringTable::TextColumn, change.item, change.text);
    result.changed = qint64(changes.size());
    return result;
}
