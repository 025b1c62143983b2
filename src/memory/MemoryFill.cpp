#include "MemoryFill.h"

#include "EveryCore.h"
#include "SlotRoom.h"

namespace {

// Rows a part of the fill takes at least, so that a small language stays on one thread.
constexpr size_t RowsWorthAThread = 20'000;

bool IsUntranslated(const QString &text, const QString &reference)
{
    return text.isEmpty() || text == reference;
}

void PlanRow(FillPlan &plan, const StringTable &language, const StringTable &reference, qint32 itemCount,
             const TranslationMemory &memory, const OwnRows *own, int row)
{
    const QString &text = language.cell(StringTable::TextColumn, row);
    const MemoryQuery query = QueryOfRow(reference, itemCount, row);
    thread_local std::vector<TranslationMemory::Candidate> pairs;
    memory.candidates(query, own, pairs);
    const std::optional<ExactMatch> match =
        pairs.empty() ? std::nullopt : std::optional<ExactMatch>(TranslationMemory::choose(query, pairs));
    if (!match) {
        ++(memory.hasFuzzy(query.source) ? plan.fuzzyOnly : plan.noMatch);
        return;
    }
    if (match->translations > 1) {
        FillNotice notice;
        notice.kind = FillNotice::SeveralTranslations;
        notice.item = row;
        notice.translations = match->translations;
        notice.taken = match->origin;
        plan.notices.push_back(std::move(notice));
    }
    if (match->translation == text) {
        ++plan.alreadyEqual;
        return;
    }
    const std::optional<qint32> slot = TrySlotLengthOfRow(language, row);
    if (!slot || SlotRoomOf(*slot, match->translation).isOver()) {
        ++plan.wouldNotFit;
        plan.wouldNotFitRows.push_back(row);
        FillNotice notice;
        notice.kind = FillNotice::WouldNotFit;
        notice.item = row;
        notice.units = match->translation.size();
        notice.slot = slot.value_or(0);
        plan.notices.push_back(std::move(notice));
        return;
    }
    plan.rows.push_back(row);
    plan.texts.push_back(TextInRoomOfItsOwn(match->translation));
}

template<typename T>
void Append(std::vector<T> &to, std::vector<T> &from)
{
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

} // namespace

FillPlan PlanFill(const StringTable &language, const StringTable &reference, qint32 itemCount,
                  const TranslationMemory &memory, const OwnRows *own, FillScope scope)
{
    const auto rows = size_t(std::max(itemCount, 0));
    std::vector<FillPlan> parts(PartsOnEveryCore(rows, RowsWorthAThread));
    RunOnEveryCore(rows, RowsWorthAThread, [&](size_t part, size_t first, size_t end) {
        FillPlan &plan = parts[part];
        for (size_t index = first; index < end; ++index) {
            const int row = int(index) + 1;
            if (scope == FillScope::Untranslated
                && !IsUntranslated(language.cell(StringTable::TextColumn, row),
                                   reference.cell(StringTable::TextColumn, row)))
                continue;
            PlanRow(plan, language, reference, itemCount, memory, own, row);
        }
    });

    FillPlan plan = std::move(parts.front());
    for (size_t part = 1; part < parts.size(); ++part) {
        FillPlan &next = parts[part];
        Append(plan.rows, next.rows);
        Append(plan.texts, next.texts);
        Append(plan.wouldNotFitRows, next.wouldNotFitRows);
        Append(plan.notices, next.notices);
        plan.alreadyEqual += next.alreadyEqual;
        plan.fuzzyOnly += next.fuzzyOnly;
        plan.wouldNotFit += next.wouldNotFit;
        plan.noMatch += next.noMatch;
    }
    plan.filled = qint64(plan.rows.size());
    return plan;
}
