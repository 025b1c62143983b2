/*
 * Checks how an index file is turned into a count of strings and the length of each slot, and how
 * these fill a string table. Most cases build the bytes in memory and read them through a buffer;
 * the last ones go through real paths to tell a missing file, which gives no value, from one that
 * cannot be read, which raises an error. The expected numbers fix signed 32-bit arithmetic with
 * wrap-around and truncation toward zero. Counts up to 2 are a case of their own: the offsets are
 * not read and the table is only emptied.
 */
#include "IndexFile.h"
#include "PackFixtures.h"
#include "RuntimeErrors.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace fixtures;

namespace {

const TableHeaders Headers{QStringLiteral(" ITEM #"), QStringLiteral("max len"), QStringLiteral(" STRING")};

// QBuffer works on a QByteArray it may change and does not own, hence the local copy, which must
// outlive the buffer.
IndexFile readBytes(const QByteArray &bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return ReadIndexFrom(buffer);
}

// Gives the cells from row 0 on, so the header comes first. Note that cell takes the column before
// the row.
QStringList column(const StringTable &table, int column)
{
    QStringList cells;
    for (int row = 0; row < table.rowCount(); ++row)
        cells << table.cell(column, row);
    return cells;
}

// A table as a previous pack left it: rows with numbers, lengths and texts.
MemoryStringTable filledTable(int rows)
{
    // Fills each cell, the header row included, with a text of its own such as "old 2/3", so a
    // cell that was not cleared or overwritten shows where it was.
    MemoryStringTable table(rows);
    for (int row = 0; row < rows; ++row)
        for (int c = 0; c < StringTable::ColumnCount; ++c)
            table.setCell(c, row, QStringLiteral("old %1/%2").arg(c).arg(row));
    return table;
}

} // namespace

// Each test builds its own bytes and table, so the tests do not depend on their order.
class TestIndexFile : public QObject
{
    Q_OBJECT

private slots:
    void itemCount_data();
    void itemCount();
    void slotLengths_data();
    void slotLengths();
    void layOutFillsTable();
    void smallCountLeavesTableEmpty_data();
    void smallCountLeavesTableEmpty();
    void secondPackDiscardsTexts();
    void damagedFile_data();
    void damagedFile();
    void largestTotalIsAccepted();
    void readsFromDisk();
    void onlyRegularFilesAreRead_data();
    void onlyRegularFilesAreRead();
    void unreadableFileNamesTheReason();
};

void TestIndexFile::itemCount_data()
{
    QTest::addColumn<qint32>("tableSize");
    QTest::addColumn<qint32>("itemCount");
    QTest::newRow("400 bytes give 100 strings") << 400 << 100;
    QTest::newRow("402 truncates to 100") << 402 << 100;
    QTest::newRow("8 gives 2") << 8 << 2;
    QTest::newRow("12 gives 3") << 12 << 3;
    QTest::newRow("11 truncates to 2") << 11 << 2;
    // As a signed number 0xFFFFFFF0 is -16, and -16 / 4 gives -4; taken as unsigned it would be a
    // count of over a thousand million.
    QTest::newRow("taken as signed: 0xFFFFFFF0 gives -4") << qint32(0xFFFFFFF0) << -4;
    // -7 / 4 is -1 by division, whereas an arithmetic shift by two bits would give -2.
    QTest::newRow("negative truncates toward zero") << -7 << -1;
}

void TestIndexFile::itemCount()
{
    QFETCH(qint32, tableSize);
    QFETCH(qint32, itemCount);
    // A negative count is raised to 0 first, since its conversion to size_t would ask for a huge
    // vector.
    std::vector<qint32> offsets(static_cast<size_t>(std::max(itemCount, 0)));
    // The offsets 2, 4, 6 and so on make each slot one code unit long.
    for (size_t k = 0; k < offsets.size(); ++k)
        offsets[k] = static_cast<qint32>(2 * (k + 1));
    const IndexFile index = readBytes(indexBytes(tableSize, offsets));
    QCOMPARE(index.itemCount, itemCount);
    // With a count of 2 both offsets are in the bytes, yet no lengths may come back: slots are
    // read from 3 strings on.
    QCOMPARE(index.slotLengths.size(), itemCount > 2 ? size_t(itemCount) : size_t(0));
}

