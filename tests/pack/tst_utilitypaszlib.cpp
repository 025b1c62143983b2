/*
 * Runs CompressStream and DecompressStream over in-memory streams and checks the result with the
 * fixtures' zlibCompress and zlibInflate, so that a fault in one direction cannot hide behind the
 * same fault in the other. Most tests go through `compressed` or `inflated`, which wrap the input
 * in a source stream, run the call and take the bytes out of a fresh destination. Tests about
 * stream positions build both streams themselves. The reader's tests also fix which inputs end
 * quietly with less output and which raise DecompressionError.
 */
#include "PackFixtures.h"
#include "RuntimeErrors.h"
#include "UtilityPasZlib.h"

#include <QRandomGenerator>
#include <QTest>

using namespace fixtures;

Q_DECLARE_METATYPE(CompressionLevel)

namespace {

// The number runs from 0 to 36 and starts again, so the text repeats itself every 37 pieces and
// packs well. The 55,458 bytes are the same at each call, which lets a test call this again for
// the expected value.
QByteArray sampleText()
{
    QByteArray text;
    for (int i = 0; i < 2000; ++i)
        text += "slot " + QByteArray::number(i % 37) + " of a language pack; ";
    return text;
}

QByteArray compressed(const QByteArray &plain, CompressionLevel level)
{
    MemoryStream source(plain);
    MemoryStream destination;
    CompressStream(source, destination, level);
    return destination.takeBytes();
}

// Without a `limit` the largest qsizetype stands in, so the output is in effect unbounded. When
// DecompressStream throws, the bytes written so far go with the local destination and the caller
// sees only the exception.
QByteArray inflated(const QByteArray &data, qsizetype limit = std::numeric_limits<qsizetype>::max())
{
    MemoryStream source(data);
    MemoryStream destination;
    DecompressStream(source, destination, limit);
    return destination.takeBytes();
}

} // namespace

class TestUtilityPasZlib : public QObject
{
    Q_OBJECT

private slots:
    void compressLevelTable_data();
    void compressLevelTable();
    void compressStartsAtPositions();
    void compressEmptySource();
    void decompressReadsWholeStream();
    void decompressFromPositionAndStopsAtStreamEnd();
    void decompressAppends();
    void decompressCutShort();
    void decompressRejects_data();
    void decompressRejects();
    void decompressStopsAtLimit();
    void decompressSeesBadCheckValueAtLimit();
};

void TestUtilityPasZlib::compressLevelTable_data()
{
    // zlib records the level class in the second header byte, so the header shows
    // which zlib level a code was mapped to.
    QTest::addColumn<CompressionLevel>("level");
    QTest::addColumn<QByteArray>("header");
    // Levels 0 and 1 share one level class, so this row and the next expect the same header; only
    // the size check in compressLevelTable tells them apart.
    QTest::newRow("0 means no compression") << CompressionLevel::None << QByteArray("\x78\x01", 2);
    QTest::newRow("1 means fastest") << CompressionLevel::Fastest << QByteArray("\x78\x01", 2);
    QTest::newRow("2 means zlib default") << CompressionLevel::Default << QByteArray("\x78\x9C", 2);
    QTest::newRow("3 means best") << CompressionLevel::Max << QByteArray("\x78\xDA", 2);
}

void TestUtilityPasZlib::compressLevelTable()
{
    QFETCH(CompressionLevel, level);
    QFETCH(QByteArray, header);
    const QByteArray plain = sampleText();
    const QByteArray out = compressed(plain, level);
    QCOMPARE(out.left(2), header);
    QCOMPARE(zlibInflate(out), plain);
    if (level == CompressionLevel::None)
        QVERIFY(out.size() > plain.size()); // stored blocks only
    else
        QVERIFY(out.size() < plain.size() / 4);
}

void TestUtilityPasZlib::compressStartsAtPositions()
{
    // The prefix "skipped|" is 8 bytes and "kept" is 4, so both streams stand just past bytes that
    // the call must leave alone. Rewinding the source would put the prefix into the inflated text;
    // rewinding the destination would overwrite "kept".
    MemoryStream source(QByteArray("skipped|") + sampleText());
    source.setPosition(8);
    MemoryStream destination(QByteArray("kept"));
    destination.setPosition(4);
    CompressStream(source, destination, CompressionLevel::Default);
    QCOMPARE(destination.bytes().left(4), QByteArray("kept"));
    QCOMPARE(zlibInflate(destination.bytes().mid(4)), sampleText());
    // The destination is left at its end, so a caller can go on writing behind the stream.
    QCOMPARE(destination.position(), destination.size());
}

void TestUtilityPasZlib::compressEmptySource()
{
    QCOMPARE(zlibInflate(compressed({}, CompressionLevel::Default)), QByteArray());
}

void TestUtilityPasZlib::decompressReadsWholeStream()
{
    QByteArray plain(1 << 20, Qt::Uninitialized);
    // The fixed seed gives the same bytes in each run. Four equally likely values carry two bits a
    // byte, so the 1 MiB still takes about 256 KiB compressed, and input and output both need many
    // pieces.
    QRandomGenerator random(7);
    for (char &c : plain)
        c = static_cast<char>(random.bounded(4)); // compressible, spans many 4096-byte pieces
    QCOMPARE(inflated(zlibCompress(plain)), plain);
}

