/*
 * Ties the translation memory to the exchange formats in two directions: it offers the memory's
 * matches to the rows of an export, and it turns a language with its reference into a TMX
 * document. Matches are looked up in parallel, each into an element of its own, and one thread
 * then moves them into the document, so the list of those too long comes in item order. Both
 * directions test whether a text can be carried before they convert its line breaks.
 */
#include "MemoryExport.h"

#include "EveryCore.h"
#include "ExchangeText.h"

#include <algorithm>
#include <optional>

namespace {

// What the memory has for one row: a match that goes in, or the length of one that
// would not fit.
struct RowMatch
{
    std::optional<ExchangeMatch> match;
    qsizetype unitsTooMany = 0; // the match's length when it would not fit, else 0
};

// An empty result stands alike for a row that needs no match, a memory that has none and a match
// that cannot be carried.
RowMatch matchOfRow(const StringTable &language, const StringTable &reference, qint32 itemCount, int row, qint32 slot,
                    const TranslationMemory &memory, const OwnRows *own)
{
    const QString &source = reference.cell(StringTable::TextColumn, row);
    const QString &text = language.cell(StringTable::TextColumn, row);
    if (source.isEmpty() || !(text.isEmpty() || text == source))
        return {};
    ExchangeMatch found;
    if (const std::optional<ExactMatch> exact = memory.exact(QueryOfRow(reference, itemCount, row), own)) {
        found = {source, exact->translation, 100};
    } else {
        const std::vector<FuzzyMatch> fuzzy = memory.fuzzy(source, DefaultFuzzyQuality, 1);
        if (fuzzy.empty())
            return {};
        const MemoryEntry &entry = memory.entry(fuzzy.front().entry);
        found = {entry.source, entry.translation, fuzzy.front().quality};
    }
    // The length is that of the memory's own text, before ExchangeLineBreaks may change it. A slot
    // of 12 with a translation of 15 units returns 15 and no match; a slot of 0 or less leaves
    // room for an empty translation only.
    if (found.translation.size() > std::max<qint32>(slot, 0))
        return {std::nullopt, found.translation.size()};
    if (!ExchangeCanCarry(found.translation))
        return {};
    found.source = ExchangeCarriable(found.source);
    found.translation = ExchangeLineBreaks(found.translation);
    return {std::move(found), 0};
}

} // namespace

std::vector<MatchTooLong> AddMemoryMatches(ExchangeDocument &document, const StringTable &language,
                                           const StringTable &reference, qint32 itemCount,
                                           const TranslationMemory &memory, const OwnRows *own)
{
    document.withMatches = true;
    // The lesser count keeps both document.rows[index] and table row index + 1 in range; a
    // negative itemCount gives no rows.
    const size_t rows = std::min(document.rows.size(), size_t(std::max<qint32>(itemCount, 0)));
    std::vector<RowMatch> matches(rows);
    // Each part writes its own rows' matches; the tables and the memory are only read.
    RunOnEveryCore(rows, 2'000, [&](size_t, size_t first, size_t end) {
        for (size_t index = first; index < end; ++index)
            matches[index] = matchOfRow(language, reference, itemCount, int(index) + 1,
                                        document.rows[index].slot.value_or(0), memory, own);
    });
    std::vector<MatchTooLong> tooLong;
    for (size_t index = 0; index < rows; ++index) {
        ExchangeRow &row = document.rows[index];
        RowMatch &found = matches[index];
        if (found.unitsTooMany > 0)
            tooLong.push_back({qint32(index) + 1, found.unitsTooMany, row.slot.value_or(0)});
        if (!found.match)
            continue;
        // The copy has to come before the move below, which leaves the strings of found.match
        // moved from.
        if (found.match->quality == 100)
            row.text = found.match->translation;
        row.match = std::move(found.match);
    }
    return tooLong;
}

TmxDocument LanguageAsTmx(const StringTable &language, const StringTable &reference, qint32 itemCount,
                          const QString &sourceLanguage, const QString &targetLanguage, std::vector<qint32> &leftOut)
{
    TmxDocument document;
    document.sourceLanguage = sourceLanguage;
    for (qint32 item = 1; item <= itemCount; ++item) {
        const QString &source = reference.cell(StringTable::TextColumn, item);
        const QString &text = language.cell(StringTable::TextColumn, item);
        if (text.isEmpty() || text == source)
            continue;
        if (!ExchangeCanCarry(text) || !ExchangeCanCarry(source)) {
            // The list is added to and not cleared, so items from an earlier call stay in it.
            leftOut.push_back(item);
            continue;
        }
        TmxUnit unit;
        unit.id = QString::number(item);
        // The first variant bears the tag that the document names as its source language, by which
        // AddMemorySource finds the sources when it reads such a file back.
        unit.variants = {{sourceLanguage, ExchangeLineBreaks(source)}, {targetLanguage, ExchangeLineBreaks(text)}};
        document.units.push_back(std::move(unit));
    }
    return document;
}
