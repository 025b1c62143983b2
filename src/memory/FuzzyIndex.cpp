#include "FuzzyIndex.h"

#include "CodePoints.h"
#include "EveryCore.h"

#include <QChar>

#include <algorithm>
#include <bit>
#include <limits>

namespace {

// Stand for the places before the first character and after the last, so that the first
// and last characters have trigrams of their own: outside Unicode, never a text's.
constexpr char32_t BeforeText = 0x110000;
constexpr char32_t AfterText = 0x110001;

// Postings walked beyond those the bound needs, so that the texts touched by fewer than
// this many more are passed over before their length is even read: most texts that share a
// trigram with a query share no other.
constexpr qint64 ExtraWalked = 1;

// Lists whose postings are asked for before they are walked.
constexpr size_t ListsAhead = 8;

// Asks for the cache line at `address` to be read, without waiting for it.
void Prefetch(const void *address)
{
    __builtin_prefetch(address);
}

// Candidates that get the full distance at most, those that share the most trigrams first.
constexpr size_t MostCandidates = 400;

// Texts that a part of the work takes at least, so that a small memory stays on one thread.
constexpr size_t TextsWorthAThread = 20'000;

// Buckets whose counts a core keeps at once while it sorts their postings: they stay in its own cache.
constexpr size_t BucketsInARange = 1 << 14;

// The most edits a text of `length` may differ by from a query of `queryLength` at `quality`.
int MostEdits(qint32 queryLength, qint32 length, int quality)
{
    const qint64 longer = std::max(queryLength, length);
    return int(longer * (100 - quality) / 100);
}

int QualityOf(qint32 queryLength, qint32 length, int distance)
{
    const qint64 longer = std::max(queryLength, length);
    return int(100 * (longer - distance) / longer);
}

bool HasLetter(const std::vector<char32_t> &codePoints)
{
    return std::any_of(codePoints.begin(), codePoints.end(), [](char32_t c) { return QChar::isLetter(c); });
}

bool IsMatchable(const std::vector<char32_t> &codePoints)
{
    return codePoints.size() >= 2 && HasLetter(codePoints);
}

// A trigram packed into one number: code points take 21 bits.
quint64 Trigram(char32_t a, char32_t b, char32_t c)
{
    return (quint64(a) << 42) | (quint64(b) << 21) | quint64(c);
}

template<typename Each>
void EachTrigram(const std::vector<char32_t> &codePoints, Each each)
{
    char32_t a = BeforeText;
    char32_t b = BeforeText;
    for (const char32_t c : codePoints) {
        each(Trigram(a, b, c));
        a = b;
        b = c;
    }
    each(Trigram(a, b, AfterText));
    each(Trigram(b, AfterText, AfterText));
}

// Texts are indexed by their trigrams within classes of length, so that a query walks only the
// postings of the lengths its quality allows, not those of every text with a common trigram:
// each length of its own below 8, then two classes to each doubling, so that the lengths a
// quality of 75 allows fall into two or three classes.
qint32 LengthClass(qint32 length)
{
    constexpr qint32 Exact = 8;
    if (length < Exact)
        return length;
    // 8 + floor(2 log2(length / 8)) in whole numbers: the half above 2^k starts at 2^k √2.
    const auto wholeLog = qint32(std::bit_width(quint32(length))) - 1;
    const bool upperHalf = quint64(length) * quint64(length) >= quint64(1) << (2 * wholeLog + 1);
    return Exact + 2 * (wholeLog - 3) + (upperHalf ? 1 : 0);
}

// How many different keys a text's trigrams have: a small table of those seen, each slot
// marked with the text it was filled for, needs neither a sort nor clearing.
qint32 DistinctCount(const std::vector<quint64> &keys)
{
    thread_local std::vector<quint64> seen;
    thread_local std::vector<quint32> filledFor;
    thread_local quint32 round = 0;
    const size_t size = std::bit_ceil(2 * keys.size() + 2);
    if (seen.size() < size) {
        seen.assign(size, 0);
        filledFor.assign(size, 0);
        round = 0;
    }
    if (++round == 0) {
        std::fill(filledFor.begin(), filledFor.end(), 0);
        round = 1;
    }
    const unsigned shift = unsigned(64 - std::countr_zero(size));
    qint32 count = 0;
    for (const quint64 key : keys) {
        size_t slot = size_t((key * 0x9E3779B97F4A7C15ULL) >> shift);
        while (filledFor[slot] == round && seen[slot] != key)
            slot = (slot + 1) & (size - 1);
        if (filledFor[slot] != round) {
            filledFor[slot] = round;
            seen[slot] = key;
            ++count;
        }
    }
    return count;
}

// The keys of a query's trigrams, without repeats.
void DistinctKeys(std::vector<quint64> &keys)
{
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
}

} // namespace

