/*
 * Decides what the grid draws around the texts and which rows it shows. Signals of the document
 * and its table drive it: an opened language or a new layout resets the state, and a changed text
 * has its rows checked again in m_findings. The grid asks back through the annotation methods,
 * which read those findings, the reference and the slot room. Filters all go through keeps(), so
 * the data a filter reads must be in place before setFilter() is called.
 */
#include "TranslationAids.h"

#include "AnnotationDrawing.h"
#include "EditorTexts.h"
#include "LanguageDocument.h"
#include "SlotRoom.h"
#include "StringGrid.h"

#include <QPalette>
#include <QStringList>

#include <algorithm>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// The room left turns amber when this few units are left, red when none is.
constexpr qsizetype FewUnitsLeft = 3;
constexpr QColor Amber(0xB8, 0x6E, 0x00);
constexpr QColor Red(0xD0, 0x10, 0x10);
constexpr QColor Blue(0x1E, 0x64, 0xC8);

// The filters whose rows a reference's findings decide, by the kinds they keep. A new
// one is one more row.
struct FindingsFilter
{
    RowFilter filter;
    FindingKinds kinds;
};

constexpr FindingsFilter FindingsFilters[] = {
    {RowFilter::RowsWithProblems, ProblemKinds},
    {RowFilter::RowsWithHints, FindingKinds::ofSeverity(Severity::Info)},
    {RowFilter::SameAsReference, {FindingKind::SameAsReference}},
};

// Null for a filter that findings do not decide, which keeps() then tests by other means.
const FindingsFilter *findingsFilter(RowFilter filter)
{
    for (const FindingsFilter &byFindings : FindingsFilters) {
        if (byFindings.filter == filter)
            return &byFindings;
    }
    return nullptr;
}

bool filtersByFindings(RowFilter filter)
{
    return findingsFilter(filter) != nullptr;
}

// The filters that ask the reference: by its findings, or by the memory, which matches
// its texts.
bool followsReference(RowFilter filter)
{
    return filtersByFindings(filter) || filter == RowFilter::FilledFromMemory
           || filter == RowFilter::WouldNotFitFromMemory;
}

QColor colorOf(Severity severity)
{
    switch (severity) {
    case Severity::Error:
        return Red;
    case Severity::Warning:
        return Amber;
    case Severity::Info:
        break;
    }
    return Blue;
}

} // namespace

// m_reference starts as an empty set of texts, so that reference() and sideText() can read it
// before any reference is set.
TranslationAids::TranslationAids(StringGrid &grid, const LanguageDocument &document)
    : m_grid(grid), m_table(document.table()), m_document(document),
      m_reference(std::make_shared<const LanguageTexts>())
{
    connect(&document, &LanguageDocument::opened, this, &TranslationAids::languageOpened);
    connect(&m_table, &QAbstractItemModel::dataChanged, this, &TranslationAids::textsChanged);
    connect(&m_table, &QAbstractItemModel::modelReset, this, &TranslationAids::tableReplaced);
    connect(&document, &LanguageDocument::changed, this, &TranslationAids::followDocument);
    showAnnotations();
}

TranslationAids::~TranslationAids()
{
    // The grid holds a plain pointer to this object, which must not outlive it.
    m_grid.setAnnotations(nullptr);
}

void TranslationAids::setShowRoomLeft(bool shown)
{
    m_showRoomLeft = shown;
    showAnnotations();
}

void TranslationAids::languageOpened()
{
    // clearReference() lifts only the filters that follow the reference; the setFilter() after it
    // lifts the others, such as EmptyTexts or ListedRows.
    m_filledFromMemory.clear();
    clearReference();
    setFilter(RowFilter::AllRows);
}

