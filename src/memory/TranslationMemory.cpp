/*
 * Stores pairs of source and translation, indexes them by source, and answers exact and fuzzy
 * lookups for a row. The adding methods append to two parallel arrays, entries and neighbour
 * hashes, whose equal indexes belong to the same pair. finish() then groups the entries by source
 * and picks one entry of each group for the fuzzy index, so lookups count on it having run after
 * the last addition. An exact lookup gathers candidates from the memory and from the language's
 * own rows, then choose() settles on one; the suggestions go the same way and fill up with fuzzy
 * matches.
 */
#include "TranslationMemory.h"

#include "EveryCore.h"
#include "SlotRoom.h"

#include <QHash>

#include <algorithm>
#include <unordered_map>

namespace {

// Rows a part of the hashing takes at least, so that a small language stays on one thread.
constexpr size_t RowsWorthAThread = 20'000;

// An empty source has nothing to be matched by: a row with an empty reference is not
// the same text as every other such row.
bool CarriesTranslation(const QString &source, const QString &translation)
{
    return !source.isEmpty() && !translation.isEmpty() && translation != source;
}

// Zero is kept for "no neighbour", so a real text whose hash happens to be 0 is given 1 instead.
size_t NeighbourHash(QStringView source)
{
    return source.isEmpty() ? 0 : std::max<size_t>(SourceIndex::hashOf(source), 1);
}

// Rows count from 1. Anything outside 1..itemCount gives an empty view, so callers may ask for row
// - 1 and row + 1 at the ends of a table without a check of their own.
QStringView ReferenceText(const StringTable &reference, qint32 itemCount, int row)
{
    if (row < 1 || row > itemCount)
        return {};
    return reference.cell(StringTable::TextColumn, row);
}

// Candidates of one source that are told apart one against every other.
constexpr size_t FewCandidates = 16;

struct ViewHash
{
    size_t operator()(QStringView text) const { return qHash(text); }
};

// How many of the query's neighbours the candidate's match.
int NeighboursMatched(size_t previousHash, size_t nextHash, const TranslationMemory::Candidate &candidate)
{
    // Gives 0, 1 or 2. The tests against 0 keep a missing neighbour from matching another missing
    // one: two first rows don't count as standing in the same place.
    return int(previousHash != 0 && candidate.previousHash == previousHash)
           + int(nextHash != 0 && candidate.nextHash == nextHash);
}

// `taken` must be an element of `candidates` itself, not a copy, since its index comes from the
// distance between addresses.
TranslationMemory::Choice ChoiceOf(const std::vector<TranslationMemory::Candidate> &candidates,
                                   const TranslationMemory::Candidate &taken, qsizetype translations,
                                   ExactChoice choice)
{
    return {size_t(&taken - candidates.data()), translations, choice};
}

} // namespace

OwnRows::OwnRows(const StringTable &reference, const StringTable &language, qint32 itemCount, QString fileName)
    : m_reference(reference), m_language(language), m_itemCount(std::max(itemCount, 0)), m_fileName(std::move(fileName))
{
    // Only the reference texts are indexed here; the translations are read at lookup. The lookup
    // in candidates() has to map members to rows in this same way.
    m_rows.build(m_itemCount, [this](qint32 member) { return ReferenceText(m_reference, m_itemCount, member + 1); });
}

void TranslationMemory::add(QString source, QString translation, MemoryOrigin origin, QStringView previousSource,
                            QStringView nextSource)
{
    // A pair left out here can still serve as a neighbour, because its source reaches the
    // adjoining pairs through the arguments of their own calls.
    if (!CarriesTranslation(source, translation))
        return;
    m_entries.push_back({std::move(source), std::move(translation), std::move(origin)});
    m_neighbours.push_back({NeighbourHash(previousSource), NeighbourHash(nextSource)});
}

