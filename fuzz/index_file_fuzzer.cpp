// Feeds arbitrary bytes to the index file reader as the program reads it, through the
// path of HeaderInfo.bin, and lays out a table from what it accepts.

#include "IndexFile.h"
#include "RuntimeErrors.h"
#include "ScratchFolder.h"

#include <QtEndian>

#include <cstddef>
#include <cstdint>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr std::size_t CountEnd = 28;

// What the first 28 bytes alone decide: too short a file is refused, and a count of
// 2 strings or fewer is read without looking further.
void checkOutcome(const std::uint8_t *data, std::size_t size, const RuntimeError *error)
{
    if (size < CountEnd) {
        if (!dynamic_cast<const InOutError *>(error))
            __builtin_trap();
        return;
    }
    const qint32 itemCount = qFromLittleEndian<qint32>(data + 24) / 4;
    if (itemCount <= 2 && error)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = WriteScratchFile(QString::fromUtf16(IndexFileName), data, size);
    try {
        const std::optional<IndexFile> index = ReadIndexFile(path);
        if (!index)
            __builtin_trap(); // the file is there
        checkOutcome(data, size, nullptr);
        MemoryStringTable table;
        LayOutStringTable(table, *index, {u"#"_s, u"len"_s, u"text"_s});
        if (index->itemCount > 2) {
            if (table.rowCount() != index->itemCount + 1)
                __builtin_trap();
            // Each slot length is half the difference of two neighbouring offsets.
            const int last = index->itemCount;
            const qint32 lastLength = static_cast<qint32>(qFromLittleEndian<quint32>(data + 36 + 4 * (last - 1))
                                                          - qFromLittleEndian<quint32>(data + 36 + 4 * (last - 2)))
                                      / 2;
            if (table.cell(StringTable::SlotLengthColumn, last) != QString::number(lastLength))
                __builtin_trap();
        }
    } catch (const RuntimeError &error) {
        checkOutcome(data, size, &error);
    }
    return 0;
}
