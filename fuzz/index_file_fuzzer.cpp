// Feeds arbitrary bytes to the index file reader and lays out a table from what it accepts.

#include "IndexFile.h"
#include "RuntimeErrors.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        const IndexFile index = ReadIndexFrom(buffer);
        MemoryStringTable table;
        LayOutStringTable(table, index, {});
        if (index.itemCount > 2 && table.rowCount() != index.itemCount + 1)
            __builtin_trap();
    } catch (const RuntimeError &) {
    }
    return 0;
}