// Works in two passes over the same parts: the first hashes the sources and counts what each part
// will store, the second writes the pairs into places reserved for them. The order of the rows is
// thus kept whatever the number of threads, with no lock.
void TranslationMemory::addLanguage(const StringTable &reference, const StringTable &language, qint32 itemCount,
                                    const QString &fileName)
{
    const auto rows = size_t(std::max(itemCount, 0));
    // Each source is the neighbour of two rows: hashed once. The rows that carry a
    // translation are counted part by part, so that each part knows where its pairs go.
    LargeVector<size_t> hashes(rows + 2, 0);
    // A whole byte per row, not a bit: parts running at the same time write to adjacent elements.
    LargeVector<quint8> carries(rows, 0);
    std::vector<size_t> partStarts(PartsOnEveryCore(rows, RowsWorthAThread) + 1, 0);
    RunOnEveryCore(rows, RowsWorthAThread, [&](size_t part, size_t first, size_t end) {
        size_t carried = 0;
        for (size_t index = first; index < end; ++index) {
            const int row = int(index) + 1;
            const QString &source = reference.cell(StringTable::TextColumn, row);
            // Slot k holds the hash of row k. Slots 0 and rows + 1 are never written and stay 0,
            // which gives the first and last rows no neighbour on that side.
            hashes[index + 1] = NeighbourHash(source);
            carries[index] = CarriesTranslation(source, language.cell(StringTable::TextColumn, row)) ? 1 : 0;
            carried += carries[index];
        }
        // Stored one place further on, so that the running sum below turns counts into starts.
        // Parts that carry 5, 0 and 7 pairs leave 0, 5, 0, 7, which becomes 0, 5, 5, 12: the
        // starts of the three parts, then the total.
        partStarts[part + 1] = carried;
    });
    const size_t before = m_entries.size();
    for (size_t part = 1; part < partStarts.size(); ++part)
        partStarts[part] += partStarts[part - 1];
    // Both arrays get their final size before the threads start, since growing them during the
    // writes would move the elements under the other parts.
    m_entries.resize(before + partStarts.back());
    m_neighbours.resize(m_entries.size());
    RunOnEveryCore(rows, RowsWorthAThread, [&](size_t part, size_t first, size_t end) {
        // A name of its own to each part: were every pair of every core to share one, the
        // cores would take turns at its count of users.
        const QString file(fileName.constData(), fileName.size());
        size_t at = before + partStarts[part];
        for (size_t index = first; index < end; ++index) {
            // The first pass's verdict is used again, so a part writes exactly as many pairs as it
            // counted and stops where the next one starts.
            if (!carries[index])
                continue;
            const int row = int(index) + 1;
            m_entries[at] = {
                reference.cell(StringTable::TextColumn, row), language.cell(StringTable::TextColumn, row), {file, row}};
            // For row 5 the index is 4: slot 4 is the hash of row 4, slot 6 that of row 6.
            m_neighbours[at] = {hashes[index], hashes[index + 2]};
            ++at;
        }
    });
}

// The indexes of neither memory are merged, so finish() has to run afterwards for the new pairs to
// be found.
void TranslationMemory::addMemory(TranslationMemory &&other)
{
    if (m_entries.empty()) {
        m_entries = std::move(other.m_entries);
        m_neighbours = std::move(other.m_neighbours);
    } else {
        m_entries.insert(m_entries.end(), std::make_move_iterator(other.m_entries.begin()),
                         std::make_move_iterator(other.m_entries.end()));
        m_neighbours.insert(m_neighbours.end(), other.m_neighbours.begin(), other.m_neighbours.end());
    }
    // After the insertion `other` would still hold entries whose texts were moved out; this leaves
    // it empty.
    other = TranslationMemory();
}

void TranslationMemory::finish()
{
    const auto count = qint32(m_entries.size());
    const auto sourceOfEntry = [this](qint32 entry) { return sourceOf(entry); };
    // Built first, because the grouping below walks its chains; from then on the parts only read
    // it.
    m_sources.build(count, sourceOfEntry);

    // A fuzzy match of a source with several translations gives the one exact() would
    // take without knowing the row: the most frequent, the first on a tie. Each part of
    // the entries gathers the groups that start in it, then the parts follow each other.
    std::vector<std::vector<qint32>> fuzzyOfPart(PartsOnEveryCore(size_t(count), RowsWorthAThread));
    RunOnEveryCore(size_t(count), RowsWorthAThread, [&](size_t part, size_t first, size_t end) {
        std::vector<qint32> &taken = fuzzyOfPart[part];
        std::vector<Candidate> pairs;
        std::vector<qint32> members;
        for (auto entry = qint32(first); entry < qint32(end); ++entry) {
            // A group is handled once, by the part that holds its first entry, even if its other
            // members lie in later parts.
            if (!m_sources.isFirst(entry))
                continue;
            if (m_sources.next(entry) == SourceIndex::None) {
                taken.push_back(entry);
                continue;
            }
            pairs.clear();
            members.clear();
            for (qint32 member = entry; member != SourceIndex::None; member = m_sources.next(member)) {
                pairs.push_back({&m_entries[size_t(member)].translation, &m_entries[size_t(member)].origin.file,
                                 m_entries[size_t(member)].origin.item, 0, 0});
                members.push_back(member);
            }
            // The empty query has item 0 and no neighbours, so choose() passes over both of those
            // rules and goes by frequency. `pairs` and `members` are filled in step, so the index
            // it returns is good for either.
            taken.push_back(members[choose({}, pairs).taken]);
        }
    });
    // Emptied so that a second finish() after more additions starts afresh.
    m_fuzzyEntries.clear();
    for (const std::vector<qint32> &taken : fuzzyOfPart)
        m_fuzzyEntries.insert(m_fuzzyEntries.end(), taken.begin(), taken.end());
    // The fuzzy index numbers its texts by their position in m_fuzzyEntries, not by entry; fuzzy()
    // and hasFuzzy() translate back through that array.
    m_fuzzy.build(qint32(m_fuzzyEntries.size()),
                  [this](qint32 text) { return sourceOf(m_fuzzyEntries[size_t(text)]); });
}

