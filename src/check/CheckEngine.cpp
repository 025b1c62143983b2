/*
 * Checks a language's texts against their slots and, when there is one, against a reference.
 * CheckLanguage makes two passes: one goes through the rows with a single RowCheck, the other
 * looks for inconsistent translations across the table, and their findings are merged by item. For
 * each row RowCheck::kinds scans the text once and collects a set of finding kinds, which
 * RowCheck::findings turns into messages. The messages work out their details again from the
 * texts, so a row without findings pays only for the scan and the comparisons.
 */
#include "CheckEngine.h"

#include "Counted.h"
#include "InconsistentTranslations.h"
#include "Placeholders.h"
#include "SlotRoom.h"
#include "Surrogates.h"
#include "TwoHalves.h"

#include <QChar>
#include <QStringView>

#include <algorithm>
#include <exception>
#include <iterator>

using namespace Qt::StringLiterals;

namespace {

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r';
}

// What one pass over a text tells the checks. Most units are letters, which cost
// one comparison each.
struct TextScan
{
    qsizetype lineBreaks = 0; // CR is the editor's line break and LF the file's; CR LF counts once
    bool hasPercent = false;
    bool hasLoneSurrogate = false;

    explicit TextScan(QStringView text)
    {
        const char16_t *units = text.utf16();
        const qsizetype n = text.size();
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t u = units[i];
            // CR and LF lie below '%', so the units above it matter only when they are surrogates.
            if (u > u'%' && !QChar::isSurrogate(u))
                continue;
            if (u == u'\n') {
                ++lineBreaks;
            } else if (u == u'\r') {
                // A CR before an LF adds nothing, as the LF is counted on the next turn:
                // "a\r\nb\r" has two breaks, the LF and the last CR.
                lineBreaks += i + 1 == n || units[i + 1] != u'\n';
            } else if (u == u'%') {
                hasPercent = true;
            } else if (QChar::isSurrogate(u)) {
                // A proper pair is stepped over whole; otherwise its low half would be met next
                // and taken for a lone one.
                if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(units[i + 1]))
                    ++i;
                else
                    hasLoneSurrogate = true;
            }
        }
    }
};

bool isEdgeSpace(QChar c)
{
    return c == u' ' || isLineBreak(c);
}

bool sameEdge(QChar a, QChar b)
{
    // Line breaks match each other whichever character they are, so a CR in one text may stand
    // where the other has an LF; a space matches only a space.
    return isLineBreak(a) ? isLineBreak(b) : a == b;
}

bool sameLeadingEdge(QStringView a, QStringView b)
{
    qsizetype i = 0;
    for (; i < a.size() && i < b.size() && isEdgeSpace(a[i]) && isEdgeSpace(b[i]); ++i) {
        if (!sameEdge(a[i], b[i]))
            return false;
    }
    // The loop stops when either run of edge characters ends, so a run that goes on is the longer
    // one: with two spaces before a and one before b, i is 1 and aGoesOn is true.
    const bool aGoesOn = i < a.size() && isEdgeSpace(a[i]);
    const bool bGoesOn = i < b.size() && isEdgeSpace(b[i]);
    return !aGoesOn && !bGoesOn;
}

