#pragma once

#include <QStringView>
#include <QtGlobal>

#include <functional>
#include <vector>

// Finds the texts most similar to a query by the Levenshtein distance over code points,
// as a quality of 100 × (1 − distance / length of the longer), rounded down. Texts without
// a letter or shorter than two characters are left out, as such queries are. Each text is
// indexed by its character trigrams (padded at both ends, so that short texts have some)
// within a class of its length. A candidate must be of a length the quality allows and
// share as many trigrams as that many edits leave; the longest lists that this bound
// allows are not walked at all, and only the candidates sharing the most get the
// distance, bounded by the edits the quality allows.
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

private:
    struct Candidate
    {
        qint32 text = 0;
        quint32 shared = 0; // trigrams shared with the query, those of the lists left unwalked included
    };
    // Calls `found` with each candidate of that quality until it returns false.
    void matchCandidates(QStringView query, int minimumQuality, const TextOf &textOf,
                         const std::function<bool(Match)> &found) const;
    std::vector<Candidate> candidates(const std::vector<char32_t> &query, int minimumQuality) const;
    quint32 bucketOf(quint64 trigram, qint32 lengthClass) const;

    std::vector<qint32> m_lengths; // in code points, 0 for a text left out
    // The postings of every bucket of trigram and length class, as one array.
    std::vector<quint32> m_starts; // of each bucket's postings, and their end
    std::vector<qint32> m_postings;
    qint32 m_longest = 0;
    unsigned m_bucketShift = 0;
};