qsizetype TranslationMemory::size() const
{
    return qsizetype(m_entries.size());
}

const MemoryEntry &TranslationMemory::entry(qsizetype index) const
{
    return m_entries[size_t(index)];
}

std::vector<TranslationMemory::Candidate> TranslationMemory::candidates(const MemoryQuery &query,
                                                                        const OwnRows *own) const
{
    std::vector<Candidate> found;
    candidates(query, own, found);
    return found;
}

// The candidates point at strings held by the memory and the language, so they must be used before
// either changes.
void TranslationMemory::candidates(const MemoryQuery &query, const OwnRows *own, std::vector<Candidate> &found) const
{
    found.clear();
    if (query.source.isEmpty())
        return;
    // Hashed once for both indexes.
    const size_t hash = SourceIndex::hashOf(query.source);
    const auto sourceOfEntry = [this](qint32 entry) { return sourceOf(entry); };
    for (qint32 entry = m_sources.find(query.source, hash, sourceOfEntry); entry != SourceIndex::None;
         entry = m_sources.next(entry)) {
        const MemoryEntry &pair = m_entries[size_t(entry)];
        const Neighbours &neighbours = m_neighbours[size_t(entry)];
        found.push_back(
            {&pair.translation, &pair.origin.file, pair.origin.item, neighbours.previousHash, neighbours.nextHash});
    }
    if (own) {
        const auto referenceOfMember = [own](qint32 member) {
            return ReferenceText(own->m_reference, own->m_itemCount, member + 1);
        };
        for (qint32 member = own->m_rows.find(query.source, hash, referenceOfMember); member != SourceIndex::None;
             member = own->m_rows.next(member)) {
            const int row = member + 1;
            // The row's own translation would otherwise be offered as a match for itself. An item
            // of 0 excludes nothing, since rows start at 1.
            if (row == query.item)
                continue;
            const QString &text = own->m_language.cell(StringTable::TextColumn, row);
            // The same rule as CarriesTranslation(), applied at each lookup because the language's
            // texts may have changed since the index was built.
            if (text.isEmpty() || text == query.source)
                continue;
            found.push_back({&text, &own->m_fileName, row,
                             NeighbourHash(ReferenceText(own->m_reference, own->m_itemCount, row - 1)),
                             NeighbourHash(ReferenceText(own->m_reference, own->m_itemCount, row + 1))});
        }
    }
}

// Tries its rules from the strongest to the weakest: a single translation, the same item number,
// the most matching neighbours, the most pairs. Each is reached only when those before it settled
// nothing.
TranslationMemory::Choice TranslationMemory::choose(const MemoryQuery &query, const std::vector<Candidate> &candidates)
{
    // The default Choice takes candidate 0 as the only translation.
    if (candidates.size() == 1)
        return {};
    // The different translations in the order they first come, with how many pairs give each.
    struct Translation
    {
        const Candidate *first = nullptr;
        qsizetype pairs = 0;
    };
    std::vector<Translation> translations;
    // A short source ("OK", a letter) may have thousands of pairs: beyond a few, the
    // translations are told apart by a table of them, not each against every other.
    std::unordered_map<QStringView, size_t, ViewHash> known;
    for (const Candidate &candidate : candidates) {
        if (candidates.size() <= FewCandidates) {
            const auto same = std::find_if(translations.begin(), translations.end(), [&](const Translation &one) {
                return *one.first->translation == *candidate.translation;
            });
            if (same == translations.end())
                translations.push_back({&candidate, 1});
            else
                ++same->pairs;
            continue;
        }
        // The value is the position the translation will have in `translations`, and is stored
        // only if the text is new. Both ways of counting therefore keep the order of first
        // appearance, which the tie below depends on.
        const auto [at, isNew] = known.try_emplace(QStringView(*candidate.translation), translations.size());
        if (isNew)
            translations.push_back({&candidate, 1});
        else
            ++translations[at->second].pairs;
    }
    const auto different = qsizetype(translations.size());
    if (different == 1)
        return {};

    // Item 0 stands for no known row. Only the number is compared, not the file, so the first
    // candidate with that number wins.
    if (query.item != 0) {
        const auto sameItem = std::find_if(candidates.begin(), candidates.end(),
                                           [&](const Candidate &one) { return one.item == query.item; });
        if (sameItem != candidates.end())
            return ChoiceOf(candidates, *sameItem, different, ExactChoice::SameItem);
    }

    const size_t previousHash = NeighbourHash(query.previousSource);
    const size_t nextHash = NeighbourHash(query.nextSource);
    const Candidate *bestPlaced = nullptr;
    int bestMatched = 0;
    for (const Candidate &candidate : candidates) {
        const int matched = NeighboursMatched(previousHash, nextHash, candidate);
        // Strictly greater, so the earliest of equals stays, and at least one neighbour must
        // match. With 1, 2 and 2 matched, the second candidate is taken.
        if (matched > bestMatched) {
            bestMatched = matched;
            bestPlaced = &candidate;
        }
    }
    if (bestPlaced)
        return ChoiceOf(candidates, *bestPlaced, different, ExactChoice::Neighbours);

    // max_element returns the first of equal maxima: with 2, 3 and 3 pairs, the second translation
    // is taken, by its first pair.
    const auto mostFrequent =
        std::max_element(translations.begin(), translations.end(),
                         [](const Translation &a, const Translation &b) { return a.pairs < b.pairs; });
    return ChoiceOf(candidates, *mostFrequent->first, different, ExactChoice::MostFrequent);
}

