#pragma once

#include "FuzzyIndex.h"
#include "LargeVector.h"
#include "MemoryEntry.h"
#include "SourceIndex.h"
#include "StringTable.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>
#include <vector>

// The least similarity, in percent, of a fuzzy match unless the caller asks otherwise.
inline constexpr int DefaultFuzzyQuality = 75;

// One row to match: its reference text, its item and its neighbours' reference texts,
// which tell among several translations of one source the one that stood in the same place.
struct MemoryQuery
{
    QStringView source;
    qint32 item = 0;
    QStringView previousSource; // the reference text of item - 1, empty for the first
    QStringView nextSource;     // the reference text of item + 1, empty for the last
};

// Why an exact match was taken among several translations of its source.
enum class ExactChoice {
    OnlyOne,      // every pair of that source gives the same translation
    SameItem,     // the pair of the same item number
    Neighbours,   // the pair whose neighbours' sources match the row's neighbours
    MostFrequent, // the translation most pairs give (the first of them on a tie)
};

struct ExactMatch
{
    QString translation;
    MemoryOrigin origin;        // the pair that was taken
    qsizetype translations = 1; // how many different translations the source has, the taken one included
    ExactChoice choice = ExactChoice::OnlyOne;
};

struct FuzzyMatch
{
    qsizetype entry = 0; // index of the memory's entry
    int quality = 0;     // similarity of the sources in percent, below 100
};

// The language being matched as a source of its own: its other rows with the same
// reference text. It reads the texts of `language` at each lookup, so what was typed a
// moment ago counts; the reference's texts are indexed once. Both tables must outlive it
// and keep their layout.
class OwnRows
{
public:
    OwnRows(const StringTable &reference, const StringTable &language, qint32 itemCount, QString fileName);

private:
    friend class TranslationMemory;

    const StringTable &m_reference;
    const StringTable &m_language;
    qint32 m_itemCount = 0;
    QString m_fileName;
    SourceIndex m_rows; // member k is row k + 1, by its reference text
};

// Pairs of a source text and its translation from packs, TMX files and the like. Pairs
// are added, then finish() indexes them; after that the lookups are const and may run
// on several threads at once.
class TranslationMemory
{
public:
    // Adds a pair. One with an empty translation, or a translation equal to its source,
    // carries nothing and is left out. The neighbours are the sources of the pairs
    // before and after it in its file.
    void add(QString source, QString translation, MemoryOrigin origin, QStringView previousSource = {},
             QStringView nextSource = {});
    // Rows 1..itemCount of a language and of its reference, of one layout: a pair per row.
    void addLanguage(const StringTable &reference, const StringTable &language, qint32 itemCount,
                     const QString &fileName);
    // Moves the pairs of `other` (not finished yet) in after those this memory holds.
    void addMemory(TranslationMemory &&other);
    // Indexes the pairs for exact and fuzzy lookups; adding after it needs it again.
    void finish();

    qsizetype size() const;
    const MemoryEntry &entry(qsizetype index) const;

    // The translation of a source exactly equal to the query's, with the language's own
    // other rows (never the query's own row) counted as pairs beside the memory's.
    std::optional<ExactMatch> exact(const MemoryQuery &query, const OwnRows *own = nullptr) const;

    // Up to `count` pairs whose sources are the most similar to `source` (quality at
    // least `minimumQuality`, below 100), the best first. A source without letters, or
    // shorter than two characters, has none.
    std::vector<FuzzyMatch> fuzzy(QStringView source, int minimumQuality = DefaultFuzzyQuality, int count = 5) const;
    // Whether fuzzy() would find a pair at all; it stops at the first.
    bool hasFuzzy(QStringView source, int minimumQuality = DefaultFuzzyQuality) const;

    // Every pair of the query's source as exact() weighs them, the memory's first, then the
    // language's own rows: for the suggestions, which list every different translation.
    // A candidate points into the memory or the language: it copies no text, so that
    // the lookups of many cores never take turns at a shared string's count of users.
    struct Candidate
    {
        const QString *translation = nullptr;
        const QString *file = nullptr; // of its origin
        qint32 item = 0;
        size_t previousHash = 0; // of the neighbours' sources, 0 for none
        size_t nextHash = 0;

        MemoryOrigin origin() const { return {*file, item}; }
    };
    std::vector<Candidate> candidates(const MemoryQuery &query, const OwnRows *own) const;
    // The same into `found`, whose room a caller of many lookups keeps.
    void candidates(const MemoryQuery &query, const OwnRows *own, std::vector<Candidate> &found) const;
    // The pair exact() takes among `candidates` (not empty), and how it chose it.
    struct Choice
    {
        size_t taken = 0; // of the candidates
        qsizetype translations = 1;
        ExactChoice choice = ExactChoice::OnlyOne;
    };
    static Choice choose(const MemoryQuery &query, const std::vector<Candidate> &candidates);

private:
    struct Neighbours
    {
        size_t previousHash = 0;
        size_t nextHash = 0;
    };
    QStringView sourceOf(qint32 entry) const { return m_entries[size_t(entry)].source; }

    LargeVector<MemoryEntry> m_entries;
    // Kept as hashes: telling whether a neighbour matches needs no more, and a view of the
    // caller's text cannot be kept.
    LargeVector<Neighbours> m_neighbours;
    SourceIndex m_sources;
    // The pair a fuzzy match of each distinct source gives, in the fuzzy index's numbers.
    LargeVector<qint32> m_fuzzyEntries;
    FuzzyIndex m_fuzzy;
};

// One suggestion for a row, as the editor lists them and the exchange files carry the best.
struct MemorySuggestion
{
    QString source; // the matched source
    QString translation;
    MemoryOrigin origin;
    int quality = 100;   // 100 for an exact match
    qsizetype units = 0; // UTF-16 code units the translation takes
    bool fits = true;    // units within the row's slot
};

// Up to `count` suggestions for a row whose slot is `slotLength` units: every different
// exact translation first (the one exact() takes first of all), then the fuzzy matches.
std::vector<MemorySuggestion> SuggestFromMemory(const TranslationMemory &memory, const OwnRows *own,
                                                const MemoryQuery &query, qint32 slotLength, int count = 5);

// The query of row `row` (item = row) of a reference table.
MemoryQuery QueryOfRow(const StringTable &reference, qint32 itemCount, int row);
