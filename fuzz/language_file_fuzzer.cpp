// Feeds arbitrary language files to the decoder. The input starts with a table:
// one byte n (up to 32 rows), then n little-endian 16-bit signed slot lengths; the
// rest is the file. A third of the inputs also put a non-numeric length in the table.

#include "LanguageFile.h"
#include "RuntimeErrors.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const int rows = data[0] % 33;
    std::size_t at = 1;
    if (size < at + 2 * std::size_t(rows))
        return 0;

    MemoryStringTable table(rows + 1);
    for (int k = 1; k <= rows; ++k, at += 2) {
        const auto length = static_cast<std::int16_t>(data[at] | (data[at + 1] << 8));
        table.setCell(StringTable::SlotLengthColumn, k, QString::number(length));
        table.setCell(StringTable::TextColumn, k, QStringLiteral("old"));
    }
    if (rows > 0 && data[0] % 3 == 0)
        table.setCell(StringTable::SlotLengthColumn, rows, QStringLiteral("x"));

    const QByteArray file(reinterpret_cast<const char *>(data + at), static_cast<qsizetype>(size - at));
    try {
        DecodeLanguageFile(table, rows, file);
        for (int k = 1; k <= rows; ++k) {
            const QString text = table.cell(StringTable::TextColumn, k);
            if (text.contains(QChar(0)) || text.size() > std::max(0, table.cell(1, k).toInt()))
                __builtin_trap();
        }
    } catch (const RuntimeError &) {
        for (int k = 1; k <= rows; ++k)
            if (table.cell(StringTable::TextColumn, k) != QStringLiteral("old"))
                __builtin_trap(); // a failed read must change no row
    }
    return 0;
}