void TranslationAids::setReference(const QString &name, LanguageTexts texts)
{
    m_referenceName = name;
    m_reference = std::make_shared<const LanguageTexts>(std::move(texts));
    m_hasReference = true;
    // The findings must be those of the new reference before the filter is applied again, because
    // keeps() reads them. The list of texts that would not fit is emptied for the same reason:
    // that filter then finds no row and gives way to AllRows.
    m_findings.checkAll(m_table, *m_reference);
    m_wouldNotFitFromMemory.clear();
    // A filter by the findings of another reference shows the rows of this one; the
    // memory's match another.
    if (followsReference(m_filter) && !setFilter(m_filter))
        setFilter(RowFilter::AllRows);
    showAnnotations();
    emit referenceChanged();
}

void TranslationAids::clearReference()
{
    m_hasReference = false;
    m_referenceName.clear();
    // A new empty object takes the place of the old one, which lives on for whoever got it from
    // sharedReference().
    m_reference = std::make_shared<const LanguageTexts>();
    m_findings.clear();
    m_wouldNotFitFromMemory.clear();
    if (followsReference(m_filter))
        setFilter(RowFilter::AllRows);
    showAnnotations();
    emit referenceChanged();
}

// The rows are searched for a first match before the grid is touched, so a filter that would leave
// the grid empty is refused with the old one still in force. AllRows is exempt and succeeds even
// in a table without items.
bool TranslationAids::setFilter(RowFilter filter)
{
    if (filter == RowFilter::AllRows) {
        if (m_filter != RowFilter::AllRows)
            m_grid.showRows([](int) { return true; });
        m_filter = filter;
        return true;
    }
    bool any = false;
    for (int row = StringGridModel::FixedRowCount; row < m_table.rowCount() && !any; ++row)
        any = keeps(filter, row);
    if (!any)
        return false;
    m_grid.showRows([this, filter](int row) { return keeps(filter, row); });
    m_filter = filter;
    return true;
}

// The new rows must be in m_listedRows before setFilter() runs, since keeps() looks them up there.
// If {3, 8} was listed and {500} is asked for in a table of 100 rows, setFilter() refuses, and {3,
// 8} is put back for the filter that may still be using it.
bool TranslationAids::setListedRows(std::vector<int> rows)
{
    std::vector<int> before = std::exchange(m_listedRows, std::move(rows));
    if (setFilter(RowFilter::ListedRows))
        return true;
    m_listedRows = std::move(before);
    return false;
}

// Only stores the rows; a setFilter(FilledFromMemory) that is to show them must come afterwards.
void TranslationAids::setFilledFromMemory(std::vector<int> rows)
{
    m_filledFromMemory = std::move(rows);
}

void TranslationAids::setWouldNotFitFromMemory(std::vector<int> rows)
{
    m_wouldNotFitFromMemory = std::move(rows);
}

// The listed rows are found by binary search, so each list must be ascending; in an unsorted one
// rows would be missed. A filter that no test names, which is AllRows, keeps the row.
bool TranslationAids::keeps(RowFilter filter, int row) const
{
    const auto listed = [row](const std::vector<int> &rows) {
        return std::binary_search(rows.begin(), rows.end(), row);
    };
    if (filter == RowFilter::ListedRows)
        return listed(m_listedRows);
    if (filter == RowFilter::FilledFromMemory)
        return listed(m_filledFromMemory);
    if (filter == RowFilter::WouldNotFitFromMemory)
        return listed(m_wouldNotFitFromMemory);
    if (const FindingsFilter *byFindings = findingsFilter(filter))
        return m_findings.kinds(row).meets(byFindings->kinds);
    if (filter == RowFilter::EmptyTexts) {
        // A slot with no room has no text to give it.
        return m_table.cell(StringTable::TextColumn, row).isEmpty() && TrySlotLengthOfRow(m_table, row).value_or(0) > 0;
    }
    if (filter == RowFilter::EditedSinceOpened)
        return isEdited(row);
    if (filter == RowFilter::OverTheirSlot) {
        const std::optional<SlotRoom> slot = TrySlotRoomOfRow(m_table, row);
        return slot && slot->isOver();
    }
    return true;
}