std::optional<ExactMatch> TranslationMemory::exact(const MemoryQuery &query, const OwnRows *own) const
{
    const std::vector<Candidate> found = candidates(query, own);
    if (found.empty())
        return std::nullopt;
    const Choice choice = choose(query, found);
    const Candidate &taken = found[choice.taken];
    // The text is copied here, so the result doesn't depend on the candidates' pointers.
    return ExactMatch{*taken.translation, taken.origin(), choice.translations, choice.choice};
}

std::vector<FuzzyMatch> TranslationMemory::fuzzy(QStringView source, int minimumQuality, int count) const
{
    std::vector<FuzzyMatch> matches;
    const auto sourceOfText = [this](qint32 text) { return sourceOf(m_fuzzyEntries[size_t(text)]); };
    for (const FuzzyIndex::Match &match : m_fuzzy.find(source, minimumQuality, count, sourceOfText))
        matches.push_back({qsizetype(m_fuzzyEntries[size_t(match.text)]), match.quality});
    return matches;
}

bool TranslationMemory::hasFuzzy(QStringView source, int minimumQuality) const
{
    return m_fuzzy.any(source, minimumQuality, [this](qint32 text) { return sourceOf(m_fuzzyEntries[size_t(text)]); });
}

std::vector<MemorySuggestion> SuggestFromMemory(const TranslationMemory &memory, const OwnRows *own,
                                                const MemoryQuery &query, qint32 slotLength, int count)
{
    std::vector<MemorySuggestion> suggestions;
    if (count <= 0)
        return suggestions;
    auto suggest = [&](QString source, QString translation, MemoryOrigin origin, int quality) {
        // Measured before the translation is moved into the suggestion.
        const SlotRoom room = SlotRoomOf(slotLength, translation);
        suggestions.push_back(
            {std::move(source), std::move(translation), std::move(origin), quality, room.used, !room.isOver()});
    };
    const std::vector<TranslationMemory::Candidate> pairs = memory.candidates(query, own);
    if (!pairs.empty()) {
        const TranslationMemory::Candidate &taken = pairs[TranslationMemory::choose(query, pairs).taken];
        suggest(query.source.toString(), *taken.translation, taken.origin(), 100);
        // This passes over the chosen pair again, but its translation is already listed and so
        // isn't repeated.
        for (const TranslationMemory::Candidate &pair : pairs) {
            if (qsizetype(suggestions.size()) == count)
                return suggestions;
            const bool known = std::any_of(suggestions.begin(), suggestions.end(), [&](const MemorySuggestion &one) {
                return one.translation == *pair.translation;
            });
            if (!known)
                suggest(query.source.toString(), *pair.translation, pair.origin(), 100);
        }
    }
    // With a count of 5 and two different exact translations, up to three fuzzy matches follow.
    // Those come from the memory alone; the language's own rows contribute exact matches only.
    const int left = count - int(suggestions.size());
    for (const FuzzyMatch &match : memory.fuzzy(query.source, DefaultFuzzyQuality, left)) {
        const MemoryEntry &pair = memory.entry(match.entry);
        suggest(pair.source, pair.translation, pair.origin, match.quality);
    }
    return suggestions;
}

// The row doubles as the query's item, which is what lets candidates() leave it out. The texts are
// views, so the query must not outlive the reference's texts.
MemoryQuery QueryOfRow(const StringTable &reference, qint32 itemCount, int row)
{
    return {ReferenceText(reference, itemCount, row), row, ReferenceText(reference, itemCount, row - 1),
            ReferenceText(reference, itemCount, row + 1)};
}
