// Feeds recovery journals to their reader. What it accepts must hold rows 1..itemCount
// only, and written again as the compaction writes it (its header and one record of
// every text it gave) it must read back the same, undamaged.
//
// The first byte of the input says what the rest is: with bit 0 clear, the journal's
// bytes as they are, to try the reader on frames damaged in every way; with it set, a
// journal whose frames get their checksums here, walked by their lengths, so that most
// runs reach the header's and the records' contents.

#include "JournalFormat.h"

#include <QByteArray>
#include <QtEndian>

#include <zlib.h>

#include <cstddef>
#include <cstdint>

namespace {

constexpr qsizetype LengthSize = 8;
constexpr qsizetype ChecksumSize = 4;

void giveChecksums(QByteArray &journal)
{
    qsizetype at = journal.indexOf('\n') + 1;
    if (at == 0)
        return;
    while (journal.size() - at >= LengthSize + ChecksumSize) {
        const quint64 length = qFromLittleEndian<quint64>(journal.constData() + at);
        if (length > quint64(journal.size() - at - LengthSize - ChecksumSize))
            return;
        const qsizetype covered = LengthSize + qsizetype(length);
        const uLong checksum = crc32_z(0, reinterpret_cast<const Bytef *>(journal.constData() + at), covered);
        qToLittleEndian(static_cast<quint32>(checksum), journal.data() + at + covered);
        at += covered + ChecksumSize;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    QByteArray journal(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));
    if (data[0] & 1)
        giveChecksums(journal);

    const std::optional<JournalContents> read = ReadJournal(journal);
    if (!read)
        return 0;
    JournalChange compacted{read->lastChangeMsecs, {}};
    for (const auto &[row, text] : read->texts) {
        if (row < 1 || row > read->header.itemCount)
            __builtin_trap();
        compacted.texts.push_back({row, text});
    }

    QByteArray again = EncodeJournalHeader(read->header);
    AppendJournalRecord(again, compacted);
    if (qint64(again.size()) != EncodeJournalHeader(read->header).size() + JournalRecordSize(compacted))
        __builtin_trap();
    JournalContents expected = *read;
    expected.damaged = false;
    if (ReadJournal(again) != expected)
        __builtin_trap();
    return 0;
}
