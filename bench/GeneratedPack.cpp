/*
 * Builds a reproducible language pack in memory, writes it to disk and reads this process's memory
 * use. One seeded generator drives make(): it fills the table's columns and the index together,
 * the table is then encoded into the language file, and that file is inflated again to get the
 * plain bytes. referenceFile() takes slot lengths and some texts from the finished table, so it
 * needs a pack that make() has filled.
 */
#include "GeneratedPack.h"

#include "LanguageFile.h"

#include <QFile>
#include <QtEndian>

#include <zlib.h>

#include <fstream>
#include <string>

namespace {

// xorshift: fast and the same on every machine, so every run measures the same pack.
class Random
{
public:
    // A state of 0 would stay 0 for ever, as shifts and XOR of 0 give 0; from any other state
    // next() never reaches it.
    explicit Random(quint32 seed) : m_state(seed ? seed : 1) {}
    quint32 next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    quint32 below(quint32 bound) { return next() % bound; }

private:
    quint32 m_state;
};

// The result has exactly `length` code units, unless `start` is longer, which is then returned
// whole.
QString randomText(Random &random, qint32 length, const QString &start)
{
    static const char16_t latin[] = u"abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,!?";
    static const char16_t cyrillic[] = u"абвгдежзийклмнопрстуфхцчшщъыьэюяЖЯ ";
    static const char16_t greek[] = u"αβγδεζηθικλμνξοπρστυφχψωΩΣ ";
    QString text;
    text.reserve(std::max<qsizetype>(length, start.size()));
    text += start;
    const quint32 script = random.below(4);
    while (text.size() < length) {
        // A character outside the BMP takes two code units, so it is drawn only while both still
        // fit and no half of a pair ends the text.
        if (text.size() + 2 <= length && random.below(40) == 0) {
            text += QChar(0xD83D);
            text += QChar(0xDE00 + random.below(0x40));
            continue;
        }
        if (random.below(50) == 0) {
            text += QChar(u'\r');
            continue;
        }
        switch (script) {
        case 0:
            text += QChar(latin[random.below(std::size(latin) - 1)]);
            break;
        case 1:
            text += QChar(cyrillic[random.below(std::size(cyrillic) - 1)]);
            break;
        case 2:
            text += QChar(greek[random.below(std::size(greek) - 1)]);
            break;
        default:
            text += QChar(0x4E00 + random.below(3000));
            break;
        }
    }
    return text;
}

} // namespace

GeneratedPack GeneratedPack::make(qint32 itemCount, const QString &commonWord, quint32 seed)
{
    GeneratedPack pack;
    pack.itemCount = itemCount;
    Random random(seed);
    const auto rows = static_cast<size_t>(itemCount) + 1;
    std::array<StringTable::Column, StringTable::ColumnCount> columns;
    for (StringTable::Column &column : columns)
        column.resize(rows);

    pack.indexFile = QByteArray(36, '\0');
    qToLittleEndian<qint32>(4 * itemCount, pack.indexFile.data() + 24);
    pack.indexFile.resize(36 + 4 * qsizetype(itemCount));
    // Running end of the slots in bytes, two per code unit: slots of 10 and 8 units put 20 and
    // then 36 into the index. At 240 bytes a slot at most, it stays within qint32 up to about 8.9
    // million items.
    qint32 offset = 0;
    for (size_t k = 1; k < rows; ++k) {
        const auto length = static_cast<qint32>(8 + random.below(113));
        columns[0][k] = QString::number(k);
        columns[1][k] = QString::number(length);
        // Rows 10, 20 and so on get no common word. randomText() does not cut it, so a word of up
        // to 8 units is sure to fit even the shortest slot.
        const QString &start = k % 10 != 0 ? commonWord : QString();
        columns[2][k] = randomText(random, static_cast<qint32>(random.below(static_cast<quint32>(length) + 1)), start);
        offset += 2 * length;
        qToLittleEndian<qint32>(offset, pack.indexFile.data() + 36 + 4 * qsizetype(k - 1));
    }
    pack.table = std::make_unique<MemoryStringTable>();
    pack.table->replaceAll(static_cast<int>(rows), std::move(columns));

    pack.languageFile = EncodeLanguageFile(*pack.table, itemCount);
    // uncompress() must be told the room it has: slots of 36 bytes in all give 32 + 36 + 10 = 78.
    uLongf plainSize = 32 + uLongf(offset) + 10;
    pack.plain.resize(static_cast<qsizetype>(plainSize));
    uncompress(reinterpret_cast<Bytef *>(pack.plain.data()), &plainSize,
               reinterpret_cast<const Bytef *>(pack.languageFile.constData()), uLong(pack.languageFile.size()));
    return pack;
}

QByteArray GeneratedPack::referenceFile(quint32 seed) const
{
    Random random(seed);
    const auto rows = static_cast<size_t>(itemCount) + 1;
    std::array<StringTable::Column, StringTable::ColumnCount> columns;
    for (StringTable::Column &column : columns)
        column.resize(rows);
    for (size_t k = 1; k < rows; ++k) {
        const int row = static_cast<int>(k);
        // Slot lengths come from the pack's own table, which gives both files the same layout;
        // only the texts are drawn anew.
        const QString &length = table->cell(StringTable::SlotLengthColumn, row);
        columns[1][k] = length;
        columns[2][k] = random.below(10) == 0 ? table->cell(StringTable::TextColumn, row)
                                              : randomText(random, qint32(random.below(length.toUInt() + 1)), {});
    }
    MemoryStringTable reference;
    reference.replaceAll(static_cast<int>(rows), std::move(columns));
    return EncodeLanguageFile(reference, itemCount);
}

void GeneratedPack::writePack(const QString &directory) const
{
    WriteBenchFile(directory + QStringLiteral("/HeaderInfo.bin"), indexFile);
    WriteBenchFile(directory + u'/' + LanguageFileName.toString(), languageFile);
}

QByteArray ReadBenchFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

void WriteBenchFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

ResidentMemory ResidentMemory::now()
{
    ResidentMemory memory;
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        qint64 kilobytes = 0;
        // The values stand in kB, so 2048 becomes 2097152 bytes; the unit itself is read as the
        // next key and matches neither name. Without /proc both figures stay 0.
        if (key == "VmRSS:" && status >> kilobytes)
            memory.current = kilobytes * 1024;
        else if (key == "VmHWM:" && status >> kilobytes)
            memory.peak = kilobytes * 1024;
    }
    return memory;
}

void ResidentMemory::resetPeak()
{
    // The kernel resets the peak on this write; the temporary stream is flushed and closed when
    // the statement ends.
    std::ofstream("/proc/self/clear_refs") << "5";
}