void TestIndexFile::slotLengths_data()
{
    // Offsets are the byte ends of the slots. A length is the difference to the offset before, or
    // to 0 for the first, halved to code units: 10, 30, 31 give 10/2, 20/2 and 1/2, that is 5, 10
    // and 0.
    QTest::addColumn<std::vector<qint32>>("offsets");
    QTest::addColumn<std::vector<qint32>>("lengths");
    QTest::newRow("odd byte dropped by truncation") << std::vector<qint32>{10, 30, 31} << std::vector<qint32>{5, 10, 0};
    QTest::newRow("decreasing offset gives negative length")
        << std::vector<qint32>{20, 10, 13} << std::vector<qint32>{10, -5, 1};
    // The difference 20 - 21 is -1, and -1 / 2 must be 0; rounding down would give -1.
    QTest::newRow("negative odd difference truncates toward zero")
        << std::vector<qint32>{21, 20, 20} << std::vector<qint32>{10, 0, 0};
    // 0x80000001 - 0x7FFFFFFF is 2 in 32 bits, hence length 1, although the second offset is
    // negative when read as signed.
    QTest::newRow("difference wraps around 32 bits")
        << std::vector<qint32>{0x7FFFFFFF, qint32(0x80000001), qint32(0x80000000)}
        << std::vector<qint32>{1073741823, 1, 0};
    // The first offset is the lowest signed value and halves to -1073741824. From there to
    // 0x7FFFFFF0 the wrapped difference is -16, hence -8.
    QTest::newRow("difference below the signed range wraps")
        << std::vector<qint32>{qint32(0x80000000), 0x7FFFFFF0, 0x7FFFFFF0} << std::vector<qint32>{-1073741824, -8, 0};
}

void TestIndexFile::slotLengths()
{
    QFETCH(std::vector<qint32>, offsets);
    QFETCH(std::vector<qint32>, lengths);
    // The table size counts bytes, four for each offset.
    const IndexFile index = readBytes(indexBytes(qint32(4 * offsets.size()), offsets));
    QCOMPARE(index.slotLengths, lengths);
}

