// Replace all over a pack of a million strings, a word found in every tenth text, next
// to the time that opening the same language takes (decoding its file into the table).

#include "DecodeTiming.h"
#include "GeneratedPack.h"
#include "RecordingReporter.h"
#include "SlotRoom.h"
#include "TextReplace.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// Rows of text run from 1 to this count, so loops over them include it.
constexpr qint32 Strings = 1'000'000;

// Built on the first call and kept for the process. Decode times this pack as generated, while
// language() adds its words to a copy.
const GeneratedPack &pack()
{
    static const GeneratedPack generated = GeneratedPack::make(Strings);
    return generated;
}

// The language with "Handy " at the start of every tenth text, cut to its slot (of 8
// units at least, so the word stays whole).
const MemoryStringTable &language()
{
    static const MemoryStringTable table = [] {
        MemoryStringTable copy = *pack().table;
        // Rows 10, 20 and so on up to 1,000,000: 100,000 texts get the word.
        for (int row = 10; row <= Strings; row += 10) {
            const QString text = QStringLiteral("Handy ") + copy.cell(StringTable::TextColumn, row);
            // The slot length is read before the cell changes, so it is that of the old text. In a
            // slot of 8 units, "Handy " takes 6 and 2 of the old text stay.
            copy.setCell(StringTable::TextColumn, row, CutToUnits(text, *TrySlotLengthOfRow(copy, row)).toString());
        }
        return copy;
    }();
    return table;
}

const std::vector<qint32> &allRows()
{
    static const std::vector<qint32> rows = AllRowsOf(language());
    return rows;
}

void Decode(benchmark::State &state)
{
    TimeDecode(state, pack());
}

// The search is built before the timed loop, so its preparation is not measured. Each iteration
// reads the same const table and gathers its result in `replaced`, so the counters tell of the
// last one.
void replaceAll(benchmark::State &state, const QString &find, const QString &replacement, ReplaceOptions options)
{
    const TextReplace replace(find, replacement, options);
    RowsReplaced replaced;
    for (auto _ : state)
        replaced = ReplaceInRows(language(), allRows(), replace);
    state.counters["texts"] = double(replaced.fitting.size());
    state.counters["left"] = double(replaced.tooLong.size());
}

void CaseIgnored(benchmark::State &state)
{
    replaceAll(state, QStringLiteral("handy"), QStringLiteral("Natel"), {});
}

// The capital matters here: "handy" would not match the word as language() writes it.
void MatchCase(benchmark::State &state)
{
    replaceAll(state, QStringLiteral("Handy"), QStringLiteral("Natel"), {.matchCase = true});
}

void WholeWords(benchmark::State &state)
{
    replaceAll(state, QStringLiteral("handy"), QStringLiteral("Natel"), {.wholeWords = true});
}

// "Mobiltelefon" is 7 units longer than "Handy", so texts without that much room are counted under
// "left".
void LongerSoSomeAreLeft(benchmark::State &state)
{
    replaceAll(state, QStringLiteral("handy"), QStringLiteral("Mobiltelefon"), {});
}

void RegularExpression(benchmark::State &state)
{
    // The group catches "and", so "Handy" becomes "Nandl", again 5 units.
    replaceAll(state, QStringLiteral("h(and)y"), QStringLiteral("N\\1l"), {.regularExpression = true});
}

// A fixed iteration count becomes part of the reported name, as in "Decode/iterations:3". Change a
// count here and the name main() looks up must change too.
BENCHMARK(Decode)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(CaseIgnored)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(MatchCase)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(WholeWords)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(LongerSoSomeAreLeft)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(RegularExpression)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    std::printf("Generating %d strings...\n", Strings);
    // Both tables and the row list are built before the run, or the first benchmark to use them
    // would be charged for it.
    language();
    allRows();
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // A benchmark filter on the command line can leave Decode out; without its time there is no
    // ratio to print.
    const auto decode = reporter.milliseconds.find("Decode/iterations:3");
    if (decode != reporter.milliseconds.end()) {
        std::printf("\nReplace all of a word in every tenth text, next to the decode of the same language "
                    "(%.0f ms):\n",
                    decode->second);
        const std::pair<const char *, const char *> rows[] = {
            {"case ignored", "CaseIgnored/iterations:5"},
            {"match case", "MatchCase/iterations:5"},
            {"whole words", "WholeWords/iterations:5"},
            {"longer, some left", "LongerSoSomeAreLeft/iterations:5"},
            {"regular expression", "RegularExpression/iterations:2"},
        };
        for (const auto &[label, name] : rows) {
            const auto found = reporter.milliseconds.find(name);
            // Likewise, a replace that was filtered out is passed over.
            if (found != reporter.milliseconds.end())
                std::printf("  %-20s %7.0f ms = %.2f x decode\n", label, found->second, found->second / decode->second);
        }
    }
    benchmark::Shutdown();
    return 0;
}