bool TranslationAids::isEdited(int row) const
{
    return m_document.isEdited(row);
}

// Three sources in order: the listed rows while that filter is on, the slots alone when there is
// no reference, and otherwise the findings of errors and warnings.
std::optional<int> TranslationAids::rowWithFindingFrom(int row, int step) const
{
    // Among the rows a Replace all left, F8 steps from one to the next.
    if (m_filter == RowFilter::ListedRows)
        return shownRowFrom(row, step, [](int) { return true; });
    if (!m_hasReference)
        return shownRowFrom(row, step, [this](int candidate) { return isOverSlotWithoutReference(candidate); });
    const std::optional<int> first = m_findings.rowFrom(row, step, ProblemKinds);
    std::optional<int> candidate = first;
    // The search goes around the end, so it would circle for ever if each row with a problem were
    // hidden. Coming back to the first one found means that all have been seen.
    while (candidate && m_grid.isRowHidden(*candidate)) {
        candidate = m_findings.rowFrom(*candidate, step, ProblemKinds);
        if (candidate == first)
            return std::nullopt;
    }
    return candidate;
}

QString TranslationAids::sideText(int row) const
{
    // Row 0 is the header, which carries the reference's name above its texts.
    if (row == 0)
        return m_referenceName;
    return m_reference->text(row).toString();
}

std::optional<CellNote> TranslationAids::textNote(int row) const
{
    if (!showsRoomLeftNow())
        return std::nullopt;
    const std::optional<SlotRoom> slot = TrySlotRoomOfRow(m_table, row);
    if (!slot)
        return std::nullopt;
    // Below zero for a text longer than its slot.
    const qsizetype left = slot->room - slot->used;
    const QPalette &palette = m_grid.palette();
    // A slot of 20 units with 18 used leaves 2, which is amber; 4 or more keep the text colour. A
    // text that fills its slot exactly is already red, though it is not over it.
    const QColor ink = left <= 0 ? Red : left <= FewUnitsLeft ? Amber : palette.color(QPalette::Text);
    // The note is muted by its smaller size, never by a pale colour.
    return CellNote{QString::number(left), ReadableOn(ink, palette.color(QPalette::Base))};
}

bool TranslationAids::emphasisesItem(int row) const
{
    return isEdited(row);
}

// Without a reference m_findings is empty, so the only mark left to give is the error for a text
// past its slot. An invalid colour means no mark.
QColor TranslationAids::itemMark(int row) const
{
    const FindingKinds kinds = m_findings.kinds(row);
    if (!kinds.isEmpty())
        return colorOf(kinds.gravest());
    return isOverSlotWithoutReference(row) ? colorOf(Severity::Error) : QColor();
}

// Each step is taken before the row is tested, so with a step of 1 or -1 the starting row comes
// last. The loop makes as many tries as there are items and therefore ends when no row is wanted.
std::optional<int> TranslationAids::shownRowFrom(int row, int step, const std::function<bool(int)> &wanted) const
{
    const int rows = m_table.rowCount();
    if (rows <= StringGridModel::FixedRowCount)
        return std::nullopt;
    const int items = rows - StringGridModel::FixedRowCount;
    // A row outside the items, such as the header, is first moved to the nearest item.
    int candidate = std::clamp(row, int(StringGridModel::FixedRowCount), rows - 1);
    for (int passed = 0; passed < items; ++passed) {
        // Adding `items` keeps the operand of % from going negative on a step back. With one fixed
        // row and 5 items, row 1 and step -1 give 1 + (0 - 1 + 5) % 5 = 5, and row 5 with step 1
        // gives 1 + (4 + 1 + 5) % 5 = 1.
        candidate =
            StringGridModel::FixedRowCount + (candidate - StringGridModel::FixedRowCount + step + items) % items;
        if (!m_grid.isRowHidden(candidate) && wanted(candidate))
            return candidate;
    }
    return std::nullopt;
}