quint64 FuzzyIndex::keyOf(quint64 trigram, qint32 lengthClass) const
{
    quint64 mixed = (trigram ^ (trigram >> 29)) * 0xBF58476D1CE4E5B9ULL;
    mixed = (mixed ^ (mixed >> 32)) * 0x9E3779B97F4A7C15ULL;
    const quint64 bucket = ((mixed >> m_bucketShift) << m_classBits) | quint64(lengthClass);
    const quint64 check = (mixed >> 16) & ((quint64(1) << m_checkBits) - 1);
    return (bucket << 32) | check;
}

void FuzzyIndex::build(qint32 count, const TextOf &textOf)
{
    const auto texts = size_t(std::max(count, 0));
    // A trigram has the buckets of its length classes side by side, so that a lookup finds
    // the postings of every class it walks in the same few cache lines. No text has more
    // code points than UTF-16 units.
    std::vector<qsizetype> longestOfPart(PartsOnEveryCore(texts, TextsWorthAThread), 0);
    RunOnEveryCore(texts, TextsWorthAThread, [&](size_t part, size_t first, size_t end) {
        for (size_t text = first; text < end; ++text)
            longestOfPart[part] = std::max(longestOfPart[part], textOf(qint32(text)).size());
    });
    const qsizetype longestUnits = *std::max_element(longestOfPart.begin(), longestOfPart.end());
    m_classBits = unsigned(std::bit_width(quint32(LengthClass(qint32(std::min<qsizetype>(longestUnits, 1 << 30))))));
    // About four buckets a text, some of their trigrams' postings in each.
    const size_t buckets =
        std::clamp<size_t>(std::bit_ceil(4 * texts), std::max<size_t>(1024, size_t(1) << m_classBits), size_t(1) << 22);
    m_bucketShift = unsigned(64 - std::countr_zero(buckets >> m_classBits));
    // A posting holds its text's number and, in the bits the number leaves, some bits of its
    // key, so that a lookup passes over the postings of the other keys of its bucket.
    m_checkBits = unsigned(std::min(31, 32 - int(std::bit_width(texts))));
    m_texts.assign(texts, {});

    // The postings are sorted into their buckets in two rounds, so that no round writes to
    // more places at once than the caches hold: first into ranges of buckets, then within
    // each range into its buckets. A part of the texts, a core each, counts and then moves
    // its postings into places of its own in each range, and each range is sorted by one
    // core, so every bucket lists its texts in ascending order, a text's repeated trigrams
    // side by side.
    const size_t ranges = std::max<size_t>(buckets / BucketsInARange, 1);
    const size_t bucketsInRange = buckets / ranges;
    const size_t textParts = PartsOnEveryCore(texts, TextsWorthAThread);
    std::vector<std::vector<quint64>> inRange(textParts); // of each part, its postings in each range
    RunOnEveryCore(texts, TextsWorthAThread, [&](size_t part, size_t first, size_t end) {
        std::vector<quint64> &own = inRange[part];
        own.assign(ranges, 0);
        std::vector<char32_t> codePoints;
        std::vector<quint64> keys;
        for (size_t text = first; text < end; ++text) {
            ToCodePoints(textOf(qint32(text)), codePoints);
            if (!IsMatchable(codePoints))
                continue;
            m_texts[text].length = qint32(codePoints.size());
            const qint32 lengthClass = LengthClass(m_texts[text].length);
            keys.clear();
            EachTrigram(codePoints, [&](quint64 trigram) { keys.push_back(keyOf(trigram, lengthClass)); });
            for (const quint64 key : keys)
                ++own[bucketOf(key) / bucketsInRange];
            m_texts[text].keys = DistinctCount(keys);
        }
    });
    m_longest = 0;
    for (const Indexed &text : m_texts)
        m_longest = std::max(m_longest, text.length);
    m_fewestKeys.assign(size_t(m_longest) + 1, 0);
    for (const Indexed &text : m_texts) {
        qint32 &fewest = m_fewestKeys[size_t(text.length)];
        if (text.length > 0 && (fewest == 0 || text.keys < fewest))
            fewest = text.keys;
    }

    // Where each range's postings start, and in it those of each part of the texts.
    std::vector<quint64> rangeStarts(ranges + 1, 0);
    for (size_t range = 0; range < ranges; ++range) {
        quint64 next = rangeStarts[range];
        for (std::vector<quint64> &part : inRange)
            next += std::exchange(part[range], next);
        rangeStarts[range + 1] = next;
    }
    const quint64 total = rangeStarts.back();
    if (total > std::numeric_limits<quint32>::max())
        throw std::length_error("too many trigrams for a fuzzy index");

    // The postings in the order of the ranges, each with its bucket's place in its range;
    // then each range sorted into its buckets in place, through a copy in the cache.
    m_postings = LargeArray<quint32>(size_t(total));
    LargeArray<quint16> bucketInRange{size_t(total)};
    RunOnEveryCore(texts, TextsWorthAThread, [&](size_t part, size_t first, size_t end) {
        std::vector<quint64> &next = inRange[part];
        std::vector<char32_t> codePoints;
        for (size_t text = first; text < end; ++text) {
            if (m_texts[text].length == 0)
                continue;
            ToCodePoints(textOf(qint32(text)), codePoints);
            const qint32 lengthClass = LengthClass(m_texts[text].length);
            EachTrigram(codePoints, [&](quint64 trigram) {
                const quint64 key = keyOf(trigram, lengthClass);
                const size_t at = size_t(next[bucketOf(key) / bucketsInRange]++);
                m_postings[at] = postingOf(qint32(text), key);
                bucketInRange[at] = quint16(bucketOf(key) % bucketsInRange);
            });
        }
    });

    m_starts = LargeArray<quint32>(buckets + 1);
    RunOnEveryCore(ranges, 1, [&](size_t, size_t firstRange, size_t endRange) {
        std::vector<quint32> next(bucketsInRange);
        std::vector<quint32> unsorted;
        for (size_t range = firstRange; range < endRange; ++range) {
            const size_t firstBucket = range * bucketsInRange;
            const auto begin = size_t(rangeStarts[range]);
            const auto end = size_t(rangeStarts[range + 1]);
            unsorted.assign(m_postings.data() + begin, m_postings.data() + end);
            std::fill(next.begin(), next.end(), 0);
            for (size_t at = begin; at < end; ++at)
                ++next[bucketInRange[at]];
            auto start = quint32(begin);
            for (size_t bucket = 0; bucket < bucketsInRange; ++bucket) {
                m_starts[firstBucket + bucket] = start;
                start += std::exchange(next[bucket], start);
            }
            for (size_t at = begin; at < end; ++at)
                m_postings[next[bucketInRange[at]]++] = unsorted[at - begin];
        }
    });
    m_starts[buckets] = quint32(total);
}

