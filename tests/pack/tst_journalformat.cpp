/*
 * Checks the recovery journal's byte format, in writing and in reading, and the file identity that
 * its header carries. The tests of the reader build a journal with EncodeJournalHeader and
 * AppendJournalRecord, change its bytes or not, and compare what ReadJournal gives. Three outcomes
 * are told apart: nothing when the first line or the header is unsound, contents marked damaged
 * when reading stopped at a bad record, and contents without that mark. Bad records are framed by
 * hand, since only a matching checksum gets them as far as the checks of their content. header()
 * gives the same value on each call, so a test can encode it again to learn where the first record
 * starts.
 */
#include "FileIdentity.h"
#include "JournalFormat.h"
#include "PackFixtures.h"
#include "RuntimeErrors.h"
#include "TestFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>

using namespace fixtures;
using namespace testfiles;
using namespace Qt::Literals::StringLiterals;

namespace {

using Units = std::vector<char16_t>;
using Texts = std::map<qint32, QString>;

// The size is passed along because a text may hold U+0000, which would end a string read up to its
// terminator. The units are copied as they are, with no decoding that could replace a lone
// surrogate.
QString textOf(const Units &units)
{
    return QString(reinterpret_cast<const QChar *>(units.data()), qsizetype(units.size()));
}

// Every text as its code units in hex, so that a failure shows a lone surrogate or a
// U+0000 as plainly as a letter.
QStringList shown(const Texts &texts)
{
    // The rows follow the map's order, so two maps with the same content give the same list. Row 3
    // with the text "a" becomes "3: 0061".
    QStringList rows;
    for (const auto &[row, text] : texts) {
        QStringList units;
        for (const QChar unit : text)
            units << u"%1"_s.arg(unit.unicode(), 4, 16, QChar(u'0'));
        rows << u"%1: %2"_s.arg(row).arg(units.join(u' '));
    }
    return rows;
}

// The item count of 5 goes with the five lengths given to LayoutHash, and it sets the rows that a
// record may name: 1 to 5. A test that needs a higher row must raise it, or the reader takes the
// record for damaged.
JournalHeader header()
{
    JournalHeader header;
    header.packDirectory = u"/home/u/Прошивка/pack"_s;
    header.languageFile = u"ru.gz"_s;
    header.opened = {123456, 1797530700123, QCryptographicHash::hash("the file", QCryptographicHash::Sha256)};
    header.itemCount = 5;
    header.layoutHash = LayoutHash({10, 20, 30, 40, 50});
    return header;
}

JournalChange change(qint64 madeMsecs, std::vector<RowText> texts)
{
    return {madeMsecs, std::move(texts)};
}

// The records follow in the order given, and that order counts: for a row named twice, the reader
// keeps the later text.
QByteArray journalOf(const JournalHeader &head, const std::vector<JournalChange> &changes)
{
    QByteArray journal = EncodeJournalHeader(head);
    for (const JournalChange &one : changes)
        AppendJournalRecord(journal, one);
    return journal;
}

// Negative values go through as two's complement, which the rows with an impossible length use: -8
// becomes f8 followed by seven bytes of ff.
QByteArray le64(qint64 value)
{
    QByteArray bytes(8, Qt::Uninitialized);
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// A frame made here, with zlib's checksum: a record whose frame is sound, whatever it holds.
QByteArray framed(const QByteArray &payload)
{
    // The length counts the payload alone, while the checksum covers the length and the payload. A
    // payload of 18 bytes thus makes a frame of 8 + 18 + 4 = 30.
    const QByteArray bytes = le64(payload.size()) + payload;
    return bytes + le32(qint32(crc32(0, reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size()))));
}

// Lays out one row as a record holds it: the row, the count of units, then the units. It doesn't
// go through the encoder and checks nothing, so that it can also make rows such as 0 or -1. Row 2
// with "y" gives 02000000 01000000 7900, 10 bytes.
QByteArray rowBytes(qint32 row, const Units &units)
{
    QByteArray bytes = le32(row) + le32(qint32(units.size()));
    for (const char16_t unit : units) {
        // The low byte goes first whatever the machine's own order: 0x0102 is stored as 02 01.
        bytes += char(unit & 0xFF);
        bytes += char(unit >> 8);
    }
    return bytes;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot whose name ends in
// _data isn't a test itself: it fills the table for the slot of the same name, which then runs
// once for each row.
class TestJournalFormat : public QObject
{
    Q_OBJECT

private slots:
    void writesTheBytesItsReaderKnows();
    void textsComeBackUnitForUnit_data();
    void textsComeBackUnitForUnit();
    void headerComesBack();
    void lastTextOfARowWins();
    void cutAtEveryByteKeepsTheWholeRecordsBefore();
    void flippedByteInTheHeaderGivesNothing();
    void flippedByteInARecordEndsTheReading();
    void soundFrameOfADamagedRecordEndsTheReading_data();
    void soundFrameOfADamagedRecordEndsTheReading();
    void bytesOfAnotherKindGiveNothing_data();
    void bytesOfAnotherKindGiveNothing();
    void layoutHashTellsLayoutsApart_data();
    void layoutHashTellsLayoutsApart();
    void identityOfAFile();
    void identityOfAFileThatCannotBeRead_data();
    void identityOfAFileThatCannotBeRead();
};

void TestJournalFormat::writesTheBytesItsReaderKnows()
{
    JournalHeader head;
    head.packDirectory = u"/p"_s;
    head.languageFile = u"ru.gz"_s;
    head.opened = {3, 1000, QByteArray::fromHex("abcd")};
    head.itemCount = 2;
    head.layoutHash = QByteArray::fromHex("01");
    // The bytes are written out by hand, so that a change made to the writer and the reader alike,
    // which every round trip would pass, still fails here. Such a change would leave journals
    // already on a disk unreadable. The header's 53 bytes are 8 + 14 for the two names, 8 + 8 for
    // size and time, 6 for the hash, 4 for the count and 5 for the layout hash.
    const QByteArray expected = QByteArray("KORVEX recovery journal 1\n")
                                + QByteArray::fromHex("3500000000000000"             // the header's length, 53
                                                      "020000002f007000"             // "/p", of 2 units
                                                      "05000000720075002e0067007a00" // "ru.gz", of 5 units
                                                      "0300000000000000"             // its size
                                                      "e803000000000000"             // its time
                                                      "02000000abcd"                 // its hash
                                                      "02000000"                     // the item count
                                                      "0100000001"                   // the layout hash
                                                      "52ea25ef"                     // CRC-32 of the frame
                                                      "1200000000000000"             // the record's length, 18
                                                      "0500000000000000"             // when it was made
                                                      "0200000001000000"             // row 2, of 1 unit
                                                      "6100"                         // "a"
                                                      "bc964147");                   // CRC-32 of the frame
    QByteArray journal = EncodeJournalHeader(head);
    const JournalChange typed = change(5, {{2, u"a"_s}});
    AppendJournalRecord(journal, typed);
    QCOMPARE(journal.toHex(), expected.toHex());
    // The size foretold for a record must include its frame: 8 for the length, 18 for the payload
    // (8 of time, 8 of row and count, 2 of text) and 4 for the checksum. The tests below use it to
    // find where records end.
    QCOMPARE(JournalRecordSize(typed), qint64(8 + 18 + 4));
}

void TestJournalFormat::textsComeBackUnitForUnit_data()
{
    QTest::addColumn<Units>("units");
    QTest::newRow("a character of two surrogates") << Units{u'a', 0xD83D, 0xDE00, u'b'};
    QTest::newRow("a lone high surrogate at the end") << Units{u'a', 0xD83D};
    QTest::newRow("a lone low surrogate at the start") << Units{0xDE00, u'b'};
    QTest::newRow("surrogates in the wrong order") << Units{0xDE00, 0xD83D};
    QTest::newRow("U+0000 inside and at the end") << Units{u'a', 0, u'b', 0};
    QTest::newRow("a text of U+0000 alone") << Units{0};
    QTest::newRow("CR, LF and CR LF") << Units{u'\r', u'x', u'\n', u'\r', u'\n'};
    // An empty text is a value of its own: the row must come back with nothing in it, not be left
    // out of the map.
    QTest::newRow("an empty text") << Units{};
    // 0xFEFF is the byte order mark and 0xFFFE its swapped form. A text decoder may swallow the
    // one or swap bytes at the other, so this row fails if the units ever pass through one.
    QTest::newRow("units whose bytes differ in order") << Units{0x0102, 0xFFFE, 0xFEFF};
    // A count kept in 16 bits would come out as 70000 - 65536 = 4464, and the rest of the text
    // would be taken for further rows.
    QTest::newRow("a text of more units than 16 bits count") << Units(70000, u'я');
}

void TestJournalFormat::textsComeBackUnitForUnit()
{
    QFETCH(Units, units);
    // A record after it shows that the text's record ended where it should.
    const QByteArray journal = journalOf(header(), {change(1, {{3, textOf(units)}}), change(2, {{1, u"after"_s}})});
    const std::optional<JournalContents> read = ReadJournal(journal);
    QVERIFY(read);
    QCOMPARE(shown(read->texts), shown({{1, u"after"_s}, {3, textOf(units)}}));
    // The size is checked apart from the hex rows above. The call to at() can't throw here,
    // because the comparison before it has already ended the test if row 3 is missing.
    QCOMPARE(read->texts.at(3).size(), qsizetype(units.size()));
    QVERIFY(!read->damaged);
}

void TestJournalFormat::headerComesBack()
{
    JournalHeader head = header();
    // A folder name need not be valid UTF-16: a lone surrogate comes from bytes no encoding knew.
    head.packDirectory = textOf({u'/', u'p', 0xDC80, u'/', 0xD83D, 0xDE00});
    const std::optional<JournalContents> read = ReadJournal(EncodeJournalHeader(head));
    QVERIFY(read);
    QVERIFY(read->header == head);
    // A journal that ends right after its header is sound: no texts, a last change of 0 and no
    // damage.
    QVERIFY(read->texts.empty());
    QCOMPARE(read->lastChangeMsecs, qint64(0));
    QVERIFY(!read->damaged);

    // A size of -1 must come back as it went in, unlike a negative item count, which makes the
    // reader refuse the header. The fields left alone here have to survive the round trip too.
    JournalHeader unknown;
    unknown.opened.size = -1;
    const std::optional<JournalContents> bare = ReadJournal(EncodeJournalHeader(unknown));
    QVERIFY(bare);
    QVERIFY(bare->header == unknown);
}

void TestJournalFormat::lastTextOfARowWins()
{
    // Row 2 is replaced by a later record, row 1 by a later entry of the same record: its "a"
    // gives way to an empty text and that one to "a twice". Row 5, named once, stays.
    const QByteArray journal =
        journalOf(header(), {change(100, {{1, u"a"_s}, {2, u"b"_s}}), change(200, {{2, u"bb"_s}, {5, u"e"_s}}),
                             change(300, {{1, u""_s}, {1, u"a twice"_s}})});
    const std::optional<JournalContents> read = ReadJournal(journal);
    QVERIFY(read);
    QCOMPARE(shown(read->texts), shown({{1, u"a twice"_s}, {2, u"bb"_s}, {5, u"e"_s}}));
    QCOMPARE(read->lastChangeMsecs, qint64(300));
    QVERIFY(!read->damaged);
}

void TestJournalFormat::cutAtEveryByteKeepsTheWholeRecordsBefore()
{
    const QByteArray head = EncodeJournalHeader(header());
    const JournalChange first = change(100, {{1, u"first"_s}, {2, u"second"_s}});
    // The last record ends in a character of two surrogates, which a cut may halve.
    const JournalChange last = change(200, {{2, u"changed"_s}, {4, textOf({u'x', 0xD83D, 0xDE00})}});
    const QByteArray journal = journalOf(header(), {first, last});
    // Record sizes are added to the header's to find the boundaries: the first record takes 8 + 46
    // + 4 = 58 bytes and the last 8 + 44 + 4 = 56. The comparison below makes sure of these sums
    // before the loop relies on them.
    const qsizetype firstEnd = head.size() + qsizetype(JournalRecordSize(first));
    QCOMPARE(journal.size(), firstEnd + qsizetype(JournalRecordSize(last)));

    // Goes through each length that a write broken off could leave, from an empty file to the
    // whole journal, both ends included.
    for (qsizetype size = 0; size <= journal.size(); ++size) {
        const std::optional<JournalContents> read = ReadJournal(journal.first(size));
        const QByteArray where = "cut to " + QByteArray::number(size) + " bytes";
        // A cut inside the header gives nothing at all, not contents marked as damaged, since
        // without a header it isn't known which file the texts belong to.
        if (size < head.size()) {
            QVERIFY2(!read, where.constData());
            continue;
        }
        QVERIFY2(read, where.constData());
        Texts expected;
        qint64 lastChange = 0;
        if (size >= firstEnd) {
            expected = {{1, u"first"_s}, {2, u"second"_s}};
            lastChange = 100;
        }
        // Runs after the block above and replaces what it set, since the full size is past
        // firstEnd as well. Row 2 now has the text of the last record, while row 1 keeps that of
        // the first.
        if (size == journal.size()) {
            expected = {{1, u"first"_s}, {2, u"changed"_s}, {4, textOf({u'x', 0xD83D, 0xDE00})}};
            lastChange = 200;
        }
        QCOMPARE(shown(read->texts), shown(expected));
        QCOMPARE(read->lastChangeMsecs, lastChange);
        // A cut exactly between two records can't be told from a journal that simply ended there,
        // so it isn't damage. At any other length past the header, part of a record is left over
        // and the mark must be set.
        QCOMPARE(read->damaged, size != head.size() && size != firstEnd && size != journal.size());
    }
}

void TestJournalFormat::flippedByteInTheHeaderGivesNothing()
{
    const QByteArray head = EncodeJournalHeader(header());
    // A record follows the header, so that a wrong length has bytes to run into instead of the end
    // of the file.
    const QByteArray journal = journalOf(header(), {change(100, {{1, u"first"_s}})});
    for (qsizetype at = 0; at < head.size(); ++at) {
        QByteArray flipped = journal;
        // The change hits the first line, the length, the fields and the checksum in turn. The
        // length here is 152, or 98 in hex. With this bit flipped it reads 88, which is 136, and
        // the checksum would be taken from 16 bytes too early.
        flipped[at] = char(flipped[at] ^ 0x10);
        QVERIFY2(!ReadJournal(flipped), qPrintable(u"byte %1 flipped"_s.arg(at)));
    }
}

void TestJournalFormat::flippedByteInARecordEndsTheReading()
{
    const JournalChange first = change(100, {{1, u"first"_s}});
    const JournalChange middle = change(200, {{1, u"middle"_s}, {2, u"middle"_s}});
    const QByteArray journal = journalOf(header(), {first, middle, change(300, {{3, u"after the damage"_s}})});
    const qsizetype middleStart = EncodeJournalHeader(header()).size() + qsizetype(JournalRecordSize(first));
    // Covers all 60 bytes of the middle record, its length and checksum included. A flip in the
    // first byte turns the length 48 into 49, which shifts the place of the checksum by one.
    for (qsizetype at = middleStart; at < middleStart + JournalRecordSize(middle); ++at) {
        QByteArray flipped = journal;
        flipped[at] = char(flipped[at] ^ 0x01);
        const std::optional<JournalContents> read = ReadJournal(flipped);
        const QByteArray where = "byte " + QByteArray::number(at) + " flipped";
        QVERIFY2(read, where.constData());
        // The third record is whole, yet it must not be read: after a damaged record nothing shows
        // where the next one begins, and a text from beyond the gap could rest on changes that
        // were lost.
        QCOMPARE(shown(read->texts), shown({{1, u"first"_s}}));
        QCOMPARE(read->lastChangeMsecs, qint64(100));
        QVERIFY2(read->damaged, where.constData());
    }
}

void TestJournalFormat::soundFrameOfADamagedRecordEndsTheReading_data()
{
    QTest::addColumn<QByteArray>("damaged");
    // The time 150 lies between those of the sound records, 100 and 200, so it would show up as
    // the last change if any part of a refused record were taken over.
    const QByteArray time = le64(150);
    // Rows count from 1 to the header's item count of 5, so 0, -1 and 6 are all outside.
    QTest::newRow("a row of 0") << framed(time + rowBytes(0, {u'x'}));
    QTest::newRow("a negative row") << framed(time + rowBytes(-1, {u'x'}));
    QTest::newRow("a row past the item count") << framed(time + rowBytes(6, {u'x'}));
    // A record counts whole or not at all: the "y" of row 2 must not be kept when the row after it
    // turns out bad.
    QTest::newRow("a sound row, then a row of 0") << framed(time + rowBytes(2, {u'y'}) + rowBytes(0, {u'x'}));
    // The count says 3 units, 6 bytes, where the payload has only 4 left. The checksum is right,
    // so the count itself has to be checked against the payload.
    QTest::newRow("a text of more units than its record holds")
        << framed(time + le32(2) + le32(3) + le16({u'a', u'b'}));
    QTest::newRow("half a unit after the last text") << framed(time + rowBytes(2, {u'y'}) + QByteArray(1, 'z'));
    QTest::newRow("a row cut short") << framed(time + QByteArray("\x02\x00", 2));
    // The time alone takes 8 bytes, so 7 must be refused before it is read.
    QTest::newRow("a record too short for its time") << framed(QByteArray(7, '\0'));
    QTest::newRow("a length of more bytes than are left") << (le64(1000) + QByteArray(16, 'x'));
    // As an unsigned number this is 2^64 - 8. Adding the 8 bytes of the length field to it wraps
    // round to 0, so a check made on that sum would let it through.
    QTest::newRow("a length past any size") << (le64(-8) + QByteArray(16, 'x'));
    // The length reads as 0 and the checksum as 0. The CRC-32 of eight zero bytes isn't 0, and an
    // empty payload would have no time in any case.
    QTest::newRow("zeros, as a file system leaves them after a crash") << QByteArray(4096, '\0');
}

void TestJournalFormat::soundFrameOfADamagedRecordEndsTheReading()
{
    QFETCH(QByteArray, damaged);
    QByteArray after;
    // A sound record stands behind each kind of damage, so that a reader that skipped the bad one
    // and went on would be caught by the text of row 3.
    AppendJournalRecord(after, change(200, {{3, u"after the damage"_s}}));
    const QByteArray journal = journalOf(header(), {change(100, {{1, u"kept"_s}})}) + damaged + after;
    const std::optional<JournalContents> read = ReadJournal(journal);
    QVERIFY(read);
    QCOMPARE(shown(read->texts), shown({{1, u"kept"_s}}));
    QCOMPARE(read->lastChangeMsecs, qint64(100));
    QVERIFY(read->damaged);
}

void TestJournalFormat::bytesOfAnotherKindGiveNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray sound = EncodeJournalHeader(header());
    const QByteArray magic("KORVEX recovery journal 1\n");
    QTest::newRow("an empty file") << QByteArray();
    QTest::newRow("a language file") << zlibCompress(languagePlain(le16(u"Да"_s)));
    QTest::newRow("a text file") << QByteArray("KORVEX recovery journal, said the note\n");
    // Only the digit in the first line changes. The frame behind it stays as it was, so the
    // refusal has to come from the first line.
    QTest::newRow("a journal of a later version") << QByteArray(sound).replace(magic, "KORVEX recovery journal 2\n");
    QTest::newRow("the first line alone") << magic;
    // Leaves 25 of the 26 bytes: the line break belongs to what the reader must find.
    QTest::newRow("the first line without its line break") << sound.sliced(0, magic.size() - 1);
    // Takes the payload out of the sound header by dropping 8 bytes of length in front and 4 of
    // checksum behind, adds a byte and frames it anew. The length and the checksum agree, so only
    // the check for leftover bytes can refuse it.
    QTest::newRow("a header with a byte more in its frame")
        << magic + framed(sound.sliced(magic.size() + 8, sound.size() - magic.size() - 12) + "x");
    // The fields stand in the header's order: two empty names, size, time, an empty hash, the item
    // count of -1 and an empty layout hash.
    QTest::newRow("a header of a negative item count")
        << magic + framed(le32(0) + le32(0) + le64(0) + le64(0) + le32(0) + le32(-1) + le32(0));
}

void TestJournalFormat::bytesOfAnotherKindGiveNothing()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(!ReadJournal(bytes));
}

