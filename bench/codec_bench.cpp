// The language file codec against raw zlib on a pack of a million strings.
// Decoding is compared with a plain inflate of the same file, encoding with a plain
// deflate (level 6) of the same decompressed bytes; the peak memory of one open is
// measured on top of the table it fills. The benchmark library's runs repeat each
// side in one process, on a heap that earlier rounds have touched; the ratios that
// count are measured as a user's first open meets the heap: every side of them in a
// fresh process of its own, in interleaved rounds.

#include "FreshRuns.h"
#include "GeneratedPack.h"
#include "RecordingReporter.h"
#include "IndexFile.h"
#include "LanguageFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>

namespace {

constexpr qint32 Strings = 1'000'000;
constexpr int FreshRounds = 10;
constexpr char FreshOption[] = "--fresh";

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

// zlib's deflate at level 6 in one call over the whole content.
QByteArray rawDeflate(const QByteArray &plain)
{
    QByteArray out(qsizetype(compressBound(uLong(plain.size()))), Qt::Uninitialized);
    z_stream stream{};
    deflateInit2(&stream, 6, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(plain.constData()));
    stream.avail_in = uInt(plain.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

void RawDeflate(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(rawDeflate(pack().plain));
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

double millisecondsOf(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The pack as choosing its directory leaves the table: laid out, without texts.
MemoryStringTable laidOutTable(const QString &directory)
{
    const std::optional<IndexFile> index = ReadIndexFile(directory + QStringLiteral("/HeaderInfo.bin"));
    if (!index)
        qFatal("the benchmark pack has no index");
    MemoryStringTable table;
    LayOutStringTable(table, *index, {});
    return table;
}

// One side of a ratio, in this fresh process; everything it needs is read first.
void measureFresh(const QString &what, const QString &directory)
{
    const QByteArray file = ReadBenchFile(directory + u'/' + GeneratedPack::LanguageFileName.toString());
    if (what == u"raw-inflate") {
        const qsizetype plainSize = ReadBenchFile(directory + QStringLiteral("/plain.bin")).size();
        ReportFigure("raw-inflate", millisecondsOf([&] {
                         // One call into a fresh buffer of exactly the content's size.
                         QByteArray out(plainSize, Qt::Uninitialized);
                         uLongf size = uLongf(out.size());
                         uncompress(reinterpret_cast<Bytef *>(out.data()), &size,
                                    reinterpret_cast<const Bytef *>(file.constData()), uLong(file.size()));
                         benchmark::DoNotOptimize(out.data());
                     }));
    } else if (what == u"raw-deflate") {
        const QByteArray plain = ReadBenchFile(directory + QStringLiteral("/plain.bin"));
        ReportFigure("raw-deflate", millisecondsOf([&] { benchmark::DoNotOptimize(rawDeflate(plain)); }));
    } else if (what == u"decode") {
        MemoryStringTable table = laidOutTable(directory);
        ReportFigure("decode", millisecondsOf([&] { DecodeLanguageFile(table, Strings, file); }));
    } else if (what == u"encode") {
        MemoryStringTable table = laidOutTable(directory);
        DecodeLanguageFile(table, Strings, file);
        ReportFigure("encode", millisecondsOf([&] { benchmark::DoNotOptimize(EncodeLanguageFile(table, Strings)); }));
    } else {
        qFatal("unknown fresh measurement");
    }
}

void reportFirstOpenRatios()
{
    QTemporaryDir directory;
    pack().writePack(directory.path());
    WriteBenchFile(directory.filePath(QStringLiteral("plain.bin")), pack().plain);

    BestFigures best;
    for (int round = 0; round < FreshRounds; ++round) {
        for (const char *what : {"raw-inflate", "decode", "raw-deflate", "encode"})
            best.add(RunFresh({QString::fromLatin1(FreshOption), QString::fromLatin1(what), directory.path()}));
    }
    std::printf("\nFirst open and save: each side in a fresh process, best of %d interleaved rounds:\n", FreshRounds);
    std::printf("  raw zlib inflate (one call, fresh exact-size buffer) %8.1f ms\n", best["raw-inflate"]);
    std::printf("  decode                                               %8.1f ms\n", best["decode"]);
    std::printf("  raw zlib deflate (level 6, one call)                 %8.1f ms\n", best["raw-deflate"]);
    std::printf("  encode                                               %8.1f ms\n", best["encode"]);
    std::printf("decode / raw zlib inflate = %.2f\n", best["decode"] / best["raw-inflate"]);
    std::printf("encode / raw zlib deflate = %.2f\n", best["encode"] / best["raw-deflate"]);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], FreshOption) == 0) {
        measureFresh(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
        return 0;
    }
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
    std::printf("\nRatios on a heap that earlier rounds touched (decode at most 1.3, encode at most 1.1):\n");
    ratio("Decode/iterations:5", "RawInflate/iterations:5");
    ratio("Encode/iterations:2", "RawDeflate/iterations:2");
    reportPeakMemoryOfOneOpen();
    reportFirstOpenRatios();
    benchmark::Shutdown();
    return 0;
}