std::vector<FuzzyIndex::Candidate> FuzzyIndex::candidates(const std::vector<char32_t> &query, int minimumQuality) const
{
    // A text's count grows by one at most for each of the query's keys: a text is in the
    // class of its length only. One byte holds it for a query of some lines, two for any
    // but a query of tens of thousands of characters.
    const size_t keys = query.size() + 2;
    if (keys <= std::numeric_limits<quint8>::max())
        return countCandidates<quint8>(query, minimumQuality);
    if (keys <= std::numeric_limits<quint16>::max())
        return countCandidates<quint16>(query, minimumQuality);
    return countCandidates<quint32>(query, minimumQuality);
}

template<typename Count>
std::vector<FuzzyIndex::Candidate> FuzzyIndex::countCandidates(const std::vector<char32_t> &query,
                                                               int minimumQuality) const
{
    const auto queryLength = qint32(query.size());
    const int quality = std::max(minimumQuality, 0);
    // A length the quality allows: the distance is at least the difference of the lengths.
    const qint64 shortest = (qint64(queryLength) * quality + 99) / 100;
    const qint64 longest = quality > 0 ? qint64(queryLength) * 100 / quality : std::numeric_limits<qint32>::max();

    // The query's keys: the same in every class but for the class's bits of their buckets.
    std::vector<quint64> keys;
    keys.reserve(query.size() + 2);
    EachTrigram(query, [&](quint64 trigram) { keys.push_back(keyOf(trigram, 0)); });
    DistinctKeys(keys);

    // The classes of the lengths the quality allows, each with the longest of them it holds.
    struct LengthClassWalked
    {
        qint32 shortest = 0; // of the lengths the quality allows that some text has, 0 for none
        qint32 longest = 0;
    };
    std::vector<LengthClassWalked> classes;
    const qint32 firstClass = LengthClass(qint32(shortest));
    const qint64 longestKnown = std::min<qint64>(longest, qint64(m_fewestKeys.size()) - 1);
    for (qint64 length = shortest; length <= longestKnown; ++length) {
        const size_t at = size_t(LengthClass(qint32(length)) - firstClass);
        classes.resize(at + 1);
        if (m_fewestKeys[size_t(length)] == 0)
            continue;
        if (classes[at].shortest == 0)
            classes[at].shortest = qint32(length);
        classes[at].longest = qint32(length);
    }
    const auto queryKeys = qint64(keys.size());

    // A text of a class that shares `least` keys is in the postings of one of any
    // keys.size() - least + 1 of them. A text longer than the query may differ by more
    // edits, but it has more keys that they must leave: the least of a class is that of its
    // length that needs the fewest. Every class walks the same keys, as many as the class
    // of the smallest least needs, so that a key's buckets of every class, side by side,
    // are walked as one run of postings; those of the longest runs are left unwalked.
    qint64 walkedKeys = 0;
    // The fewest walked keys a text that could qualify in some class shares.
    qint64 fewestWalked = std::numeric_limits<qint64>::max();
    std::vector<qint64> leastOfClass(classes.size(), 0);
    for (size_t at = 0; at < classes.size(); ++at) {
        const LengthClassWalked &walked = classes[at];
        if (walked.longest == 0)
            continue;
        qint64 least = std::numeric_limits<qint64>::max();
        for (qint32 length = walked.shortest; length <= walked.longest; ++length) {
            const qint32 fewest = m_fewestKeys[size_t(length)];
            if (fewest != 0)
                least = std::min(least, std::max(queryKeys, qint64(fewest))
                                            - 3 * qint64(MostEdits(queryLength, length, quality)));
        }
        leastOfClass[at] = least;
        walkedKeys = std::max(walkedKeys, queryKeys - std::clamp<qint64>(least - 1 - ExtraWalked, 0, queryKeys));
    }
    for (size_t at = 0; at < classes.size(); ++at) {
        if (classes[at].longest != 0)
            fewestWalked = std::min(fewestWalked, leastOfClass[at] - (queryKeys - walkedKeys));
    }

    // The lookup waits on memory far more than it computes: the starts of every run it may
    // walk are asked for at once, a key's classes in one line, and each run's postings some
    // runs before it is walked.
    const qint32 lastClass = firstClass + qint32(classes.size()) - 1;
    std::vector<Listed> runs;
    if (walkedKeys > 0) {
        for (const quint64 key : keys)
            Prefetch(&m_starts[bucketOf(key) | quint32(firstClass)]);
        for (const quint64 key : keys) {
            const quint32 first = bucketOf(key) | quint32(firstClass);
            const quint32 last = bucketOf(key) | quint32(lastClass);
            runs.push_back({first, checkOf(key), m_starts[last + 1] - m_starts[first]});
        }
        std::sort(runs.begin(), runs.end(), [](const Listed &a, const Listed &b) { return a.size < b.size; });
    }

    // Of each text the keys it shares with the query: in one or two bytes when they hold it,
    // so that the counts of every core stay in the caches together.
    thread_local std::vector<Count> counted;
    thread_local std::vector<qint32> touched;
    if (counted.size() < m_texts.size())
        counted.resize(m_texts.size());
    touched.clear();
    const auto walkedRuns = size_t(walkedKeys);
    for (size_t run = 0; run < std::min(walkedRuns, ListsAhead); ++run)
        Prefetch(m_postings.data() + m_starts[runs[run].bucket]);
    for (size_t run = 0; run < walkedRuns; ++run) {
        if (run + ListsAhead < walkedRuns)
            Prefetch(m_postings.data() + m_starts[runs[run + ListsAhead].bucket]);
        const quint32 check = runs[run].check;
        const quint32 end = m_starts[runs[run].bucket] + runs[run].size;
        // A text is in the bucket of its class alone, its repeated trigrams side by side.
        qint32 last = -1;
        for (quint32 at = m_starts[runs[run].bucket]; at < end; ++at) {
            const quint32 posting = m_postings[at];
            const qint32 text = textOfPosting(posting);
            if (checkOfPosting(posting) != check || text == last)
                continue;
            last = text;
            if (counted[size_t(text)]++ == 0)
                touched.push_back(text);
        }
    }
    // The keys left unwalked, by the bucket of their first class.
    const std::vector<Listed> left(runs.begin() + qsizetype(std::min(walkedRuns, runs.size())), runs.end());

    // Each edit takes away three trigrams at most (the q-gram lemma), of the query's and of
    // the text's: a text that close shares with the query all of the keys of either but three
    // an edit. Only a text that could reach as many with the lists left unwalked is looked up
    // in them: by a binary search each, or by a walk of postings not much longer than the
    // texts to be looked up.
    // The texts that could still qualify in each class, with the keys each must share.
    struct Pending
    {
        qint32 text = 0;
        qint32 least = 0;
    };
    std::vector<std::vector<Pending>> pending(classes.size());
    thread_local std::vector<qint32> sharingEnough;
    sharingEnough.clear();
    for (const qint32 text : touched) {
        Count &shared = counted[size_t(text)];
        if (qint64(shared) < fewestWalked) {
            shared = 0;
            continue;
        }
        sharingEnough.push_back(text);
        Prefetch(&m_texts[size_t(text)]);
    }
    for (const qint32 text : sharingEnough) {
        Count &shared = counted[size_t(text)];
        const Indexed &indexed = m_texts[size_t(text)];
        if (indexed.length < shortest || indexed.length > longest) {
            shared = 0;
            continue;
        }
        const size_t at = size_t(LengthClass(indexed.length) - firstClass);
        const qint64 needed =
            std::max(queryKeys, qint64(indexed.keys)) - 3 * qint64(MostEdits(queryLength, indexed.length, quality));
        if (qint64(shared) + qint64(left.size()) < needed) {
            shared = 0;
            continue;
        }
        pending[at].push_back({text, qint32(std::max<qint64>(needed, 1))});
    }
    for (size_t at = 0; at < classes.size(); ++at) {
        if (pending[at].empty())
            continue;
        for (const Listed &run : left) {
            const Listed list{run.bucket + quint32(at), run.check,
                              m_starts[run.bucket + quint32(at) + 1] - m_starts[run.bucket + quint32(at)]};
            if (list.size > 8 * pending[at].size()) {
                for (const Pending &one : pending[at])
                    counted[size_t(one.text)] += holds(list, one.text) ? 1 : 0;
                continue;
            }
            qint32 last = -1;
            for (quint32 posting = m_starts[list.bucket]; posting < m_starts[list.bucket + 1]; ++posting) {
                const qint32 text = textOfPosting(m_postings[posting]);
                // Only a pending text has a count left; a bucket holds the texts of one class.
                if (checkOfPosting(m_postings[posting]) != list.check || text == last || counted[size_t(text)] == 0)
                    continue;
                last = text;
                ++counted[size_t(text)];
            }
        }
    }
    std::vector<Candidate> found;
    for (const std::vector<Pending> &texts : pending) {
        for (const Pending &one : texts) {
            const Count shared = std::exchange(counted[size_t(one.text)], 0);
            if (qint64(shared) >= one.least)
                found.push_back({one.text, shared});
        }
    }
    auto better = [](const Candidate &a, const Candidate &b) {
        return a.shared != b.shared ? a.shared > b.shared : a.text < b.text;
    };
    if (found.size() > MostCandidates) {
        std::nth_element(found.begin(), found.begin() + MostCandidates, found.end(), better);
        found.resize(MostCandidates);
    }
    std::sort(found.begin(), found.end(), better);
    return found;
}