void TestJournalFormat::layoutHashTellsLayoutsApart_data()
{
    QTest::addColumn<std::vector<qint32>>("layout");
    QTest::addColumn<std::vector<qint32>>("other");
    const std::vector<qint32> three{10, 20, 30};
    QTest::newRow("a length changed") << three << std::vector<qint32>{10, 21, 30};
    QTest::newRow("two lengths in the other order") << three << std::vector<qint32>{20, 10, 30};
    QTest::newRow("a slot more, of 0") << three << std::vector<qint32>{10, 20, 30, 0};
    QTest::newRow("a slot fewer") << three << std::vector<qint32>{10, 20};
    // In four bytes, low one first, 30 is 1e 00 00 00 and this length is 1e 00 00 01. A hash that
    // dropped the high byte would take them for the same.
    QTest::newRow("a slot 2^24 longer") << three << std::vector<qint32>{10, 20, 30 + (1 << 24)};
    QTest::newRow("no slots at all") << three << std::vector<qint32>{};
    // A million slots are hashed in pieces: a change far from the first piece counts too.
    std::vector<qint32> many(1000000, 40);
    std::vector<qint32> lastChanged = many;
    lastChanged.back() = 41;
    QTest::newRow("the last of a million slots changed") << many << lastChanged;
}

void TestJournalFormat::layoutHashTellsLayoutsApart()
{
    QFETCH(std::vector<qint32>, layout);
    QFETCH(std::vector<qint32>, other);
    QCOMPARE(LayoutHash(layout).size(), 32);
    // The copy lies at another address, so the hash must come from the lengths and not from where
    // they are kept.
    QCOMPARE(LayoutHash(layout), LayoutHash(std::vector<qint32>(layout)));
    QVERIFY(LayoutHash(other) != LayoutHash(layout));
}

