#include "CheckEngine.h"

#include "Placeholders.h"
#include "SlotRoom.h"
#include "Surrogates.h"

#include <QChar>
#include <QStringView>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r';
}

// CR is the editor's line break and LF the file's; CR LF counts once.
qsizetype lineBreakCount(QStringView text)
{
    qsizetype count = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] == u'\n' || (text[i] == u'\r' && (i + 1 == n || text[i + 1] != u'\n')))
            ++count;
    }
    return count;
}

bool isEdgeSpace(QChar c)
{
    return c == u' ' || isLineBreak(c);
}

bool sameEdge(QChar a, QChar b)
{
    return isLineBreak(a) ? isLineBreak(b) : a == b;
}

bool sameLeadingEdge(QStringView a, QStringView b)
{
    qsizetype i = 0;
    for (; i < a.size() && i < b.size() && isEdgeSpace(a[i]) && isEdgeSpace(b[i]); ++i) {
        if (!sameEdge(a[i], b[i]))
            return false;
    }
    const bool aGoesOn = i < a.size() && isEdgeSpace(a[i]);
    const bool bGoesOn = i < b.size() && isEdgeSpace(b[i]);
    return !aGoesOn && !bGoesOn;
}

bool sameTrailingEdge(QStringView a, QStringView b)
{
    qsizetype i = a.size() - 1;
    qsizetype j = b.size() - 1;
    for (; i >= 0 && j >= 0 && isEdgeSpace(a[i]) && isEdgeSpace(b[j]); --i, --j) {
        if (!sameEdge(a[i], b[j]))
            return false;
    }
    const bool aGoesOn = i >= 0 && isEdgeSpace(a[i]);
    const bool bGoesOn = j >= 0 && isEdgeSpace(b[j]);
    return !aGoesOn && !bGoesOn;
}

// Numbers, signs and emoji read the same in every language: such a text is no sign
// of a missing translation.
bool hasLetter(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

// The findings of one row, errors first, then warnings, then infos.
class RowChecker
{
public:
    explicit RowChecker(CheckReport &report) : m_report(report) {}

    void check(qint32 item, const SlotRoom &slot, QStringView text, const QString *reference)
    {
        if (slot.isOver())
            add(item, FindingKind::OverSlot,
                u"text of %1 UTF-16 code units is over its slot of %2"_s.arg(slot.used).arg(slot.slotLength));
        if (const qsizetype at = FirstLoneSurrogate(text))
            add(item, FindingKind::LoneSurrogate, LoneSurrogateMessage(text, at));
        if (reference)
            compare(item, text, *reference);
        if (slot.isFull())
            add(item, FindingKind::SlotFull, u"fills its slot of %1 to the last unit"_s.arg(slot.slotLength));
    }

private:
    void compare(qint32 item, QStringView text, QStringView reference)
    {
        if (text.isEmpty()) {
            if (!reference.isEmpty())
                add(item, FindingKind::EmptyText, u"empty where the reference has a text"_s);
            return;
        }
        if (!m_placeholders.agree(text, reference))
            add(item, FindingKind::PlaceholdersDiffer,
                u"placeholders \"%1\" differ from the reference's \"%2\""_s.arg(Placeholders::list(text),
                                                                                Placeholders::list(reference)));
        const qsizetype breaks = lineBreakCount(text);
        const qsizetype referenceBreaks = lineBreakCount(reference);
        if (breaks != referenceBreaks)
            add(item, FindingKind::LineBreakCount,
                u"%1 line breaks where the reference has %2"_s.arg(breaks).arg(referenceBreaks));
        const bool leading = !sameLeadingEdge(text, reference);
        const bool trailing = !sameTrailingEdge(text, reference);
        if (leading || trailing)
            add(item, FindingKind::EdgeWhitespace,
                u"%1 spaces or line breaks differ from the reference"_s.arg(leading && trailing
                                                                                ? u"leading and trailing"_s
                                                                            : leading ? u"leading"_s
                                                                                      : u"trailing"_s));
        if (text == reference && hasLetter(text)) {
            ++m_report.counts.sameAsReference;
            add(item, FindingKind::SameAsReference, u"same text as the reference, perhaps not translated"_s);
        }
    }

    void add(qint32 item, FindingKind kind, QString message)
    {
        m_report.findings.push_back({item, kind, std::move(message)});
    }

    CheckReport &m_report;
    Placeholders m_placeholders;
};

} // namespace

qint64 CheckReport::count(Severity severity) const
{
    return std::count_if(findings.begin(), findings.end(),
                         [severity](const Finding &finding) { return SeverityOf(finding.kind) == severity; });
}

CheckReport CheckLanguage(const StringTable &language, qint32 itemCount, const StringTable *reference)
{
    CheckReport report;
    RowChecker checker(report);
    LanguageCounts &counts = report.counts;
    for (qint32 row = 1; row <= itemCount; ++row) {
        const SlotRoom slot = SlotRoomOfRow(language, row);
        const QString &text = language.cell(StringTable::TextColumn, row);
        ++counts.strings;
        ++(text.isEmpty() ? counts.empty : counts.filled);
        counts.unitsUsed += slot.used;
        counts.unitsFree += slot.left;
        checker.check(row, slot, text, reference ? &reference->cell(StringTable::TextColumn, row) : nullptr);
    }
    return report;
}
