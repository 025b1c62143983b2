#include "FuzzyIndex.h"

#include "CodePoints.h"
#include "TwoHalves.h"

#include <QChar>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace {

// Stand for the places before the first character and after the last, so that the first
// and last characters have trigrams of their own: outside Unicode, never a text's.
constexpr char32_t BeforeText = 0x110000;
constexpr char32_t AfterText = 0x110001;

// Candidates that get the full distance at most, those that share the most trigrams first.
constexpr size_t MostCandidates = 400;

constexpr qint32 WorthTwoCores = 20'000;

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
// each length of its own up to 32, then 16 classes to each doubling.
qint32 LengthClass(qint32 length)
{
    constexpr qint32 Exact = 32;
    if (length < Exact)
        return length;
    return Exact + qint32(std::log2(double(length) / Exact) * 16);
}

} // namespace

quint32 FuzzyIndex::bucketOf(quint64 trigram, qint32 lengthClass) const
{
    quint64 mixed = (trigram ^ (trigram >> 29)) * 0xBF58476D1CE4E5B9ULL;
    mixed = (mixed ^ quint64(lengthClass) ^ (mixed >> 32)) * 0x9E3779B97F4A7C15ULL;
    return quint32(mixed >> m_bucketShift);
}

void FuzzyIndex::build(qint32 count, const TextOf &textOf)
{
    const auto texts = size_t(std::max(count, 0));
    // About four trigrams a bucket for texts of some tens of characters.
    const size_t buckets = std::clamp<size_t>(std::bit_ceil(8 * texts), 1024, size_t(1) << 23);
    m_bucketShift = unsigned(64 - std::countr_zero(buckets));
    m_lengths.assign(texts, 0);
    std::vector<quint32> counts[2] = {std::vector<quint32>(buckets, 0), std::vector<quint32>(buckets, 0)};
    const bool twoCores = count >= WorthTwoCores;
    const size_t half = texts / 2;
    auto halfOf = [&](size_t first) { return first < half || !twoCores ? 0 : 1; };
    qint32 longestOfHalf[2] = {0, 0};

    RunInTwoHalves(texts, twoCores, [&](size_t first, size_t end) {
        std::vector<quint32> &own = counts[halfOf(first)];
        std::vector<char32_t> codePoints;
        for (size_t text = first; text < end; ++text) {
            ToCodePoints(textOf(qint32(text)), codePoints);
            if (!IsMatchable(codePoints))
                continue;
            m_lengths[text] = qint32(codePoints.size());
            longestOfHalf[halfOf(first)] = std::max(longestOfHalf[halfOf(first)], m_lengths[text]);
            const qint32 lengthClass = LengthClass(m_lengths[text]);
            EachTrigram(codePoints, [&](quint64 trigram) { ++own[bucketOf(trigram, lengthClass)]; });
        }
    });

    m_longest = std::max(longestOfHalf[0], longestOfHalf[1]);

    // Each half writes its postings behind the first half's in every bucket, so that every
    // bucket lists its texts in ascending order, a text's repeated trigrams side by side.
    m_starts.assign(buckets + 1, 0);
    quint64 total = 0;
    for (size_t bucket = 0; bucket < buckets; ++bucket) {
        m_starts[bucket] = quint32(total);
        const quint32 firstHalf = counts[0][bucket];
        total += firstHalf + counts[1][bucket];
        counts[1][bucket] = m_starts[bucket] + firstHalf;
        counts[0][bucket] = m_starts[bucket];
    }
    if (total > std::numeric_limits<quint32>::max())
        throw std::length_error("too many trigrams for a fuzzy index");
    m_starts[buckets] = quint32(total);
    m_postings.assign(size_t(total), 0);

    RunInTwoHalves(texts, twoCores, [&](size_t first, size_t end) {
        std::vector<quint32> &next = counts[halfOf(first)];
        std::vector<char32_t> codePoints;
        for (size_t text = first; text < end; ++text) {
            if (m_lengths[text] == 0)
                continue;
            ToCodePoints(textOf(qint32(text)), codePoints);
            const qint32 lengthClass = LengthClass(m_lengths[text]);
            EachTrigram(codePoints,
                        [&](quint64 trigram) { m_postings[next[bucketOf(trigram, lengthClass)]++] = qint32(text); });
        }
    });
}

