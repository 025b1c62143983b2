// The language file codec against raw zlib on a pack of a million strings.
// Decoding is compared with a plain inflate of the same file, encoding with a plain
// deflate (level 6) of the same decompressed bytes; the peak memory of one open is
// measured on top of the table it fills.

#include "GeneratedPack.h"
#include "LanguageFile.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <zlib.h>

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

void RawInflate(benchmark::State &state)
{
    const QByteArray &file = pack().languageFile;
    QByteArray out(pack().plain.size(), Qt::Uninitialized);
    for (auto _ : state) {
        uLongf size = uLongf(out.size());
        uncompress(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(file.constData()),
                   uLong(file.size()));
        benchmark::DoNotOptimize(out.data());
    }
}

void Decode(benchmark::State &state)
{
    MemoryStringTable table;
    table.replaceAll(pack().table->rowCount(), {StringTable::Column{}, StringTable::Column{}, StringTable::Column{}});
    for (int row = 1; row < table.rowCount(); ++row)
        table.setCell(1, row, pack().table->cell(1, row));
    for (auto _ : state) {
        state.PauseTiming();
        // Each open starts from a table without texts, as after choosing the pack.
        table.replaceCells(2, 1, StringTable::Column(size_t(Strings)));
        state.ResumeTiming();
        DecodeLanguageFile(table, Strings, pack().languageFile);
    }
}

void RawDeflate(benchmark::State &state)
{
    const QByteArray &plain = pack().plain;
    QByteArray out(qsizetype(compressBound(uLong(plain.size()))), Qt::Uninitialized);
    for (auto _ : state) {
        z_stream stream{};
        deflateInit2(&stream, 6, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY);
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(plain.constData()));
        stream.avail_in = uInt(plain.size());
        stream.next_out = reinterpret_cast<Bytef *>(out.data());
        stream.avail_out = uInt(out.size());
        deflate(&stream, Z_FINISH);
        deflateEnd(&stream);
        benchmark::DoNotOptimize(out.data());
    }
}

void Encode(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(EncodeLanguageFile(*pack().table, Strings));
}

BENCHMARK(RawInflate)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Decode)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(RawDeflate)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(Encode)->Unit(benchmark::kMillisecond)->Iterations(2);

// Keeps each benchmark's time per iteration so that the ratios can be printed.
class RecordingReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> milliseconds;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            milliseconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

void reportPeakMemoryOfOneOpen()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.gz"));
    WriteEncodedLanguageFile(path, pack().languageFile);

    MemoryStringTable table;
    table.replaceAll(pack().table->rowCount(), {StringTable::Column{}, StringTable::Column{}, StringTable::Column{}});
    for (int row = 1; row < table.rowCount(); ++row)
        table.setCell(1, row, pack().table->cell(1, row));

    const ResidentMemory before = ResidentMemory::now();
    ResidentMemory::resetPeak();
    ReadLanguageFile(table, Strings, path);
    const ResidentMemory after = ResidentMemory::now();

    const double mib = 1024.0 * 1024.0;
    const double decompressed = double(pack().plain.size());
    const double texts = double(after.current - before.current);
    const double overhead = double(after.peak - after.current);
    std::printf("\nOne open of a %.1f MiB file (%.1f MiB decompressed):\n", double(pack().languageFile.size()) / mib,
                decompressed / mib);
    std::printf("  table texts           %8.1f MiB\n", texts / mib);
    std::printf("  peak on top of them   %8.1f MiB = %.2f x decompressed (at most 2.5)\n", overhead / mib,
                overhead / decompressed);
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    std::printf("Generating %d strings...\n", Strings);
    pack();
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const auto ratio = [&](const char *ours, const char *raw) {
        const auto a = reporter.milliseconds.find(ours);
        const auto b = reporter.milliseconds.find(raw);
        if (a != reporter.milliseconds.end() && b != reporter.milliseconds.end())
            std::printf("  %-10s / %-10s = %.2f\n", ours, raw, a->second / b->second);
    };
    std::printf("\nRatios (decode at most 1.3, encode at most 1.1):\n");
    ratio("Decode/iterations:5", "RawInflate/iterations:5");
    ratio("Encode/iterations:2", "RawDeflate/iterations:2");
    reportPeakMemoryOfOneOpen();
    benchmark::Shutdown();
    return 0;
}
