#pragma once

#include <QStringView>
#include <QtGlobal>

#include <functional>
#include <vector>

// Finds the texts most similar to a query by the Levenshtein distance over code points,
// as a quality of 100 × (1 − distance / length of the longer), rounded down. Each text
// is indexed by its character trigrams (padded at both ends, so that short texts have
// some); a candidate must be of a length the quality allows and share as many trigrams
// as that many edits leave, and only the candidates sharing the most get the full,
// bounded distance.
class FuzzyIndex
{
public:
    using TextOf = std::function<QStringView(qint32 text)>;

    struct Match
    {
        qint32 text = 0; // as `build` numbered it
        int quality = 0;
    };

    // Indexes texts 0..count-1; uses two cores.
    void build(qint32 count, const TextOf &textOf);

    // Up to `count` texts of a quality of at least `minimumQuality` and below 100, the
    // best first, then in the order of their numbers.
    std::vector<Match> find(QStringView query, int minimumQuality, int count, const TextOf &textOf) const;

    // Whether a text at all is that similar.
    bool any(QStringView query, int minimumQuality, const TextOf &textOf) const;

    // Whether fuzzy matching takes `text` at all: two characters or more, one of them a letter.
    static bool isMatchable(QStringView text);

private:
    struct Candidate
    {
        qint32 text = 0;
        quint32 shared = 0;
    };
    // Calls `found` with each candidate of that quality until it returns false.
    void matchCandidates(QStringView query, int minimumQuality, const TextOf &textOf,
                         const std::function<bool(Match)> &found) const;
    std::vector<Candidate> candidates(const std::vector<char32_t> &query, int minimumQuality) const;
    quint32 bucketOf(char32_t a, char32_t b, char32_t c) const;

    std::vector<qint32> m_lengths; // in code points, 0 for a text left out
    std::vector<quint32> m_starts; // of each bucket's postings, and their end
    std::vector<qint32> m_postings;
    unsigned m_bucketShift = 0;
};
