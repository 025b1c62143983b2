#include "IndexFile.h"

#include "FileBytes.h"
#include "RuntimeErrors.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>

namespace {

constexpr qint64 CountOffset = 24;
constexpr qint64 OffsetTableStart = 36;

QByteArray readExactly(QIODevice &device, qint64 position, qint64 length)
{
    if (!device.seek(position))
        throw InOutError::readBeyondEndOfFile();
    QByteArray bytes = device.read(length);
    if (bytes.size() != length)
        throw InOutError::readBeyondEndOfFile();
    return bytes;
}

qint32 signed32At(const char *bytes)
{
    return qFromLittleEndian<qint32>(bytes);
}

} // namespace

IndexFile ReadIndexFrom(QIODevice &device)
{
    IndexFile index;
    index.itemCount = signed32At(readExactly(device, CountOffset, 4).constData()) / 4;
    if (index.itemCount <= 2)
        return index;
    if (index.itemCount > MaxItemCount)
        throw GridError::tooLarge();

    // Nothing is allocated for the slots before the file is seen to hold all of them.
    const qint64 tableBytes = 4 * qint64(index.itemCount);
    if (device.size() < OffsetTableStart + tableBytes)
        throw InOutError::readBeyondEndOfFile();
    const QByteArray table = readExactly(device, OffsetTableStart, tableBytes);

    index.slotLengths.resize(static_cast<size_t>(index.itemCount));
    quint32 previous = 0;
    qint64 totalUnits = 0;
    for (qint32 k = 0; k < index.itemCount; ++k) {
        const quint32 offset = static_cast<quint32>(signed32At(table.constData() + 4 * qsizetype(k)));
        // The difference of two offsets wraps around as a signed 32-bit value.
        const qint32 length = static_cast<qint32>(offset - previous) / 2;
        index.slotLengths[k] = length;
        totalUnits += std::max<qint32>(length, 0);
        previous = offset;
    }
    // A few bytes of index can declare gigabytes of slots; such a layout could neither
    // be opened nor saved.
    if (totalUnits > MaxTotalSlotUnits)
        throw GridError::tooLarge();
    return index;
}

std::optional<IndexFile> ReadIndexFile(const QString &path)
{
    if (!QFileInfo::exists(path))
        return std::nullopt;
    QFile file;
    OpenRegularFile(file, path);
    return ReadIndexFrom(file);
}

void LayOutStringTable(StringTable &table, const IndexFile &index, const TableHeaders &headers)
{
    if (index.itemCount <= 2) {
        table.replaceAll(table.rowCount(), {});
        return;
    }
    table.layOut({headers.itemNumber, headers.slotLength, headers.text}, index.slotLengths);
}