bool FuzzyIndex::holds(const Listed &list, qint32 text) const
{
    const quint32 *end = m_postings.data() + m_starts[list.bucket + 1];
    const quint32 *posting =
        std::lower_bound(m_postings.data() + m_starts[list.bucket], end, text,
                         [this](quint32 one, qint32 number) { return textOfPosting(one) < number; });
    const quint32 wanted = (quint32(text) << m_checkBits) | list.check;
    for (; posting != end && textOfPosting(*posting) == text; ++posting)
        if (*posting == wanted)
            return true;
    return false;
}

void FuzzyIndex::matchCandidates(QStringView query, int minimumQuality, const TextOf &textOf,
                                 const std::function<bool(Match)> &found) const
{
    std::vector<char32_t> codePoints;
    ToCodePoints(query, codePoints);
    if (minimumQuality > 99 || !IsMatchable(codePoints))
        return;
    const auto queryLength = qint32(codePoints.size());
    const int quality = std::max(minimumQuality, 0);
    std::vector<char32_t> other;
    for (const Candidate &candidate : candidates(codePoints, quality)) {
        ToCodePoints(textOf(candidate.text), other);
        const auto length = qint32(other.size());
        const int bound = MostEdits(queryLength, length, quality);
        const int distance = BoundedDistance(codePoints, other, bound);
        if (distance > 0 && distance <= bound && !found({candidate.text, QualityOf(queryLength, length, distance)}))
            return;
    }
}

std::vector<FuzzyIndex::Match> FuzzyIndex::find(QStringView query, int minimumQuality, int count,
                                                const TextOf &textOf) const
{
    std::vector<Match> matches;
    if (count <= 0)
        return matches;
    matchCandidates(query, minimumQuality, textOf, [&](Match match) {
        matches.push_back(match);
        return true;
    });
    std::sort(matches.begin(), matches.end(), [](const Match &a, const Match &b) {
        return a.quality != b.quality ? a.quality > b.quality : a.text < b.text;
    });
    if (matches.size() > size_t(count))
        matches.resize(size_t(count));
    return matches;
}

bool FuzzyIndex::any(QStringView query, int minimumQuality, const TextOf &textOf) const
{
    bool found = false;
    matchCandidates(query, minimumQuality, textOf, [&](Match) {
        found = true;
        return false;
    });
    return found;
}