void TestUtilityPasZlib::decompressFromPositionAndStopsAtStreamEnd()
{
    const QByteArray stream = zlibCompress("payload");
    MemoryStream source(QByteArray("xx") + stream + QByteArray("trailing bytes"));
    source.setPosition(2);
    MemoryStream destination;
    DecompressStream(source, destination);
    QCOMPARE(destination.bytes(), QByteArray("payload"));
    // The source must end just behind the stream, 2 skipped bytes plus its length, even if the
    // reader had already taken in some of the trailing bytes. Whatever follows the stream can then
    // be read from there.
    QCOMPARE(source.position(), 2 + stream.size());
}

void TestUtilityPasZlib::decompressAppends()
{
    MemoryStream source(zlibCompress("more"));
    MemoryStream destination(QByteArray("some"));
    destination.setPosition(4);
    DecompressStream(source, destination);
    QCOMPARE(destination.bytes(), QByteArray("somemore"));
}

void TestUtilityPasZlib::decompressCutShort()
{
    const QByteArray plain = sampleText();
    const QByteArray stream = zlibCompress(plain, 0); // stored: every byte in maps to a byte out
    // A stream that ends too early is no error: what could be inflated is kept, and it must be a
    // true beginning of the text.
    const QByteArray out = inflated(stream.left(stream.size() / 2));
    QVERIFY(!out.isEmpty());
    QVERIFY(plain.startsWith(out));
    // The check value is the last four bytes, so dropping two cuts into it but leaves all the
    // content.
    QCOMPARE(inflated(stream.left(stream.size() - 2)), plain); // the check value is not needed
    QCOMPARE(inflated(QByteArray()), QByteArray());
}

void TestUtilityPasZlib::decompressRejects_data()
{
    QTest::addColumn<QByteArray>("data");
    const QByteArray good = zlibCompress(sampleText());

    QByteArray badCheck = good;
    // An XOR with a value other than zero changes the byte whatever it was, so the check value is
    // sure to be wrong.
    badCheck[badCheck.size() - 1] = static_cast<char>(badCheck.back() ^ 0x55);
    QByteArray badBlock = good;
    // Byte 2 is the first after the two-byte header. Its lowest bit marks the last block and the
    // next two bits give the block type, so 0xFF reads as type 3.
    badBlock[2] = static_cast<char>(0xFF); // reserved block type 3

    QByteArray withDictionary;
    {
        // The zeroed z_stream makes zlib use its own allocator. The dictionary has to be set after
        // deflateInit and before the first deflate, since that is what puts the dictionary flag
        // into the header.
        z_stream stream{};
        deflateInit(&stream, 6);
        const Bytef dictionary[] = "dictionary";
        deflateSetDictionary(&stream, dictionary, sizeof dictionary);
        QByteArray out(256, Qt::Uninitialized);
        stream.next_in = const_cast<Bytef *>(dictionary);
        stream.avail_in = sizeof dictionary;
        stream.next_out = reinterpret_cast<Bytef *>(out.data());
        stream.avail_out = static_cast<uInt>(out.size());
        deflate(&stream, Z_FINISH);
        // avail_out is now the unused part of the 256 bytes, so the difference is the stream's
        // length. The input is only 11 bytes, its closing zero included, so one Z_FINISH call is
        // enough.
        out.truncate(out.size() - stream.avail_out);
        deflateEnd(&stream);
        withDictionary = out;
    }

    // The two header bytes, read as one big-endian number, must be a multiple of 31: 0x7801 is,
    // 0x7800 is not. The explicit length keeps the array from ending at the zero byte.
    QTest::newRow("bad header") << QByteArray("\x78\x00rest", 6);
    QTest::newRow("bad block") << badBlock;
    QTest::newRow("bad check value") << badCheck;
    QTest::newRow("gzip file") << QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10);
    QTest::newRow("uncompressed language file") << languagePlain(le16({u'a'}));
    QTest::newRow("needs a preset dictionary") << withDictionary;
}

void TestUtilityPasZlib::decompressRejects()
{
    QFETCH(QByteArray, data);
    try {
        inflated(data);
        // QFAIL returns from the function rather than throwing, so it does not end up here. An
        // exception of another type is not caught and fails the row.
        QFAIL("no error raised");
    } catch (const DecompressionError &error) {
        QCOMPARE(error.message(), QStringLiteral("Error"));
    }
}

void TestUtilityPasZlib::decompressStopsAtLimit()
{
    // 64 MiB of zeros pack into less than 100,000 bytes. Reaching the limit is not an error: the
    // output is cut at exactly that many bytes, and a limit of 0 gives none.
    const QByteArray bomb = zlibCompress(QByteArray(64 << 20, '\0'), 9);
    QVERIFY(bomb.size() < 100'000);
    QCOMPARE(inflated(bomb, 10'000), QByteArray(10'000, '\0'));
    QCOMPARE(inflated(bomb, 0), QByteArray());
}

void TestUtilityPasZlib::decompressSeesBadCheckValueAtLimit()
{
    const QByteArray plain = sampleText();
    QByteArray stream = zlibCompress(plain);
    // With the limit equal to the content's size, the last byte of output and the limit come
    // together. The reader must still go on to the check value, or the damaged stream below would
    // pass as good.
    QCOMPARE(inflated(stream, plain.size()), plain);
    stream[stream.size() - 1] = static_cast<char>(stream.back() ^ 1);
    QVERIFY_THROWS_EXCEPTION(DecompressionError, inflated(stream, plain.size()));
}

QTEST_GUILESS_MAIN(TestUtilityPasZlib)
#include "tst_utilitypaszlib.moc"