std::vector<FuzzyIndex::Candidate> FuzzyIndex::candidates(const std::vector<char32_t> &query, int minimumQuality) const
{
    const auto queryLength = qint32(query.size());
    const int quality = std::max(minimumQuality, 0);
    // A length the quality allows: the distance is at least the difference of the lengths.
    const qint64 shortest = (qint64(queryLength) * quality + 99) / 100;
    const qint64 longest = quality > 0 ? qint64(queryLength) * 100 / quality : std::numeric_limits<qint32>::max();

    std::vector<quint64> trigrams;
    trigrams.reserve(query.size() + 2);
    EachTrigram(query, [&](quint64 trigram) { trigrams.push_back(trigram); });
    std::sort(trigrams.begin(), trigrams.end());
    trigrams.erase(std::unique(trigrams.begin(), trigrams.end()), trigrams.end());

    // The classes of the lengths the quality allows, each with the longest of them it holds.
    struct LengthClassWalked
    {
        qint32 longest = 0;
        size_t listsLeft = 0;
    };
    std::vector<LengthClassWalked> classes;
    const qint32 firstClass = LengthClass(qint32(shortest));
    for (qint64 length = shortest; length <= std::min<qint64>(longest, m_longest); ++length) {
        const size_t at = size_t(LengthClass(qint32(length)) - firstClass);
        classes.resize(at + 1);
        classes[at].longest = qint32(length);
    }

    thread_local std::vector<quint32> shared;
    thread_local std::vector<qint32> touched;
    if (shared.size() < m_lengths.size())
        shared.resize(m_lengths.size(), 0);
    touched.clear();
    std::vector<quint32> lists;
    for (size_t at = 0; at < classes.size(); ++at) {
        const qint32 lengthClass = firstClass + qint32(at);
        lists.clear();
        for (const quint64 trigram : trigrams)
            lists.push_back(bucketOf(trigram, lengthClass));
        std::sort(lists.begin(), lists.end(), [this](quint32 a, quint32 b) {
            return m_starts[a + 1] - m_starts[a] < m_starts[b + 1] - m_starts[b];
        });
        // A text of the class that shares `least` trigrams is in one of any lists.size() -
        // least + 1 of their lists: the longest least - 1 are left unwalked.
        const qint64 least = qint64(trigrams.size()) - 3 * qint64(MostEdits(queryLength, classes[at].longest, quality));
        classes[at].listsLeft = size_t(std::clamp<qint64>(least - 1, 0, qint64(lists.size())));
        for (size_t list = 0; list < lists.size() - classes[at].listsLeft; ++list) {
            // Two trigrams in one bucket count a text twice: a candidate more, never one less.
            const quint32 bucket = lists[list];
            const quint32 end = m_starts[bucket + 1];
            for (quint32 posting = m_starts[bucket]; posting < end; ++posting) {
                const qint32 text = m_postings[posting];
                if (posting > m_starts[bucket] && m_postings[posting - 1] == text)
                    continue;
                if (shared[size_t(text)]++ == 0)
                    touched.push_back(text);
            }
        }
    }

    std::vector<Candidate> found;
    for (const qint32 text : touched) {
        const quint32 count = std::exchange(shared[size_t(text)], 0);
        const qint32 length = m_lengths[size_t(text)];
        if (length < shortest || length > longest)
            continue;
        // Each edit takes away three trigrams at most (the q-gram lemma), so a text that
        // close shares at least this many of the query's distinct ones, of which those of
        // the lists left unwalked are not counted.
        const size_t listsLeft = classes[size_t(LengthClass(length) - firstClass)].listsLeft;
        const qint64 least = qint64(trigrams.size()) - 3 * qint64(MostEdits(queryLength, length, quality));
        if (qint64(count) >= std::max<qint64>(least - qint64(listsLeft), 1))
            found.push_back({text, count + quint32(listsLeft)});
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
