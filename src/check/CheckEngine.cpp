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

} // namespace

qint64 CheckReport::count(Severity severity) const
{
    return std::count_if(findings.begin(), findings.end(),
                         [severity](const Finding &finding) { return SeverityOf(finding.kind) == severity; });
}

FindingKinds RowCheck::kinds(const SlotRoom &slot, QStringView text, std::optional<QStringView> reference)
{
    FindingKinds found;
    if (slot.isOver())
        found.add(FindingKind::OverSlot);
    if (FirstLoneSurrogate(text))
        found.add(FindingKind::LoneSurrogate);
    if (reference)
        compare(text, *reference, found);
    if (slot.isFull())
        found.add(FindingKind::SlotFull);
    return found;
}

void RowCheck::compare(QStringView text, QStringView reference, FindingKinds &found)
{
    if (text.isEmpty()) {
        if (!reference.isEmpty())
            found.add(FindingKind::EmptyText);
        return;
    }
    if (!m_placeholders.agree(text, reference))
        found.add(FindingKind::PlaceholdersDiffer);
    if (lineBreakCount(text) != lineBreakCount(reference))
        found.add(FindingKind::LineBreakCount);
    if (!sameLeadingEdge(text, reference) || !sameTrailingEdge(text, reference))
        found.add(FindingKind::EdgeWhitespace);
    if (text == reference && hasLetter(text))
        found.add(FindingKind::SameAsReference);
}

std::vector<Finding> RowCheck::findings(qint32 item, const SlotRoom &slot, QStringView text,
                                        std::optional<QStringView> reference)
{
    std::vector<Finding> told;
    const FindingKinds found = kinds(slot, text, reference);
    if (found.isEmpty())
        return told;
    // The kinds that compare with the reference are only ever found with one.
    const QStringView referenceText = reference.value_or(QStringView());
    for (const FindingKind kind : AllFindingKinds) {
        if (found.has(kind))
            told.push_back({item, kind, message(kind, slot, text, referenceText)});
    }
    return told;
}

QString RowCheck::message(FindingKind kind, const SlotRoom &slot, QStringView text, QStringView reference) const
{
    switch (kind) {
    case FindingKind::OverSlot:
        return u"text of %1 UTF-16 code units is over its slot of %2"_s.arg(slot.used).arg(slot.slotLength);
    case FindingKind::LoneSurrogate:
        return LoneSurrogateMessage(text, FirstLoneSurrogate(text));
    case FindingKind::PlaceholdersDiffer:
        return u"placeholders \"%1\" differ from the reference's \"%2\""_s.arg(Placeholders::list(text),
                                                                               Placeholders::list(reference));
    case FindingKind::LineBreakCount:
        return u"%1 line breaks where the reference has %2"_s.arg(lineBreakCount(text)).arg(lineBreakCount(reference));
    case FindingKind::EdgeWhitespace: {
        const bool leading = !sameLeadingEdge(text, reference);
        const bool trailing = !sameTrailingEdge(text, reference);
        return u"%1 spaces or line breaks differ from the reference"_s.arg(leading && trailing
                                                                               ? u"leading and trailing"_s
                                                                           : leading ? u"leading"_s
                                                                                     : u"trailing"_s);
    }
    case FindingKind::EmptyText:
        return u"empty where the reference has a text"_s;
    case FindingKind::SameAsReference:
        return u"same text as the reference, perhaps not translated"_s;
    case FindingKind::SlotFull:
        break;
    }
    return u"fills its slot of %1 to the last unit"_s.arg(slot.slotLength);
}

CheckReport CheckLanguage(const StringTable &language, qint32 itemCount, const StringTable *reference)
{
    CheckReport report;
    RowCheck check;
    LanguageCounts &counts = report.counts;
    for (qint32 row = 1; row <= itemCount; ++row) {
        const SlotRoom slot = SlotRoomOfRow(language, row);
        const QString &text = language.cell(StringTable::TextColumn, row);
        ++counts.strings;
        ++(text.isEmpty() ? counts.empty : counts.filled);
        counts.unitsUsed += slot.used;
        counts.unitsFree += slot.left;
        std::optional<QStringView> referenceText;
        if (reference)
            referenceText = reference->cell(StringTable::TextColumn, row);
        std::vector<Finding> found = check.findings(row, slot, text, referenceText);
        for (Finding &finding : found) {
            counts.sameAsReference += finding.kind == FindingKind::SameAsReference;
            report.findings.push_back(std::move(finding));
        }
    }
    return report;
}
