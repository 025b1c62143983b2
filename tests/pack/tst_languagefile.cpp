/*
 * Checks the coding of language files: zlib-compressed content with a header, then one slot of
 * 16-bit units per table row, then a trailer. The tests build an in-memory table whose column 1
 * gives the slot lengths, run the encoder, decoder or file functions over it, and compare column 2
 * or the raw bytes with what is expected. Decoding tests mostly fill column 2 with known texts
 * first, so that a row left alone can be told from a row that was written. Failure tests compare
 * the exact message and then check that the table or the directory is unchanged. The data rows for
 * decoding from memory are used again for reading the same bytes from a file without changing the
 * table.
 */
#include "FileBytes.h"
#include "LanguageFile.h"
#include "PackFixtures.h"
#include "RuntimeErrors.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <functional>

using namespace fixtures;
using namespace testfiles;
using namespace Qt::Literals::StringLiterals;

namespace {

// A laid-out table with the given slot lengths (as column 1 texts) and texts.
MemoryStringTable tableOf(const QStringList &lengths, const QStringList &texts = {})
{
    // Row 0 is not an item, so the table has one row more than there are lengths, and item k lives
    // in row k. The lists count from 0, hence the k - 1 below.
    MemoryStringTable table(int(lengths.size()) + 1);
    for (int k = 1; k <= lengths.size(); ++k) {
        table.setCell(0, k, QString::number(k));
        table.setCell(1, k, lengths[k - 1]);
        // value() gives an empty string past the end of the list, so a caller may pass fewer texts
        // than lengths, or none.
        table.setCell(2, k, texts.value(k - 1));
    }
    return table;
}

// Collects column 2 from row 1 to the last row of the table, not just to an item count, so rows
// beyond the decoded items are compared too.
QStringList texts(const StringTable &table)
{
    QStringList result;
    for (int row = 1; row < table.rowCount(); ++row)
        result << table.cell(2, row);
    return result;
}

QStringList numbers(std::initializer_list<int> values)
{
    QStringList result;
    for (const int v : values)
        result << QString::number(v);
    return result;
}

// The message of what `read` throws; empty when it throws nothing.
QString errorOf(const std::function<void()> &read)
{
    // Only RuntimeError and its subclasses are turned into a message. Anything else escapes and
    // fails the running test. An error with an empty message would look the same as no error.
    try {
        read();
    } catch (const RuntimeError &error) {
        return error.message();
    }
    return {};
}

// Rows count from 1 here as in the table, and the last one is itemCount() itself.
QStringList textsOf(const LanguageTexts &read)
{
    QStringList texts;
    for (int row = 1; row <= read.itemCount(); ++row)
        texts << read.text(row).toString();
    return texts;
}

// Slots of lengths from -2 to `longest`, each holding a random text that may have zero
// units inside it, and the texts a decoder gives of them.
struct RandomSlots
{
    // Kept as strings, negative ones included, because column 1 of the table holds text.
    QStringList lengths;
    // What decoding must give: the units of each slot with the zero units taken out.
    QStringList texts;
    // The slots laid end to end, without header or trailer. Slots of 0 or less add no bytes.
    QByteArray bytes;
};

// The seed fixes the whole sequence, so a failing run can be repeated. The order of the random
// calls is part of that: adding or moving one changes all the data that follows it.
RandomSlots randomSlots(quint32 seed, int count, int longest)
{
    QRandomGenerator random(seed);
    RandomSlots made;
    for (int k = 0; k < count; ++k) {
        // bounded() leaves out its upper end, so a longest of 80 gives lengths from -2 to 79.
        const int length = int(random.bounded(-2, longest));
        made.lengths << QString::number(length);
        QString units;
        // Uses from 0 units up to the full slot, so that some texts leave padding and others fill
        // their slot. A length of -2 is taken as 0 and the loop adds nothing. About one unit in 40
        // is zero, and the others stay below the surrogates and above the control characters, so
        // no pair or line end comes up by chance.
        for (int used = int(random.bounded(std::max(length, 0) + 1)); units.size() < used;)
            units += random.bounded(40) == 0 ? QChar(0) : QChar(char16_t(random.bounded(0x20, 0xD7FF)));
        made.texts << QString(units).remove(QChar(0));
        // Pads with two zero bytes for each unused unit. A slot of 5 holding 3 units gets 6 bytes
        // of text and 4 of padding.
        made.bytes += le16(units) + QByteArray(2 * (std::max(length, 0) - units.size()), '\0');
    }
    return made;
}

// Texts that no decoded file here contains. A slot that decodes to an empty text must replace its
// sentinel, while a failed read must leave it standing.
QStringList sentinelTexts(int count)
{
    QStringList result;
    for (int k = 1; k <= count; ++k)
        result << QStringLiteral("before %1").arg(k);
    return result;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and calls a slot named like a
// test with _data added first, to supply its rows. A data slot must therefore be renamed together
// with its test.
class TestLanguageFile : public QObject
{
    Q_OBJECT

private slots:
    void encodeGolden_data();
    void encodeGolden();
    void decode_data();
    void decode();
    void decodeFailsAndChangesNoRow_data();
    void decodeFailsAndChangesNoRow();
    void decodeLeavesOtherCellsAlone();
    // Shares the rows of decode, so a case added there is also checked for reading from a file.
    void readTextsAsOpeningReadsThem_data() { decode_data(); }
    void readTextsAsOpeningReadsThem();
    // Shares the failure rows too, which holds both ways of reading to the same messages and the
    // same order of errors.
    void readTextsFailsAsOpeningFails_data() { decodeFailsAndChangesNoRow_data(); }
    void readTextsFailsAsOpeningFails();
    void readWithReferenceAsEachAlone_data();
    void readWithReferenceAsEachAlone();
    void decodeStopsInflatingAtTheSlots();
    void encodeRefusesNonIntegerLength();
    void roundTripGeneratedTables();
    void soundAndOddFilesDecodeAlike();
    void textsLargerThanABlockOfStrings();
    void stringsMadeOnEveryCoreAsOnOne();
    void longTextIsCutOnSave();
    void loneSurrogatesInAFileStayByteExact();
    void onlyRegularFilesAreRead();
    void hugeFileIsReadOnlyAsFarAsTheLayoutNeeds();
    void readMissingFile();
    void writeReplacesTargetSafely();
    void writeFailureKeepsTarget_data();
    void writeFailureKeepsTarget();
};

// slotBytes is only the part between header and trailer. The test itself wraps it with
// languagePlain before comparing.
void TestLanguageFile::encodeGolden_data()
{
    QTest::addColumn<QStringList>("lengths");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QByteArray>("slotBytes");
    QTest::newRow("texts padded with zero units")
        << numbers({3, 2}) << QStringList{QStringLiteral("ab"), QStringLiteral("xy")}
        << le16({u'a', u'b', 0, u'x', u'y'});
    QTest::newRow("CR stored as LF") << numbers({4}) << QStringList{QStringLiteral("a\rb")}
                                     << le16({u'a', 0x0A, u'b', 0});
    QTest::newRow("LF stays LF") << numbers({2}) << QStringList{QStringLiteral("\n\n")} << le16({0x0A, 0x0A});
    QTest::newRow("text longer than slot is cut")
        << numbers({5}) << QStringList{QStringLiteral("1234567")} << le16(QStringLiteral("12345"));
    // Only the third slot takes up space. Its text "ok" is cut to one unit, so the whole slot area
    // is the single unit "o".
    QTest::newRow("slots of 0 or less hold nothing")
        << numbers({0, -3, 1}) << QStringList{QStringLiteral("zero"), QStringLiteral("neg"), QStringLiteral("ok")}
        << le16({u'o'});
    QTest::newRow("surrogate pair kept as two units")
        << numbers({2}) << QStringList{QString::fromUcs4(U"\U0001F600")} << le16({0xD83D, 0xDE00});
    // The first text is three units long: "a" and a pair. Cutting at 2 would keep half of the
    // pair, so the slot holds "a" and a zero. The second text is one pair in a slot of 1, which
    // leaves just a zero.
    QTest::newRow("cut inside a pair leaves out its high half")
        << numbers({2, 1}) << QStringList{u"a"_s + QString::fromUcs4(U"\U0001F600"), QString::fromUcs4(U"\U0001D11E")}
        << le16({u'a', 0, 0});
    // Here the high surrogate is followed by "b", so the cut after two units splits no pair and
    // the unit is kept. The literal is written in two parts because "b" is a hex digit and would
    // otherwise be read as part of the escape.
    QTest::newRow("lone high surrogate at the cut stays") << numbers({2})
                                                          << QStringList{QString::fromUtf16(u"a\xD83D"
                                                                                            u"b")}
                                                          << le16({u'a', 0xD83D});
    QTest::newRow("lone low surrogate stays") << numbers({2}) << QStringList{u"\xDE00"_s} << le16({0xDE00, 0});
    QTest::newRow("empty table") << QStringList{} << QStringList{} << QByteArray();
    // 70,000 letters and a CR make 70,001 units, so a slot of 100,000 ends in 29,999 zero units of
    // padding.
    const QString longText = QString(70'000, QChar(u'\u0416')) + QStringLiteral("\r");
    QTest::newRow("slot spanning many compression pieces")
        << numbers({3, 100'000}) << QStringList{QStringLiteral("ab"), longText}
        << le16({u'a', u'b', 0}) + le16(QString(longText).replace(u'\r', u'\n')) + QByteArray(2 * 29'999, '\0');
}

void TestLanguageFile::encodeGolden()
{
    QFETCH(QStringList, lengths);
    QFETCH(QStringList, texts);
    QFETCH(QByteArray, slotBytes);
    // The compressed bytes are not compared beyond the first two, since they may differ between
    // zlib builds. The inflated content is what must match exactly.
    const QByteArray encoded = EncodeLanguageFile(tableOf(lengths, texts), qint32(lengths.size()));
    // The header that zlib's default level writes: a 32 KiB window, level 6.
    QCOMPARE(encoded.left(2), QByteArray("\x78\x9c"));
    QCOMPARE(zlibInflate(encoded), languagePlain(slotBytes));
}

void TestLanguageFile::decode_data()
{
    QTest::addColumn<QStringList>("lengths");
    QTest::addColumn<QByteArray>("fileBytes");
    QTest::addColumn<QStringList>("texts");
    // Wraps slot bytes as a complete file. Rows that need an odd header, a missing trailer or
    // extra content build their bytes without it.
    const auto file = [](const QByteArray &slotBytes) { return zlibCompress(languagePlain(slotBytes)); };

    // A zero unit does not end the text: the "B" after it still belongs to the slot and is joined
    // to the "A".
    QTest::newRow("zero units dropped inside the slot")
        << numbers({3}) << file(le16({u'A', 0, u'B'})) << QStringList{QStringLiteral("AB")};
    QTest::newRow("LF decodes as LF") << numbers({4}) << file(le16({u'a', 0x0A, u'b', 0}))
                                      << QStringList{QStringLiteral("a\nb")};
    QTest::newRow("full slot has no terminator")
        << numbers({2, 1}) << file(le16({u'x', u'y', u'z'})) << QStringList{QStringLiteral("xy"), QStringLiteral("z")};
    QTest::newRow("negative and zero slots read nothing")
        << numbers({-2, 0, 1}) << file(le16({u'q'})) << QStringList{{}, {}, QStringLiteral("q")};
    // Any 32 bytes may stand before the first slot. They are skipped, not compared with the real
    // header.
    QTest::newRow("header is not checked")
        << numbers({1}) << zlibCompress(QByteArray(32, 'Z') + le16({u'k'})) << QStringList{QStringLiteral("k")};
    QTest::newRow("trailer not needed and data after slots ignored")
        << numbers({1}) << zlibCompress(languageHeader() + le16({u'k', u'x', u'y'}))
        << QStringList{QStringLiteral("k")};
    // A zlib stream ends in a four-byte check value, so dropping three bytes leaves the content
    // whole and the check incomplete. That is accepted, whereas a complete check value that is
    // wrong is an error.
    QTest::newRow("file cut inside its last compressed bytes")
        << numbers({2}) << file(le16({u'a', u'b'})).chopped(3) << QStringList{QStringLiteral("ab")};
    QTest::newRow("content longer than the slots and the trailer")
        << numbers({1}) << zlibCompress(languagePlain(le16({u'k'})) + QByteArray(70'000, 'z'))
        << QStringList{QStringLiteral("k")};
    QTest::newRow("bytes after the zlib stream ignored")
        << numbers({1}) << file(le16({u'k'})) + QByteArray("garbage") << QStringList{QStringLiteral("k")};
    QTest::newRow("empty file with no positive slot") << numbers({0, -1}) << QByteArray() << QStringList{{}, {}};
    // The text is one unit shorter than its slot, and the two zero bytes fill the last unit. The
    // short slot before it moves the long one off the start of the slot area.
    QTest::newRow("slot longer than one inflated piece")
        << numbers({1, 300'000}) << file(le16({u'x'}) + le16(QString(299'999, QChar(u'y'))) + QByteArray(2, '\0'))
        << QStringList{QStringLiteral("x"), QString(299'999, QChar(u'y'))};
    {
        // Texts that fill their slots leave no zero to end them; each must still end
        // where its slot does.
        QStringList lengths;
        QStringList texts;
        QByteArray slotBytes;
        // Lengths run 1, 2, 3 and start again, and the letter changes with each slot: "a", "bb",
        // "ccc", "d". An end that is off by one unit would bring a neighbour's letter into the
        // text.
        for (int k = 0; k < 40; ++k) {
            const QString text = QString(k % 3 + 1, QChar(u'a' + k % 26));
            lengths << QString::number(text.size());
            texts << text;
            slotBytes += le16(text);
        }
        lengths << QStringLiteral("4");
        texts << QStringLiteral("zy");
        slotBytes += le16({u'z', 0, u'y', 0});
        QTest::newRow("forty full slots and a zero inside the last") << lengths << file(slotBytes) << texts;
    }
    QTest::newRow("non-BMP character") << numbers({3}) << file(le16({0xD83D, 0xDE00, 0}))
                                       << QStringList{QString::fromUcs4(U"\U0001F600")};
}

void TestLanguageFile::decode()
{
    QFETCH(QStringList, lengths);
    QFETCH(QByteArray, fileBytes);
    QFETCH(QStringList, texts);
    // Starts from sentinels so that slots of 0 or less are seen to empty their rows, not to skip
    // them.
    MemoryStringTable table = tableOf(lengths, sentinelTexts(int(lengths.size())));
    DecodeLanguageFile(table, qint32(lengths.size()), fileBytes);
    // The fetched variable hides the helper of the same name, hence the leading colons.
    QCOMPARE(::texts(table), texts);
}

void TestLanguageFile::decodeFailsAndChangesNoRow_data()
{
    QTest::addColumn<QStringList>("lengths");
    QTest::addColumn<QByteArray>("fileBytes");
    QTest::addColumn<QString>("message");
    const QByteArray sound = zlibCompress(languagePlain(le16(QStringLiteral("abcdef"))));
    // Flips one bit in the last byte, which belongs to the check value. All slots can still be
    // inflated, yet the file must be refused.
    QByteArray badCheck = sound;
    badCheck[badCheck.size() - 1] = static_cast<char>(badCheck.back() ^ 0x40);
    const QString error = QStringLiteral("Error");
    const QString readError = QStringLiteral("Stream read error");

    QTest::newRow("empty file") << numbers({1, 2}) << QByteArray() << readError;
    // The slots need 3 + 4 = 7 units and the content has 6, with no trailer behind them that could
    // fill the gap.
    QTest::newRow("content ends inside the last slot")
        << numbers({3, 4}) << zlibCompress(languageHeader() + le16(QStringLiteral("abcdef"))) << readError;
    QTest::newRow("compressed data cut before the slots")
        << numbers({3, 3}) << zlibCompress(languagePlain(le16(QStringLiteral("abcdef"))), 0).left(30) << readError;
    // A gzip stream starts with other magic bytes than a zlib stream, so it counts as damaged
    // despite the .gz names used for these files.
    QTest::newRow("gzip file") << numbers({1}) << QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03xyz", 13)
                               << error;
    QTest::newRow("uncompressed language file") << numbers({1}) << languagePlain(le16({u'a'})) << error;
    QTest::newRow("bad check value") << numbers({3, 3}) << badCheck << error;
    // The second byte has the zlib flag for a preset dictionary set. The header is otherwise
    // valid, so inflating stops with a request for the dictionary, which must end as an error too.
    QTest::newRow("stream that needs a preset dictionary")
        << numbers({1}) << QByteArray("\x78\xbb\x00\x00\x00\x01\x03\x00", 8) << error;
    // Both the data and the length are bad here, and the data is reported. This fixes that
    // inflating starts before the first length is converted.
    QTest::newRow("damage beats a bad slot length")
        << QStringList{QStringLiteral("x")} << languagePlain(le16({u'a'})) << error;
    QTest::newRow("empty slot length") << QStringList{QStringLiteral("3"), QString()} << sound
                                       << QStringLiteral("'' is not a valid integer value");
    // This row and the next hold the same two faults in opposite order. The slot that comes first
    // decides the message, so lengths must not all be converted ahead of the data check.
    QTest::newRow("short data before a bad slot length")
        << QStringList{QStringLiteral("20"), QStringLiteral("x")} << sound << readError;
    QTest::newRow("bad slot length before short data") << QStringList{QStringLiteral("x"), QStringLiteral("20")}
                                                       << sound << QStringLiteral("'x' is not a valid integer value");
}

void TestLanguageFile::decodeFailsAndChangesNoRow()
{
    QFETCH(QStringList, lengths);
    QFETCH(QByteArray, fileBytes);
    QFETCH(QString, message);
    // In the row with lengths "3" and "", the first slot decodes well before the second fails. Row
    // 1 must still read "before 1", so no text may be stored until all slots have passed.
    const QStringList before = sentinelTexts(int(lengths.size()));
    MemoryStringTable table = tableOf(lengths, before);
    try {
        DecodeLanguageFile(table, qint32(lengths.size()), fileBytes);
        QFAIL("no error raised");
    } catch (const RuntimeError &error) {
        QCOMPARE(error.message(), message);
    }
    QCOMPARE(texts(table), before);
}

// A language read to be looked at, such as a reference, gives the texts and the
// errors that opening it into the table gives.
void TestLanguageFile::readTextsAsOpeningReadsThem()
{
    QFETCH(QStringList, lengths);
    QFETCH(QByteArray, fileBytes);
    QFETCH(QStringList, texts);
    QTemporaryDir directory;
    const QString path = directory.filePath(u"en.gz"_s);
    writeFile(path, fileBytes);
    // The table is const and only supplies the slot lengths. Its sentinels are compared at the end
    // to show that the texts went into the result alone.
    const MemoryStringTable table = tableOf(lengths, sentinelTexts(int(lengths.size())));
    const LanguageTexts read = ReadLanguageTexts(table, qint32(lengths.size()), path);
    QCOMPARE(read.itemCount(), lengths.size());
    QStringList got;
    for (int row = 1; row <= read.itemCount(); ++row)
        got << read.text(row).toString();
    QCOMPARE(got, texts);
    // Rows outside 1 to itemCount() give an empty text instead of failing.
    QVERIFY(read.text(0).isEmpty());
    QVERIFY(read.text(read.itemCount() + 1).isEmpty());
    QCOMPARE(::texts(table), sentinelTexts(int(lengths.size())));
}

void TestLanguageFile::readTextsFailsAsOpeningFails()
{
    QFETCH(QStringList, lengths);
    QFETCH(QByteArray, fileBytes);
    QFETCH(QString, message);
    QTemporaryDir directory;
    const QString path = directory.filePath(u"en.gz"_s);
    writeFile(path, fileBytes);
    const MemoryStringTable table = tableOf(lengths);
    try {
        ReadLanguageTexts(table, qint32(lengths.size()), path);
        QFAIL("no error raised");
    } catch (const RuntimeError &error) {
        QCOMPARE(error.message(), message);
    }
}

// A null byte array means that the file is not created at all, which is how the rows for a missing
// file are made.
void TestLanguageFile::readWithReferenceAsEachAlone_data()
{
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<QByteArray>("reference");
    QTest::addColumn<bool>("languageFails");
    QTest::addColumn<bool>("referenceFails");
    const QByteArray sound = zlibCompress(languagePlain(le16({u'a', u'b', 0, u'c'})));
    const QByteArray other = zlibCompress(languagePlain(le16({u'x', 0, u'y', u'z'})));
    // Overwrites eight bytes in the middle, leaving the start of the stream intact, so the damage
    // shows up only while inflating.
    const QByteArray damaged = sound.left(sound.size() / 2) + QByteArray(8, 'D') + sound.mid(sound.size() / 2 + 8);
    QTest::newRow("both read") << sound << other << false << false;
    QTest::newRow("a missing reference leaves the language open") << sound << QByteArray() << false << true;
    QTest::newRow("a damaged reference leaves the language open") << sound << damaged << false << true;
    QTest::newRow("a missing language is told though the reference reads") << QByteArray() << other << true << false;
    QTest::newRow("the language's damage is told, not the reference's") << damaged << damaged << true << true;
}

// Read side by side, the language and its reference give what each gives read alone:
// the same texts, or the same error, the language's thrown and the reference's handed back.
void TestLanguageFile::readWithReferenceAsEachAlone()
{
    QFETCH(QByteArray, language);
    QFETCH(QByteArray, reference);
    QFETCH(bool, languageFails);
    QFETCH(bool, referenceFails);
    QTemporaryDir directory;
    const QString languagePath = directory.filePath(u"en.gz"_s);
    const QString referencePath = directory.filePath(u"de.gz"_s);
    if (!language.isNull())
        writeFile(languagePath, language);
    if (!reference.isNull())
        writeFile(referencePath, reference);
    // With slots of 3 and 1, the sound language gives "ab" and "c", and the other file gives "xy"
    // and "z".
    const QStringList lengths = numbers({3, 1});

    // First each file is read on its own, and the outcome becomes the expected value. When the
    // language fails, this table keeps its sentinels, so the comparison of the two tables also
    // covers the failure rows.
    MemoryStringTable alone = tableOf(lengths, sentinelTexts(2));
    const QString languageError = errorOf([&] { ReadLanguageFile(alone, 2, languagePath); });
    LanguageTexts referenceAlone;
    const QString referenceError = errorOf([&] { referenceAlone = ReadLanguageTexts(alone, 2, referencePath); });
    QCOMPARE(!languageError.isEmpty(), languageFails);
    QCOMPARE(!referenceError.isEmpty(), referenceFails);

    MemoryStringTable table = tableOf(lengths, sentinelTexts(2));
    ReferenceRead read;
    QCOMPARE(errorOf([&] { read = ReadLanguageFileWithReference(table, 2, languagePath, referencePath); }),
             languageError);
    QCOMPARE(texts(table), texts(alone));
    // When the language's error was thrown, nothing was assigned to read, so there is no reference
    // to check.
    if (!languageError.isEmpty())
        return;
    // The reference's error comes back as a stored exception. Throwing it again inside errorOf
    // gives its message, and an empty one when nothing was stored.
    QCOMPARE(errorOf([&] {
                 if (read.failure)
                     std::rethrow_exception(read.failure);
             }),
             referenceError);
    // If the reference failed, referenceAlone is still as constructed, so the texts handed back
    // must match an empty reading.
    QCOMPARE(textsOf(read.texts), textsOf(referenceAlone));
}

void TestLanguageFile::decodeLeavesOtherCellsAlone()
{
    // Rows beyond the item count, and columns 0 and 1, keep what they hold.
    MemoryStringTable table =
        tableOf(numbers({1, 1, 1}), QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("beyond")});
    // The file has slots for two rows only. Taking the row count of 3 instead of the item count of
    // 2 would read past them into the trailer.
    DecodeLanguageFile(table, 2, zlibCompress(languagePlain(le16({u'x', u'y'}))));
    QCOMPARE(texts(table), (QStringList{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("beyond")}));
    QCOMPARE(table.cell(0, 2), QStringLiteral("2"));
    QCOMPARE(table.cell(1, 2), QStringLiteral("1"));
}

void TestLanguageFile::decodeStopsInflatingAtTheSlots()
{
    // 512 MiB of zeros after a short slot, compressed a piece at a time so that the
    // test itself never holds them: the reader must not inflate them all. Under the
    // sanitizers such an allocation would also fail the test outright.
    z_stream stream{};
    QVERIFY(deflateInit(&stream, 9) == Z_OK);
    // The output buffer has a fixed size of 1 MiB. Deflate shrinks zeros by roughly a thousand to
    // one, so 512 MiB come to about half a MiB and fit.
    QByteArray bomb(1 << 20, Qt::Uninitialized);
    qsizetype used = 0;
    // Appends the compressed form of the input at used. It repeats until the input is taken, and
    // when finishing also while the output was filled to its end, since more may be waiting. The
    // cast is there because zlib's input pointer is not const, though deflate does not write
    // through it.
    const auto feed = [&](const QByteArray &input, int flush) {
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.constData()));
        stream.avail_in = static_cast<uInt>(input.size());
        do {
            stream.next_out = reinterpret_cast<Bytef *>(bomb.data() + used);
            stream.avail_out = static_cast<uInt>(bomb.size() - used);
            deflate(&stream, flush);
            used = bomb.size() - stream.avail_out;
        } while (stream.avail_in > 0 || (flush == Z_FINISH && stream.avail_out == 0));
    };
    feed(languageHeader() + le16({u'h', u'i'}), Z_NO_FLUSH);
    const QByteArray zeros(1 << 20, '\0');
    for (int mebibyte = 0; mebibyte < 512; ++mebibyte)
        feed(zeros, Z_NO_FLUSH);
    // Finishing writes out what deflate still holds back along with the check value, so the stream
    // is complete and its only oddity is its length.
    feed({}, Z_FINISH);
    deflateEnd(&stream);
    bomb.truncate(used);
    QVERIFY(bomb.size() < 1'000'000);

    MemoryStringTable table = tableOf(numbers({2}));
    DecodeLanguageFile(table, 1, bomb);
    QCOMPARE(texts(table), QStringList{QStringLiteral("hi")});
}

void TestLanguageFile::encodeRefusesNonIntegerLength()
{
    try {
        EncodeLanguageFile(tableOf(QStringList{QStringLiteral("2"), QStringLiteral("two")}), 2);
        QFAIL("no error raised");
    } catch (const ConvertError &error) {
        QCOMPARE(error.message(), QStringLiteral("'two' is not a valid integer value"));
    }
    // An item count of 1 or 2 over an empty table reads empty lengths.
    QVERIFY_THROWS_EXCEPTION(ConvertError, EncodeLanguageFile(MemoryStringTable(2), 2));

    // Nothing is written, and an existing file stays as it was.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("de.gz"));
    // The old content shows whether the lengths are converted before the target is touched.
    // Listing hidden files as well would reveal a temporary file left behind.
    writeFile(path, "old");
    QVERIFY_THROWS_EXCEPTION(ConvertError, WriteLanguageFile(tableOf(QStringList{QStringLiteral("?")}), 1, path));
    QCOMPARE(readFile(path), QByteArray("old"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("de.gz")});
}

void TestLanguageFile::roundTripGeneratedTables()
{
    QRandomGenerator random(20261216);
    // Holds LF but no CR, because a CR is saved as LF and would not come back the same.
    const char16_t alphabet[] = u"aZ09 \nЖжΩλ中文한글\u00e9\u200b";
    for (int round = 0; round < 20; ++round) {
        const int count = int(random.bounded(1, 300));
        QStringList lengths;
        QStringList expected;
        for (int k = 0; k < count; ++k) {
            const int length = int(random.bounded(-2, 40));
            lengths << QString::number(length);
            QString text;
            const int used = length > 0 ? int(random.bounded(length + 1)) : 0;
            while (text.size() < used) {
                // A pair is added only when at least two units are free. Otherwise the text could
                // outgrow its slot and be cut on saving, and the round trip would not match.
                if (used - text.size() >= 2 && random.bounded(10) == 0)
                    text += QString::fromUcs4(U"\U0001F600");
                else
                    text += QChar(alphabet[random.bounded(int(std::size(alphabet)) - 1)]);
            }
            expected << text;
        }
        const QByteArray file = EncodeLanguageFile(tableOf(lengths, expected), count);
        MemoryStringTable reopened = tableOf(lengths);
        DecodeLanguageFile(reopened, count, file);
        QCOMPARE(texts(reopened), expected);
    }
}

// A sound file is inflated whole, one with more content than its slots piece by piece:
// over megabytes of slots, both give the same texts, also for empty and negative slots
// and zero units inside a text.
void TestLanguageFile::soundAndOddFilesDecodeAlike()
{
    // Lengths from -2 to 79 average about 38 units, so 80,000 slots come to some 6 MB.
    const RandomSlots generated = randomSlots(15, 80'000, 80);
    // The second content has four more bytes after the trailer. That makes it the odd file, and
    // its texts must not differ.
    for (const QByteArray &content : {languagePlain(generated.bytes), languagePlain(generated.bytes) + "more"}) {
        MemoryStringTable table = tableOf(generated.lengths);
        DecodeLanguageFile(table, qint32(generated.lengths.size()), zlibCompress(content));
        QCOMPARE(texts(table), generated.texts);
    }
}

// The texts share blocks of strings of some megabytes: a text longer than a block gets
// one of its own, and the texts after it the next.
void TestLanguageFile::textsLargerThanABlockOfStrings()
{
    const QString longText(9'000'000, QChar(u'y'));
    // Each slot is filled exactly, so a text placed wrongly around the 18 MB one shows up in its
    // neighbours.
    const QStringList lengths = numbers({5, 9'000'000, 5, 3});
    const QStringList expected{QStringLiteral("first"), longText, QStringLiteral("third"), QStringLiteral("end")};
    QByteArray slotBytes;
    for (const QString &text : expected)
        slotBytes += le16(text);
    MemoryStringTable table = tableOf(lengths);
    DecodeLanguageFile(table, 4, zlibCompress(languagePlain(slotBytes)));
    QCOMPARE(texts(table), expected);
}

// A tool reads a language with its strings made on every core, each core a part of the
// rows: the parts meet where a slot of one ends and the next begins, also across empty and
// negative slots, and give the texts that one core gives.
void TestLanguageFile::stringsMadeOnEveryCoreAsOnOne()
{
    // Many short slots give every part of the rows plenty of work, and lengths from -2 to 29 make
    // empty and negative slots common enough to fall near the borders between parts.
    const RandomSlots generated = randomSlots(18, 240'000, 30);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"ru.gz"_s);
    writeFile(path, zlibCompress(languagePlain(generated.bytes)));
    // Both settings are compared with the generated texts, not with each other, so an error common
    // to both is found as well.
    for (const StringCores cores : {StringCores::One, StringCores::Every}) {
        MemoryStringTable table = tableOf(generated.lengths);
        ReadLanguageFile(table, qint32(generated.lengths.size()), path, cores);
        QCOMPARE(texts(table), generated.texts);
    }
}

void TestLanguageFile::longTextIsCutOnSave()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fr.gz"));
    WriteLanguageFile(tableOf(numbers({5}), QStringList{QStringLiteral("abcdefg")}), 1, path);
    // Opened with the same length of 5 as saved. The lengths are not in the file, so a different
    // one would shift every later slot.
    MemoryStringTable reopened = tableOf(numbers({5}));
    ReadLanguageFile(reopened, 1, path);
    QCOMPARE(texts(reopened), QStringList{QStringLiteral("abcde")});
}

void TestLanguageFile::loneSurrogatesInAFileStayByteExact()
{
    // The first slot ends in a high surrogate and the second starts with a low one. Side by side
    // in the file they look like a pair, but each slot stands alone, so neither unit may be
    // joined, replaced or dropped.
    const QByteArray plain = languagePlain(le16({0xD83D, u'x', 0xDE00, 0xD83D}) + le16({0xDC00, 0}));
    MemoryStringTable table = tableOf(numbers({4, 2}));
    DecodeLanguageFile(table, 2, zlibCompress(plain));
    QCOMPARE(zlibInflate(EncodeLanguageFile(table, 2)), plain);
}

void TestLanguageFile::onlyRegularFilesAreRead()
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(u"fifo.gz"_s);
    // Opening a FIFO for reading normally waits for a writer, and there is none here. A reader
    // that did not check the kind of file could hang the test.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString device = dir.filePath(u"zero.gz"_s);
    // The link leads to a device that never ends, so the check has to look at the link's target
    // and not at the link itself.
    QVERIFY(QFile::link(u"/dev/zero"_s, device));
    for (const QString &path : {fifo, device}) {
        MemoryStringTable table = tableOf(numbers({1}), QStringList{u"kept"_s});
        try {
            ReadLanguageFile(table, 1, path);
            QFAIL("no error raised");
        } catch (const FileOpenError &error) {
            QCOMPARE(error.message(), u"Cannot open file \"%1\". Not a regular file"_s.arg(path));
        }
        QCOMPARE(texts(table), QStringList{u"kept"_s});
    }
}

// A sound file followed by a hole of many gigabytes: only what the layout can need
// is read, so it opens at once and without filling the memory.
void TestLanguageFile::hugeFileIsReadOnlyAsFarAsTheLayoutNeeds()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"sparse.gz"_s);
    writeFile(path, zlibCompress(languagePlain(le16(u"ok"_s))));
    QFile file(path);
    // Growing the file to 64 GiB leaves a hole that takes up no disk space where sparse files are
    // supported. The zeros it reads as count as bytes after the zlib stream, which are ignored.
    if (!file.resize(qint64(64) << 30))
        QSKIP("this file system has no sparse files");
    MemoryStringTable table = tableOf(numbers({2}));
    ReadLanguageFile(table, 1, path);
    QCOMPARE(texts(table), QStringList{u"ok"_s});
}

void TestLanguageFile::readMissingFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing.gz"));
    // The text must survive, which shows that opening fails before any row is cleared.
    MemoryStringTable table = tableOf(numbers({1}), QStringList{QStringLiteral("kept")});
    try {
        ReadLanguageFile(table, 1, path);
        QFAIL("no error raised");
    } catch (const FileOpenError &error) {
        QCOMPARE(
            error.message(),
            QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(QDir::toNativeSeparators(path)));
    }
    QCOMPARE(texts(table), QStringList{QStringLiteral("kept")});
}

void TestLanguageFile::writeReplacesTargetSafely()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("de.gz"));
    writeFile(path, "an older, longer file that is replaced as a whole");
    WriteLanguageFile(tableOf(numbers({2}), QStringList{QStringLiteral("ok")}), 1, path);
    QCOMPARE(zlibInflate(readFile(path)), languagePlain(le16(QStringLiteral("ok"))));
    // Just the target may remain, so whatever the writing used on the way has to be gone.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("de.gz")});
}

void TestLanguageFile::writeFailureKeepsTarget_data()
{
    QTest::addColumn<QString>("target");
    // An empty reason means that only the start of the message is checked.
    QTest::addColumn<QString>("reason");
    QTest::newRow("target is a directory") << QStringLiteral("SAVED_LANGUAGES") << QStringLiteral("Is a directory");
    QTest::newRow("parent directory missing") << QStringLiteral("missing/de.gz") << QString();
}

void TestLanguageFile::writeFailureKeepsTarget()
{
    QFETCH(QString, target);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("SAVED_LANGUAGES"));
    writeFile(dir.filePath(QStringLiteral("de.gz")), "old");
    // Taken after the directory and the old file are made, so any entry that a failed write adds
    // or removes shows up in the comparison below.
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    const QString path = dir.filePath(target);
    try {
        // The table itself is valid, with one slot and an empty text, so the error can only come
        // from the target.
        WriteLanguageFile(tableOf(QStringList{QStringLiteral("1")}), 1, path);
        QFAIL("no error raised");
    } catch (const FileCreateError &error) {
        QVERIFY2(error.message().startsWith(
                     QStringLiteral("Cannot create file \"%1\". ").arg(QDir::toNativeSeparators(path))),
                 qPrintable(error.message()));
        if (!reason.isEmpty())
            QVERIFY(error.message().endsWith(reason));
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    QCOMPARE(readFile(dir.filePath(QStringLiteral("de.gz"))), QByteArray("old"));
    // Nothing may have been written inside the directory that was given as the target. The listing
    // of its parent would not show that.
    QVERIFY(QDir(dir.filePath(QStringLiteral("SAVED_LANGUAGES"))).isEmpty());
}

// Runs the tests with a core application, so no display is needed. The moc file is included after
// it because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestLanguageFile)
#include "tst_languagefile.moc"
