// The one-call zlib streams, checked against zlib itself: the reader must refuse
// whatever does not fill its buffer exactly, the writer must make streams that zlib
// and our own streaming reader read.

#include "HugePages.h"
#include "MemoryStream.h"
#include "PackFixtures.h"
#include "UtilityPasZlib.h"
#include "WholeBufferZlib.h"

#include <QRandomGenerator>
#include <QTest>

using namespace fixtures;

namespace {

// Of each 1000 bytes the first 500 are letters from a to d, which compress, and the other 500 are
// random, which do not: byte 499 is a letter, byte 500 is random. The fixed seed makes equal sizes
// give equal content.
QByteArray mixedContent(qsizetype size)
{
    QRandomGenerator random(15);
    QByteArray content(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        content[i] = static_cast<char>(i % 1000 < 500 ? 'a' + random.bounded(4) : random.bounded(256));
    return content;
}

// Built once, at the first call, so the rows and the test that checks them compare against the
// same 100,000 bytes.
const QByteArray &content()
{
    static const QByteArray mixed = mixedContent(100'000);
    return mixed;
}

} // namespace

// The first test feeds InflateExactly prepared streams with right and wrong sizes. The second
// starts from DeflateWhole and has its output read by zlibInflate, DecompressStream and
// InflateExactly in turn.
class TestWholeBufferZlib : public QObject
{
    Q_OBJECT

private slots:
    void inflateExactly_data();
    void inflateExactly();
    void deflatedStreamIsReadByEveryInflater_data();
    void deflatedStreamIsReadByEveryInflater();
};

void TestWholeBufferZlib::inflateExactly_data()
{
    QTest::addColumn<QByteArray>("compressed");
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<bool>("inflated");
    const QByteArray sound = zlibCompress(content());
    QByteArray badCheck = sound;
    badCheck[badCheck.size() - 1] = static_cast<char>(badCheck.back() ^ 0x01);
    QByteArray badHeader = sound;
    // Flipping the lowest bit moves the two-byte header number by one, so it is no longer a
    // multiple of 31 and the header check fails.
    badHeader[1] = static_cast<char>(badHeader[1] ^ 0x01);
    const qsizetype size = content().size();

    QTest::newRow("exact size") << sound << size << true;
    QTest::newRow("bytes after the stream") << sound + QByteArray("trailing") << size << true;
    QTest::newRow("stored blocks") << zlibCompress(content(), 0) << size << true;
    // The buffer must match to the byte: with 99,999 bytes the content does not fit, and with
    // 100,001 in the next row the stream ends one byte short of filling it.
    QTest::newRow("content longer than the buffer") << sound << size - 1 << false;
    QTest::newRow("content shorter than the buffer") << sound << size + 1 << false;
    // The check value takes four bytes, so cutting five also removes the last byte of the
    // compressed data.
    QTest::newRow("stream cut short") << sound.chopped(5) << size << false;
    QTest::newRow("bad check value") << badCheck << size << false;
    QTest::newRow("bad header") << badHeader << size << false;
    QTest::newRow("no input") << QByteArray() << size << false;
    // A header that asks for a preset dictionary, then an empty block.
    QTest::newRow("preset dictionary") << QByteArray("\x78\xbb\x00\x00\x00\x01\x03\x00", 8) << qsizetype(0) << false;
}

void TestWholeBufferZlib::inflateExactly()
{
    QFETCH(QByteArray, compressed);
    QFETCH(qsizetype, size);
    QFETCH(bool, inflated);
    // The filling is a known value, so bytes left unwritten by a call that reports success would
    // differ from the content. After a refusal the buffer is not looked at.
    QByteArray out(size, '\x55');
    QCOMPARE(InflateExactly(compressed, out.data(), size), inflated);
    if (inflated)
        QCOMPARE(out, content());
}

void TestWholeBufferZlib::deflatedStreamIsReadByEveryInflater_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("one byte") << QByteArray("x");
    // The odd 17 bytes keep the size from being a whole number of pages, so the last page is only
    // partly used.
    QTest::newRow("several huge pages of mixed data") << mixedContent(5 * 1024 * 1024 + 17);
    QTest::newRow("zeros") << QByteArray(3 * 1024 * 1024, '\0');
}

void TestWholeBufferZlib::deflatedStreamIsReadByEveryInflater()
{
    QFETCH(QByteArray, content);
    const QByteArray compressed = DeflateWhole(content);
    // A 32 KiB window and the level bits of zlib's default level.
    QCOMPARE(quint8(compressed[0]), quint8(0x78));
    QCOMPARE(quint8(compressed[1]), quint8(0x9C));
    QCOMPARE(zlibInflate(compressed), content);

    MemoryStream source(compressed);
    MemoryStream streamed;
    DecompressStream(source, streamed);
    QCOMPARE(streamed.bytes(), content);
    // The streaming reader stops at the stream's end, so this also shows that DeflateWhole
    // returned nothing behind it.
    QCOMPARE(source.position(), compressed.size());

    QByteArray again = UninitializedLargeBytes(content.size());
    // The buffer has exactly the content's size. In the empty row that is 0 bytes, and the call
    // must still succeed.
    QVERIFY(InflateExactly(compressed, again.data(), again.size()));
    QCOMPARE(again, content);
}

QTEST_GUILESS_MAIN(TestWholeBufferZlib)
#include "tst_wholebufferzlib.moc"
