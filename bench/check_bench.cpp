// The check engine and the exports over a pack of a million strings, each next to the
// time that opening the same language takes (decoding its file into the table).

#include "CheckEngine.h"
#include "ExchangeFormat.h"
#include "DecodeTiming.h"
#include "GeneratedPack.h"
#include "RecordingReporter.h"
#include "LanguageExport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr qint32 Strings = 1'000'000;

const GeneratedPack &pack()
{
    static const GeneratedPack generated = GeneratedPack::make(Strings);
    return generated;
}

// A reference language of the same layout: the texts in capitals, so that line breaks
// and edges agree, with one text in ten left as it is (and so the same as the language).
const MemoryStringTable &reference()
{
    static const MemoryStringTable table = [] {
        MemoryStringTable copy = *pack().table;
        for (int row = 1; row <= Strings; ++row) {
            // Rows 10, 20 and so on keep their text. CJK characters have no case, so texts made of
            // them stay the same too.
            if (row % 10 != 0)
                copy.setCell(StringTable::TextColumn, row, copy.cell(StringTable::TextColumn, row).toUpper());
        }
        return copy;
    }();
    return table;
}

void Decode(benchmark::State &state)
{
    TimeDecode(state, pack());
}

void Check(benchmark::State &state)
{
    // DoNotOptimize keeps the compiler from dropping a result that nothing else reads.
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckLanguage(*pack().table, Strings));
}

void CheckAgainstReference(benchmark::State &state)
{
    const MemoryStringTable &english = reference();
    std::size_t findings = 0;
    for (auto _ : state)
        findings = CheckLanguage(*pack().table, Strings, &english).findings.size();
    state.counters["findings"] = double(findings);
}

// Times building the exchange document and turning it into bytes as one step; the MiB counter is
// the size of the last round's output.
void Export(benchmark::State &state)
{
    const auto format = static_cast<ExchangeFormat>(state.range(0));
    const MemoryStringTable &english = reference();
    const ExportNames names{QStringLiteral("xx"), QStringLiteral("en"), QStringLiteral("xx.gz")};
    qsizetype bytes = 0;
    for (auto _ : state) {
        const LanguageExport exported = ExportLanguage(*pack().table, Strings, &english, names);
        bytes = SaveExchange(format, exported.document).size();
    }
    state.counters["MiB"] = double(bytes) / (1024.0 * 1024.0);
}

// The iteration count becomes part of a run's name, as in "Check/iterations:3", by which main()
// looks it up, so the two must change together.
BENCHMARK(Decode)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Check)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(CheckAgainstReference)->Unit(benchmark::kMillisecond)->Iterations(3);
// The format's number is part of the name as well: main() expects 0 for Xliff, 1 for Po and 2 for
// Csv.
BENCHMARK(Export)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->ArgName("format")
    ->Arg(int(ExchangeFormat::Xliff))
    ->Arg(int(ExchangeFormat::Po))
    ->Arg(int(ExchangeFormat::Csv));

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    std::printf("Generating %d strings...\n", Strings);
    // Both are built on first use, so asking for them here keeps that cost out of the first
    // benchmark that needs them.
    pack();
    reference();
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // Every ratio below divides by this run, so when a filter leaves it out the table is not
    // printed.
    const auto decode = reporter.milliseconds.find("Decode/iterations:3");
    if (decode != reporter.milliseconds.end()) {
        std::printf("\nNext to the decode of the same language (%.0f ms):\n", decode->second);
        const std::pair<const char *, const char *> rows[] = {
            {"check alone", "Check/iterations:3"},
            {"check against a reference", "CheckAgainstReference/iterations:3"},
            {"export to XLIFF", "Export/format:0/iterations:2"},
            {"export to PO", "Export/format:1/iterations:2"},
            {"export to CSV", "Export/format:2/iterations:2"},
        };
        for (const auto &[label, name] : rows) {
            // A run that a filter left out is skipped. Beside a decode of 400 ms, a check of 100
            // ms prints as 0.25 x decode.
            const auto found = reporter.milliseconds.find(name);
            if (found != reporter.milliseconds.end())
                std::printf("  %-26s %7.0f ms = %.2f x decode\n", label, found->second, found->second / decode->second);
        }
    }
    benchmark::Shutdown();
    return 0;
}