void TestIndexFile::layOutFillsTable()
{
    MemoryStringTable table;
    LayOutStringTable(table, readBytes(indexBytes(12, {10, 30, 31})), Headers);
    // One row more than the 3 strings, as row 0 holds the headers.
    QCOMPARE(table.rowCount(), 4);
    QCOMPARE(column(table, 0),
             (QStringList{QStringLiteral(" ITEM #"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    QCOMPARE(column(table, 1),
             (QStringList{QStringLiteral("max len"), QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("0")}));
    QCOMPARE(column(table, 2), (QStringList{QStringLiteral(" STRING"), {}, {}, {}}));

    // Lays out a larger pack in the same table, which must grow from 4 rows to 101; the last
    // string then stands in row 100.
    LayOutStringTable(table, readBytes(indexForSlots(std::vector<qint32>(100, 4))), Headers);
    QCOMPARE(table.rowCount(), 101);
    QCOMPARE(table.cell(0, 100), QStringLiteral("100"));
    QCOMPARE(table.cell(1, 100), QStringLiteral("4"));
}

void TestIndexFile::smallCountLeavesTableEmpty_data()
{
    QTest::addColumn<qint32>("tableSize");
    QTest::newRow("2 strings") << 8;
    QTest::newRow("0 strings") << 0;
    QTest::newRow("negative count") << qint32(0xFFFFFFF0);
}

void TestIndexFile::smallCountLeavesTableEmpty()
{
    QFETCH(qint32, tableSize);
    // Seven rows of old texts: for a small count the rows must stay as many, while their cells,
    // headers included, become empty.
    MemoryStringTable table = filledTable(7);
    // Only the 28 bytes up to the count: the offset table is not read.
    LayOutStringTable(table, readBytes(indexBytes(tableSize, {}).left(28)), Headers);
    QCOMPARE(table.rowCount(), 7);
    for (int c = 0; c < StringTable::ColumnCount; ++c)
        QCOMPARE(column(table, c), QStringList(7, QString()));
}

void TestIndexFile::secondPackDiscardsTexts()
{
    // Four rows are just what 3 strings need, so the old texts cannot vanish through a change of
    // size; they have to be cleared.
    MemoryStringTable table = filledTable(4);
    LayOutStringTable(table, readBytes(indexBytes(12, {2, 4, 6})), Headers);
    QCOMPARE(column(table, 2), (QStringList{QStringLiteral(" STRING"), {}, {}, {}}));
}

void TestIndexFile::damagedFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    const QString beyondEnd = QStringLiteral("Read beyond end of file");
    QTest::newRow("empty file") << QByteArray() << beyondEnd;
    QTest::newRow("ends before the count") << QByteArray(26, '\0') << beyondEnd;
    QTest::newRow("ends inside the count") << indexBytes(12, {}).left(27) << beyondEnd;
    // 36 bytes of header and 12 of offsets make 48; one byte less cuts the last offset short.
    QTest::newRow("ends inside the offset table") << indexBytes(12, {2, 4, 6}).chopped(1) << beyondEnd;
    QTest::newRow("offset table missing") << indexBytes(400, {}) << beyondEnd;
    // No offsets follow, yet the error is not that of a short file: the count must be refused
    // before the offsets are read.
    QTest::newRow("count above the largest")
        << indexBytes(4 * (MaxItemCount + 1), {}) << QStringLiteral("Grid too large for operation");
    QTest::newRow("largest possible count")
        << indexBytes(0x7FFFFFFF, {}) << QStringLiteral("Grid too large for operation");
    // 48 bytes that declare two slots of a thousand million units each.
    QTest::newRow("slots too large to hold together")
        << indexBytes(12, {0x7FFFFFFE, qint32(0xFFFFFFFC), qint32(0xFFFFFFFC)})
        << QStringLiteral("Grid too large for operation");
}

// The upper bound is inclusive: two slots of 2^29 units add up to 2^30, exactly MaxTotalSlotUnits,
// and must pass. The damaged row with two slots of 1073741823 units lies above it.
void TestIndexFile::largestTotalIsAccepted()
{
    // 512 Mi units, then the offset wraps to the lowest signed value for another 512 Mi.
    const IndexFile index = readBytes(indexBytes(12, {0x40000000, qint32(0x80000000), qint32(0x80000000)}));
    QCOMPARE(index.slotLengths, (std::vector<qint32>{1 << 29, 1 << 29, 0}));
    QCOMPARE(qint64(index.slotLengths[0]) + index.slotLengths[1], MaxTotalSlotUnits);
}

void TestIndexFile::damagedFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    try {
        readBytes(bytes);
        QFAIL("no error raised");
    } catch (const RuntimeError &error) {
        // The message is compared as well, since a short file and an excessive size raise errors
        // of the same base type.
        QCOMPARE(error.message(), message);
    }
}

void TestIndexFile::readsFromDisk()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("HeaderInfo.bin"));
    // A missing file is no error but an empty result.
    QVERIFY(!ReadIndexFile(path).has_value());

    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The offsets 6, 8, 8, 20 give the lengths 3, 1, 0 and 6. The text behind them must not
    // disturb the reading.
    file.write(indexBytes(16, {6, 8, 8, 20}) + QByteArray("rest is not read"));
    // QFile buffers what it writes; without the close the reader could find an empty file.
    file.close();
    const std::optional<IndexFile> index = ReadIndexFile(path);
    QVERIFY(index.has_value());
    QCOMPARE(index->itemCount, 4);
    QCOMPARE(index->slotLengths, (std::vector<qint32>{3, 1, 0, 6}));

    // A link that leads nowhere is no index either.
    const QString dangling = dir.filePath(QStringLiteral("dangling.bin"));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("nothing")), dangling));
    QVERIFY(!ReadIndexFile(dangling).has_value());
}

void TestIndexFile::onlyRegularFilesAreRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    // A plain open of a FIFO for reading waits for a writer that never comes, so a reader without
    // the check would hang here instead of failing.
    QTest::newRow("a FIFO would block the open") << QStringLiteral("fifo") << QStringLiteral("Not a regular file");
    QTest::newRow("a link to a device reads without end")
        << QStringLiteral("device") << QStringLiteral("Not a regular file");
    QTest::newRow("a directory") << QStringLiteral("directory") << QStringLiteral("Is a directory");
}

void TestIndexFile::onlyRegularFilesAreRead()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("HeaderInfo.bin"));
    if (kind == u"fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == u"device")
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    else
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("HeaderInfo.bin")));
    try {
        ReadIndexFile(path);
        QFAIL("no error raised");
    } catch (const FileOpenError &error) {
        QCOMPARE(error.message(), QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason));
    }
}

void TestIndexFile::unreadableFileNamesTheReason()
{
    if (::geteuid() == 0)
        QSKIP("root reads every file");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("HeaderInfo.bin"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(indexBytes(12, {2, 4, 6}));
    file.close();
    // The file exists but its owner may only write, so an error is due and not the empty result of
    // a missing file. Removing it needs rights on the folder alone, so the cleanup still works.
    QVERIFY(file.setPermissions(QFileDevice::WriteOwner));
    try {
        ReadIndexFile(path);
        QFAIL("no error raised");
    } catch (const FileOpenError &error) {
        QCOMPARE(error.message(), QStringLiteral("Cannot open file \"%1\". Permission denied").arg(path));
    }
}

QTEST_GUILESS_MAIN(TestIndexFile)
#include "tst_indexfile.moc"