// False whenever there is a reference, because the findings then speak for the row and it would be
// reported twice.
bool TranslationAids::isOverSlotWithoutReference(int row) const
{
    if (m_hasReference)
        return false;
    const std::optional<SlotRoom> slot = TrySlotRoomOfRow(m_table, row);
    return slot && slot->isOver();
}

QString TranslationAids::toolTip(int column, int row) const
{
    switch (column) {
    case StringTable::ItemNumberColumn:
        return itemToolTip(row);
    case StringTable::TextColumn:
        return roomToolTip(row);
    default:
        return {};
    }
}

QString TranslationAids::roomToolTip(int row) const
{
    if (!showsRoomLeftNow())
        return {};
    const std::optional<SlotRoom> slot = TrySlotRoomOfRow(m_table, row);
    if (!slot)
        return {};
    // With 23 units used in a slot of 20 the numbers passed are 23, 20 and 3, so the excess is
    // shown as a positive count.
    if (slot->isOver())
        return EditorString(EditorText::UnitsOver).arg(slot->used).arg(slot->room).arg(slot->used - slot->room);
    return EditorString(EditorText::UnitsLeft).arg(slot->used).arg(slot->room).arg(slot->left);
}

// One line for each finding, then one if the row was edited; no lines give an empty tip.
QString TranslationAids::itemToolTip(int row) const
{
    QStringList lines;
    if (m_hasReference && !m_findings.kinds(row).isEmpty()) {
        for (const Finding &finding : m_findings.findings(m_table, *m_reference, row))
            lines.append(SeverityName(SeverityOf(finding.kind)) + u": "_s + finding.message);
    } else if (isOverSlotWithoutReference(row)) {
        const SlotRoom slot = SlotRoomOfRow(m_table, row);
        // The check runs without a reference text, and only its finding about the slot is kept, in
        // keeping with the mark that itemMark() gives such a row.
        for (const Finding &finding :
             RowCheck().findings(row, slot, m_table.cell(StringTable::TextColumn, row), std::nullopt)) {
            if (finding.kind == FindingKind::OverSlot)
                lines.append(SeverityName(SeverityOf(finding.kind)) + u": "_s + finding.message);
        }
    }
    if (isEdited(row))
        lines.append(EditorString(EditorText::EditedRow));
    return lines.join(u'\n');
}

void TranslationAids::textsChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    // Without a reference there are no findings to renew; what concerns the slot alone is worked
    // out from the table each time it is asked for.
    if (!m_hasReference || topLeft.column() != StringTable::TextColumn)
        return;
    m_findings.checkRows(m_table, *m_reference, topLeft.row(), bottomRight.row());
}

void TranslationAids::tableReplaced()
{
    // A new layout: nothing of the old one applies, and the grid shows every row of
    // a new table by itself.
    m_filter = RowFilter::AllRows;
    m_filledFromMemory.clear();
    clearReference();
}

bool TranslationAids::showsRoomLeftNow() const
{
    // The slots of a new layout are empty until a language is opened, not all free.
    return m_showRoomLeft && !m_document.languageShown().isEmpty();
}

// Null leaves the grid without annotations, so it is given only when both the room left and the
// reference are absent.
const GridAnnotations *TranslationAids::annotationsToShow() const
{
    return showsRoomLeftNow() || m_hasReference ? this : nullptr;
}

void TranslationAids::showAnnotations()
{
    const GridAnnotations *shown = annotationsToShow();
    // The pointer stays the same when only the content behind it changed, such as a new reference
    // in place of another, so the grid is told of that separately.
    if (m_grid.annotations() == shown)
        m_grid.annotationsChanged();
    else
        m_grid.setAnnotations(shown);
}

void TranslationAids::followDocument()
{
    // Every key changes the document: only a change of what there is to draw is handed on.
    m_grid.setAnnotations(annotationsToShow());
}
