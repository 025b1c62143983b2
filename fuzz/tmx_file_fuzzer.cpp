// Feeds arbitrary bytes to the reader of TMX memories. It reads them or raises a run-time
// error that names the file and a line of the input, and no other exception; every unit
// read names a line of the input, in order; and what it read, written again as TMX, reads
// back the same, but the units that UTF-8 and XML cannot carry, which the writer leaves out.

#include "ExchangeReaderFuzzing.h"
#include "ExchangeText.h"
#include "RuntimeErrors.h"
#include "TmxFormat.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

bool sameVariants(const TmxUnit &a, const TmxUnit &b)
{
    if (a.id != b.id || a.variants.size() != b.variants.size())
        return false;
    for (size_t i = 0; i < a.variants.size(); ++i) {
        if (a.variants[i].language != b.variants[i].language || a.variants[i].text != b.variants[i].text)
            return false;
    }
    return true;
}

void checkWrittenAgain(const TmxDocument &read)
{
    std::vector<qsizetype> leftOut;
    const QByteArray bytes = SaveTmx(read, leftOut);
    const TmxDocument again = ReadTmx(bytes, QString::fromUtf16(exchangefuzzing::FileName));
    if (again.sourceLanguage != ExchangeCarriable(read.sourceLanguage))
        __builtin_trap();
    if (again.units.size() + leftOut.size() != read.units.size())
        __builtin_trap();
    size_t next = 0;
    size_t skipped = 0;
    for (size_t i = 0; i < read.units.size(); ++i) {
        if (skipped < leftOut.size() && leftOut[skipped] == qsizetype(i)) {
            ++skipped;
            continue;
        }
        if (!sameVariants(read.units[i], again.units[next++]))
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const qint64 lines = exchangefuzzing::linesOf(bytes);
    TmxDocument document;
    try {
        document = ReadTmx(bytes, QString::fromUtf16(exchangefuzzing::FileName));
    } catch (const RuntimeError &error) {
        exchangefuzzing::checkError(error.message(), lines);
        return 0;
    }
    qint64 previous = 1;
    for (const TmxUnit &unit : document.units) {
        if (unit.line < previous || unit.line > lines)
            __builtin_trap();
        previous = unit.line;
    }
    checkWrittenAgain(document);
    return 0;
}
