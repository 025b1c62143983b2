#pragma once

#include "LargeArray.h"
#include "LargeVector.h"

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

    // Indexes texts 0..count-1; uses every core.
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
        quint32 shared = 0; // keys shared with the query
    };
    // Calls `found` with each candidate of that quality until it returns false.
    void matchCandidates(QStringView query, int minimumQuality, const TextOf &textOf,
                         const std::function<bool(Match)> &found) const;
    std::vector<Candidate> candidates(const std::vector<char32_t> &query, int minimumQuality) const;
    template<typename Count>
    std::vector<Candidate> countCandidates(const std::vector<char32_t> &query, int minimumQuality) const;
    // The postings of one key of a query: its bucket in one class, or the first of a run of
    // its buckets in classes side by side, its check, and how many postings they hold.
    struct Listed
    {
        quint32 bucket = 0;
        quint32 check = 0;
        quint32 size = 0;
    };
    // Whether the postings of `list` hold `text`; a bucket lists its texts in ascending order.
    bool holds(const Listed &list, qint32 text) const;

    // A trigram within a length class as its bucket (the high half) and its check (the low
    // half): two trigrams of one key are one for the index.
    quint64 keyOf(quint64 trigram, qint32 lengthClass) const;
    static quint32 bucketOf(quint64 key) { return quint32(key >> 32); }
    static quint32 checkOf(quint64 key) { return quint32(key); }
    quint32 postingOf(qint32 text, quint64 key) const { return (quint32(text) << m_checkBits) | checkOf(key); }
    quint32 checkOfPosting(quint32 posting) const { return posting & ((quint32(1) << m_checkBits) - 1); }
    qint32 textOfPosting(quint32 posting) const { return qint32(posting >> m_checkBits); }

    struct Indexed
    {
        qint32 length = 0; // in code points, 0 for a text left out
        qint32 keys = 0;   // the distinct keys of its trigrams
    };
    LargeVector<Indexed> m_texts;
    // The postings of every bucket, as one array.
    LargeArray<quint32> m_starts; // of each bucket's postings, and their end
    LargeArray<quint32> m_postings;
    qint32 m_longest = 0;
    // Of each length up to the longest, the fewest distinct keys a text of it has, 0 for none.
    std::vector<qint32> m_fewestKeys;
    unsigned m_bucketShift = 0; // of a trigram's mixed bits to the part of its buckets' number they give
    unsigned m_classBits = 0;   // of the length class in a bucket's number
    unsigned m_checkBits = 0;
};
