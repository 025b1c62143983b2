/*
 * Works out which rows a fill from the memory would change, and to what, while the language itself
 * stays as it is. PlanFill hands chunks of rows to the cores, PlanRow settles each row in the plan
 * of its chunk, and the parts are joined in chunk order, which keeps rows and notices ascending.
 * FuzzyOnlyRows does the costly fuzzy lookups ahead, so that PlanRow can read a flag instead.
 */
#include "MemoryFill.h"

#include "EveryCore.h"
#include "HugePages.h"
#include "SlotRoom.h"

namespace {

// Rows a part of the fill takes at least, so that a small language stays on one thread.
constexpr size_t RowsWorthAThread = 20'000;
// Rows the cores take at a time: few enough that they finish together.
constexpr size_t RowsInAChunk = 4096;

bool IsUntranslated(const QString &text, const QString &reference)
{
    return text.isEmpty() || text == reference;
}

// A row ends in one outcome: counted as fuzzyOnly, noMatch, alreadyEqual or wouldNotFit, or
// appended to rows. A notice of several translations may come on top of the last three.
void PlanRow(FillPlan &plan, const StringTable &language, const StringTable &reference, qint32 itemCount,
             const TranslationMemory &memory, const OwnRows *own, const FuzzyOnlyRows *fuzzyOnly, int row)
{
    const QString &text = language.cell(StringTable::TextColumn, row);
    const MemoryQuery query = QueryOfRow(reference, itemCount, row);
    // One buffer for each thread, reused from row to row to spare allocations; `taken` and
    // `translation` below refer through it and hold for this row only.
    thread_local std::vector<TranslationMemory::Candidate> pairs;
    memory.candidates(query, own, pairs);
    if (pairs.empty()) {
        const bool fuzzy = fuzzyOnly ? fuzzyOnly->isFuzzyOnly(row) : memory.hasFuzzy(query.source);
        ++(fuzzy ? plan.fuzzyOnly : plan.noMatch);
        return;
    }
    const TranslationMemory::Choice choice = TranslationMemory::choose(query, pairs);
    const TranslationMemory::Candidate &taken = pairs[choice.taken];
    const QString &translation = *taken.translation;
    if (choice.translations > 1) {
        FillNotice notice;
        notice.kind = FillNotice::SeveralTranslations;
        notice.item = row;
        notice.translations = choice.translations;
        notice.taken = taken.origin();
        plan.notices.push_back(std::move(notice));
    }
    // Compared before the slot is looked at, so a text the row already has counts as equal even
    // where it is longer than the slot.
    if (translation == text) {
        ++plan.alreadyEqual;
        return;
    }
    const std::optional<qint32> slot = TrySlotLengthOfRow(language, row);
    // A row whose slot length cannot be told counts as one that does not fit, and its notice shows
    // a slot of 0.
    if (!slot || SlotRoomOf(*slot, translation).isOver()) {
        ++plan.wouldNotFit;
        plan.wouldNotFitRows.push_back(row);
        FillNotice notice;
        notice.kind = FillNotice::WouldNotFit;
        notice.item = row;
        notice.units = translation.size();
        notice.slot = slot.value_or(0);
        plan.notices.push_back(std::move(notice));
        return;
    }
    // Both lists grow together: texts[i] is the new text of rows[i].
    plan.rows.push_back(row);
    plan.texts.push_back(TextInRoomOfItsOwn(translation));
}

template<typename T>
void Append(std::vector<T> &to, std::vector<T> &from)
{
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

} // namespace

// A byte for each row, not a bit, lets the cores write neighbouring rows at once without a race.
FuzzyOnlyRows::FuzzyOnlyRows(const TranslationMemory &memory, qint32 itemCount, const SourceOfRow &sourceOf)
    : m_fuzzyOnly(size_t(std::max(itemCount, 0)), 0)
{
    RunChunksOnEveryCore(m_fuzzyOnly.size(), RowsWorthAThread, RowsInAChunk, [&](size_t, size_t first, size_t end) {
        std::vector<TranslationMemory::Candidate> pairs;
        for (size_t index = first; index < end; ++index) {
            const QStringView source = sourceOf(int(index) + 1);
            // The language's own rows are not asked here. A row that only they match may thus be
            // flagged, which does no harm: PlanRow reads the flag only after its own search, own
            // rows included, found nothing.
            memory.candidates({source, 0, {}, {}}, nullptr, pairs);
            m_fuzzyOnly[index] = pairs.empty() && memory.hasFuzzy(source) ? 1 : 0;
        }
    });
}

FillPlan PlanFill(const StringTable &language, const StringTable &reference, qint32 itemCount,
                  const TranslationMemory &memory, const OwnRows *own, FillScope scope, const FuzzyOnlyRows *fuzzyOnly)
{
    const auto rows = size_t(std::max(itemCount, 0));
    // Flags worked out for another number of rows could be read past their end, so they are
    // dropped and PlanRow looks fuzzy matches up itself.
    if (fuzzyOnly && fuzzyOnly->itemCount() != itemCount)
        fuzzyOnly = nullptr;
    // A part for each chunk, not for each thread, makes the result independent of which core took
    // what: 50,000 rows make 13 parts, the last of 848 rows.
    std::vector<FillPlan> parts(ChunksOf(rows, RowsInAChunk));
    RunChunksOnEveryCore(rows, RowsWorthAThread, RowsInAChunk, [&](size_t chunk, size_t first, size_t end) {
        FillPlan &plan = parts[chunk];
        for (size_t index = first; index < end; ++index) {
            const int row = int(index) + 1;
            if (scope == FillScope::Untranslated
                && !IsUntranslated(language.cell(StringTable::TextColumn, row),
                                   reference.cell(StringTable::TextColumn, row)))
                continue;
            PlanRow(plan, language, reference, itemCount, memory, own, fuzzyOnly, row);
        }
    });

    FillPlan plan;
    size_t changed = 0;
    for (const FillPlan &part : parts)
        changed += part.rows.size();
    plan.rows.reserve(changed);
    plan.texts.reserve(changed);
    // The advice comes after the reserve, when the memory exists, and before the first append
    // writes to it.
    AdviseHugePages(plan.rows.data(), qsizetype(changed * sizeof(int)));
    AdviseHugePages(plan.texts.data(), qsizetype(changed * sizeof(QString)));
    for (FillPlan &part : parts) {
        Append(plan.rows, part.rows);
        Append(plan.texts, part.texts);
        Append(plan.wouldNotFitRows, part.wouldNotFitRows);
        Append(plan.notices, part.notices);
        plan.alreadyEqual += part.alreadyEqual;
        plan.fuzzyOnly += part.fuzzyOnly;
        plan.wouldNotFit += part.wouldNotFit;
        plan.noMatch += part.noMatch;
        // Lets go of each part once it is joined, so that the parts do not all stay beside the
        // whole plan.
        part = FillPlan();
    }
    plan.filled = qint64(plan.rows.size());
    return plan;
}