bool sameTrailingEdge(QStringView a, QStringView b)
{
    // Each text has its own index, since the last characters sit at different positions when the
    // lengths differ; -1 means that the text is used up.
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

// The kinds of finding that come from comparing a text with its reference.
void compare(Placeholders &placeholders, QStringView text, const TextScan &scanned, QStringView reference,
             FindingKinds &found)
{
    // An empty text gets at most this one finding: going on could also report its missing
    // placeholders, line breaks and edge spaces.
    if (text.isEmpty()) {
        if (!reference.isEmpty())
            found.add(FindingKind::EmptyText);
        return;
    }
    const TextScan referenceScanned(reference);
    if ((scanned.hasPercent || referenceScanned.hasPercent) && !placeholders.agree(text, reference))
        found.add(FindingKind::PlaceholdersDiffer);
    if (scanned.lineBreaks != referenceScanned.lineBreaks)
        found.add(FindingKind::LineBreakCount);
    if (!sameLeadingEdge(text, reference) || !sameTrailingEdge(text, reference))
        found.add(FindingKind::EdgeWhitespace);
    // An identical "100%" is passed over for want of a letter, while an identical "OK" is
    // reported.
    if (text == reference && hasLetter(text))
        found.add(FindingKind::SameAsReference);
}

QString messageOf(FindingKind kind, const SlotRoom &slot, QStringView text, QStringView reference)
{
    switch (kind) {
    case FindingKind::OverSlot:
        return u"text of %1 is over its slot of %2"_s.arg(Counted(slot.used, u"UTF-16 code unit", u"UTF-16 code units"))
            .arg(slot.slotLength);
    case FindingKind::LoneSurrogate:
        return LoneSurrogateMessage(text, FirstLoneSurrogate(text));
    case FindingKind::PlaceholdersDiffer:
        return u"placeholders \"%1\" differ from the reference's \"%2\""_s.arg(Placeholders::list(text),
                                                                               Placeholders::list(reference));
    case FindingKind::LineBreakCount:
        return u"%1 where the reference has %2"_s.arg(Counted(TextScan(text).lineBreaks, u"line break", u"line breaks"))
            .arg(TextScan(reference).lineBreaks);
    case FindingKind::EdgeWhitespace: {
        // The kind says only that an edge differs, so both are compared again; if the leading one
        // agrees, it must be the trailing one.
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
    case FindingKind::Inconsistent: // a finding of many rows, told by CheckLanguage with its items
    case FindingKind::SlotFull:
        break;
    }
    // Inconsistent does not get here, as kinds() never adds it, so this sentence is SlotFull's.
    return u"fills its slot of %1 to the last unit"_s.arg(slot.slotLength);
}

// Below this many rows a thread costs more than it saves.
constexpr qint32 RowsWorthASecondThread = 20'000;

CheckReport checkEachRow(const StringTable &language, qint32 itemCount, const StringTable *reference)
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
        // Unset means that there is no reference at all; a set but empty view is a reference row
        // without text, which is still compared.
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

} // namespace

qint64 CheckReport::count(Severity severity) const
{
    return std::count_if(findings.begin(), findings.end(),
                         [severity](const Finding &finding) { return SeverityOf(finding.kind) == severity; });
}

FindingKinds RowCheck::kinds(const SlotRoom &slot, QStringView text, std::optional<QStringView> reference)
{
    FindingKinds found;
    const TextScan scanned(text);
    if (slot.isOver())
        found.add(FindingKind::OverSlot);
    if (scanned.hasLoneSurrogate)
        found.add(FindingKind::LoneSurrogate);
    if (reference)
        compare(m_placeholders, text, scanned, *reference, found);
    if (slot.isFull())
        found.add(FindingKind::SlotFull);
    return found;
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
    // The order of AllFindingKinds decides the order of the findings, not the order in which
    // kinds() added them.
    for (const FindingKind kind : AllFindingKinds) {
        if (found.has(kind))
            told.push_back({item, kind, messageOf(kind, slot, text, referenceText)});
    }
    return told;
}

CheckReport CheckLanguage(const StringTable &language, qint32 itemCount, const StringTable *reference)
{
    CheckReport report;
    std::vector<Finding> inconsistent;
    std::exception_ptr inconsistentFailed;
    // The two passes share no result: this one writes only `report`, the other only `inconsistent`
    // and `inconsistentFailed`, so neither waits for the other's data.
    const auto checkRows = [&] { report = checkEachRow(language, itemCount, reference); };
    const auto findInconsistent = [&] {
        try {
            if (reference)
                inconsistent = FindInconsistentTranslations(language, itemCount, *reference);
        } catch (...) {
            // Kept until both passes have ended and then rethrown by CheckLanguage itself, so that
            // no exception of this pass leaves the function that RunSideBySide is given.
            inconsistentFailed = std::current_exception();
        }
    };
    // Rows that share a source are found across the table, beside the checks of each
    // row when there are enough of them: both only read it.
    if (reference && itemCount >= RowsWorthASecondThread) {
        RunSideBySide(checkRows, findInconsistent);
    } else {
        checkRows();
        findInconsistent();
    }
    if (inconsistentFailed)
        std::rethrow_exception(inconsistentFailed);
    if (inconsistent.empty())
        return report;
    // Each told at its group's first item, after that row's own findings.
    std::vector<Finding> merged;
    merged.reserve(report.findings.size() + inconsistent.size());
    // std::merge needs both lists in ascending order of item and, among equal items, takes from
    // the first list first. Own findings at items 2 and 5 and an inconsistency at 5 come out as 2,
    // 5, 5, with the inconsistency last. The move iterators spare copying the messages and leave
    // both lists spent.
    std::merge(std::make_move_iterator(report.findings.begin()), std::make_move_iterator(report.findings.end()),
               std::make_move_iterator(inconsistent.begin()), std::make_move_iterator(inconsistent.end()),
               std::back_inserter(merged), [](const Finding &a, const Finding &b) { return a.item < b.item; });
    report.findings = std::move(merged);
    return report;
}
