// The translation memory over a pack of a million strings, next to the time that opening
// the same language takes (decoding its file into the table): building a memory from the
// pack's language and reference files, filling an empty language of the same layout from
// it, and one fuzzy lookup of a source slightly changed among its million pairs.

#include "GeneratedPack.h"
#include "LanguageFile.h"
#include "MemoryFill.h"
#include "MemorySource.h"
#include "RecordingReporter.h"
#include "TranslationMemory.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr qint32 Strings = 1'000'000;
constexpr int Lookups = 1'000;

const GeneratedPack &pack()
{
    static const GeneratedPack generated = GeneratedPack::make(Strings);
    return generated;
}

// The pack on disk with its language and a reference, as a memory source reads it.
const QString &packDirectory()
{
    static const QTemporaryDir directory;
    static const QString path = [] {
        pack().writePack(directory.path());
        WriteBenchFile(directory.filePath(GeneratedPack::ReferenceFileName.toString()), pack().referenceFile());
        return directory.path();
    }();
    return path;
}

const MemorySourceNames &names()
{
    static const MemorySourceNames sourceNames{GeneratedPack::LanguageFileName.toString(),
                                               GeneratedPack::ReferenceFileName.toString()};
    return sourceNames;
}

TranslationMemory BuiltFromPack()
{
    TranslationMemory memory;
    AddMemorySource(memory, packDirectory(), names());
    memory.finish();
    return memory;
}

const TranslationMemory &memory()
{
    static const TranslationMemory built = BuiltFromPack();
    return built;
}

// The reference of the new pack: the pack's reference file, of the same layout.
const MemoryStringTable &reference()
{
    static const MemoryStringTable table = [] {
        MemoryStringTable copy = *pack().table;
        DecodeLanguageFile(copy, Strings, pack().referenceFile());
        return copy;
    }();
    return table;
}

// The language to fill: the same layout, every text empty.
const MemoryStringTable &emptyLanguage()
{
    static const MemoryStringTable table = [] {
        MemoryStringTable copy = *pack().table;
        copy.replaceCells(StringTable::TextColumn, 1, StringTable::Column(size_t(Strings)));
        return copy;
    }();
    return table;
}

// The first run of a work in this process touches memory that no run had before, and pays
// a page fault for each page of it, at twice the time or more on this kind of machine;
// what a later run frees, the next takes again. Every figure here, the decode's too, is of
// runs after a first one outside the time, so that none depends on which ran first.
template<typename Work>
void WarmUp(Work work)
{
    work();
}

// The decode of the language, timed between the runs of a figure and outside its time:
// this machine's speed drifts by a third from one minute to the next, so each figure is
// told against the decodes next to its own runs.
class DecodesBeside
{
public:
    DecodesBeside()
    {
        WarmUp([this] { decode(); });
    }

    void timeOne()
    {
        const auto start = std::chrono::steady_clock::now();
        decode();
        m_milliseconds += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        ++m_runs;
    }

    void report(benchmark::State &state) const { state.counters["decode"] = m_milliseconds / m_runs; }

private:
    void decode()
    {
        m_table.replaceCells(StringTable::TextColumn, 1, StringTable::Column(size_t(Strings)));
        DecodeLanguageFile(m_table, Strings, pack().languageFile);
    }

    MemoryStringTable m_table = *pack().table;
    double m_milliseconds = 0;
    int m_runs = 0;
};

void BuildFromPack(benchmark::State &state)
{
    WarmUp(BuiltFromPack);
    DecodesBeside decodes;
    std::optional<TranslationMemory> built;
    for (auto _ : state) {
        state.PauseTiming();
        built.reset();
        decodes.timeOne();
        state.ResumeTiming();
        built.emplace(BuiltFromPack());
    }
    decodes.report(state);
    state.counters["pairs"] = double(built->size());
}

// The part of the building that reads the pairs, before finish() indexes them.
void ReadPairs(benchmark::State &state)
{
    WarmUp([] {
        TranslationMemory read;
        AddMemorySource(read, packDirectory(), names());
    });
    DecodesBeside decodes;
    std::optional<TranslationMemory> read;
    for (auto _ : state) {
        state.PauseTiming();
        read.reset();
        decodes.timeOne();
        state.ResumeTiming();
        read.emplace();
        AddMemorySource(*read, packDirectory(), names());
    }
    decodes.report(state);
}