void TestJournalFormat::identityOfAFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"ru.gz"_s);
    writeFile(path, "abc");
    // 18:05:00.123 on 2026-12-17, UTC.
    const timespec times[2] = {{1797530700, 0}, {1797530700, 123456789}};
    // The first of the two times is that of access, the second that of modification. They differ
    // by 123 ms, so a mix-up would show. The nanoseconds 123456789 are cut down to whole
    // milliseconds, 123.
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    const FileIdentity identity = IdentifyFile(path);
    QCOMPARE(identity.size, qint64(3));
    QCOMPARE(identity.modifiedMsecs, qint64(1797530700123));
    // The well-known SHA-256 of "abc" stands here as a constant, so that the result isn't only
    // compared with the same library's own.
    QCOMPARE(identity.sha256.toHex(), QByteArray("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));

    // Read in pieces: a file longer than one is hashed whole all the same.
    QByteArray large(3 * 1024 * 1024 + 17, Qt::Uninitialized);
    // The 17 bytes over 3 MiB leave a short piece at the end. Without at / 4099 the pattern would
    // repeat every 256 bytes, and pieces hashed in the wrong order would go unnoticed.
    for (qsizetype at = 0; at < large.size(); ++at)
        large[at] = char(at * 7 + at / 4099);
    writeFile(path, large);
    const FileIdentity largeIdentity = IdentifyFile(path);
    QCOMPARE(largeIdentity.size, qint64(large.size()));
    QCOMPARE(largeIdentity.sha256, QCryptographicHash::hash(large, QCryptographicHash::Sha256));
}

void TestJournalFormat::identityOfAFileThatCannotBeRead_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a missing file") << u"missing.gz"_s << u"No such file or directory"_s;
    // A plain open of a FIFO for reading waits until a writer comes. This row would then hang, so
    // it also shows that IdentifyFile doesn't wait.
    QTest::newRow("a FIFO, which has no writer") << u"fifo.gz"_s << u"Not a regular file"_s;
    QTest::newRow("a folder") << u"folder.gz"_s << u"Is a directory"_s;
}

void TestJournalFormat::identityOfAFileThatCannotBeRead()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    // The FIFO and the folder are made for each row, though a row uses one of them at most.
    // Nothing makes missing.gz, which is the point of its row.
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(u"fifo.gz"_s)).constData(), 0600), 0);
    QVERIFY(QDir(dir.path()).mkdir(u"folder.gz"_s));
    const QString path = dir.filePath(name);
    try {
        IdentifyFile(path);
        QFAIL("no error raised");
    } catch (const FileOpenError &error) {
        // Both values go to one call of arg(), which fills the places in a single pass. In chained
        // calls a percent sign in the path could be taken for a place.
        QCOMPARE(error.message(), u"Cannot open file \"%1\". %2"_s.arg(path, reason));
    }
}

QTEST_GUILESS_MAIN(TestJournalFormat)
#include "tst_journalformat.moc"