// As korvex-pack fill does it: the language's own rows beside the memory.
FillPlan PlannedFill()
{
    const OwnRows own(reference(), emptyLanguage(), Strings, GeneratedPack::LanguageFileName.toString());
    return PlanFill(emptyLanguage(), reference(), Strings, memory(), &own, FillScope::Untranslated);
}

void Fill(benchmark::State &state)
{
    WarmUp(PlannedFill);
    DecodesBeside decodes;
    FillPlan plan;
    for (auto _ : state) {
        state.PauseTiming();
        plan = FillPlan();
        decodes.timeOne();
        state.ResumeTiming();
        plan = PlannedFill();
    }
    decodes.report(state);
    state.counters["filled"] = double(plan.filled);
    state.counters["fuzzy"] = double(plan.fuzzyOnly);
    state.counters["noMatch"] = double(plan.noMatch);
}

BENCHMARK(BuildFromPack)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ReadPairs)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Fill)->Unit(benchmark::kMillisecond)->Iterations(5);

// Sources of the memory with one character replaced or one inserted, alternately.
std::vector<QString> changedSources()
{
    std::mt19937 random(5);
    std::vector<QString> queries;
    while (queries.size() < size_t(Lookups)) {
        QString source = memory().entry(qsizetype(random() % quint32(memory().size()))).source;
        if (source.size() < 4)
            continue;
        const auto at = qsizetype(random() % quint32(source.size()));
        if (source[at].isSurrogate())
            continue;
        if (queries.size() % 2 == 0)
            source[at] = QChar(u'q');
        else
            source.insert(at, QChar(u'q'));
        queries.push_back(source);
    }
    return queries;
}

// The reference texts of the first rows that have no exact match in the memory: the fill
// looks each of them up to tell a fuzzy match from none, and most find none.
std::vector<QString> sourcesWithoutExactMatch()
{
    std::vector<QString> queries;
    for (int row = 1; row <= Strings && queries.size() < size_t(Lookups); ++row) {
        const MemoryQuery query = QueryOfRow(reference(), Strings, row);
        if (!memory().exact(query))
            queries.push_back(query.source.toString());
    }
    return queries;
}

void reportFuzzyLookups(const char *title, const std::vector<QString> &queries)
{
    std::vector<double> milliseconds;
    qsizetype found = 0;
    for (const QString &query : queries) {
        const auto start = std::chrono::steady_clock::now();
        const std::vector<FuzzyMatch> matches = memory().fuzzy(query);
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        found += matches.empty() ? 0 : 1;
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    std::printf("\nOne fuzzy lookup among %lld pairs, %zu %s (%lld found a match; at most 50 ms):\n",
                static_cast<long long>(memory().size()), queries.size(), title, static_cast<long long>(found));
    std::printf("  median %7.3f ms\n  worst  %7.3f ms\n", milliseconds[milliseconds.size() / 2], milliseconds.back());
}

void reportMemoryOfTheMemory()
{
    const ResidentMemory before = ResidentMemory::now();
    const TranslationMemory built = BuiltFromPack();
    const ResidentMemory after = ResidentMemory::now();
    const double bytes = double(after.current - before.current);
    std::printf("\nA memory of %lld pairs holds %.1f MiB, its texts included: %.0f bytes a pair\n",
                static_cast<long long>(built.size()), bytes / (1024.0 * 1024.0), bytes / double(built.size()));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("Generating %d strings...\n", Strings);
    packDirectory();
    reference();
    emptyLanguage();
    memory();
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nThe memory next to the decode of the same language, timed between its runs:\n");
    const std::pair<const char *, const char *> rows[] = {
        {"built from the pack (at most 2)", "BuildFromPack/iterations:5"},
        {"  of which reading the pairs", "ReadPairs/iterations:5"},
        {"fill of every row (at most 3)", "Fill/iterations:5"},
    };
    for (const auto &[label, name] : rows) {
        const auto found = reporter.milliseconds.find(name);
        if (found == reporter.milliseconds.end())
            continue;
        const double decode = reporter.counters[name]["decode"].value;
        std::printf("  %-32s %7.0f ms = %.2f x decode (%.0f ms)\n", label, found->second, found->second / decode,
                    decode);
    }
    reportFuzzyLookups("sources with a character replaced or inserted", changedSources());
    reportFuzzyLookups("sources of rows without an exact match", sourcesWithoutExactMatch());
    reportMemoryOfTheMemory();
    benchmark::Shutdown();
    return 0;
}
