/*
 * Checks ScrambleText, which changes a byte array in place by adding the bytes of a repeating key,
 * or by subtracting them when the last argument is true. The `_data` slots fill the tables, and
 * the test slot of the same name runs once per row. Known results pin the byte arithmetic, a round
 * trip checks the two directions against each other, and empty input must come back unchanged. Row
 * names state the failure, so a failing row explains itself.
 */
#include "ScrambleText.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestScrambleText : public QObject
{
    Q_OBJECT

private slots:
    void addingGivesKnownBytes_data();
    void addingGivesKnownBytes();
    void subtractingUndoesAdding_data();
    void subtractingUndoesAdding();
    void emptyKeyOrTextChangesNothing_data();
    void emptyKeyOrTextChangesNothing();
};

void TestScrambleText::addingGivesKnownBytes_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("scrambled");

    // The key is entered at its second byte and wraps to its first: 0x41 + 0x33 gives 0x74, then
    // 0x42 + 0x31 gives 0x73. Starting at the first byte would give 0x72 0x75.
    QTest::newRow("first character combined with the key's first") << "AB"_ba
                                                                   << "13"_ba << QByteArray("\x74\x73");
    // The key offsets run 1, 2, 0, 1 here, which turns the four 'A' into 0x43, 0x44, 0x42, 0x43.
    QTest::newRow("key not restarted after its last character") << "AAAA"_ba
                                                                << "\x01\x02\x03"_ba << QByteArray("\x43\x44\x42\x43");
    QTest::newRow("one-character key not used everywhere") << "abc"_ba
                                                           << "\x01"_ba
                                                           << "bcd"_ba;
    // Sums are kept modulo 256: 0xF0 + 0x20 is 0x110 and leaves 0x10.
    QTest::newRow("sum past 255 not wrapped") << QByteArray("\xf0\xff") << "\x20\x20"_ba << QByteArray("\x10\x1f");
}

void TestScrambleText::addingGivesKnownBytes()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, scrambled);

    ScrambleText(text, key, false);
    QCOMPARE(text, scrambled);
}

void TestScrambleText::subtractingUndoesAdding_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("key");

    QByteArray everyByte;
    for (int value = 0; value < 256; ++value)
        everyByte.append(char(value));
    QTest::newRow("text longer than the key not restored") << "KORVEX v1.0 - mobile language pack editor"_ba
                                                           << "473912"_ba;
    QTest::newRow("high bytes not restored") << everyByte << QByteArray("\xff\x80\x7f\x01");
    QTest::newRow("text shorter than the key not restored") << "ab"_ba
                                                            << "473912"_ba;
    QTest::newRow("one-character key not restored") << everyByte << "\xc8"_ba;
}

void TestScrambleText::subtractingUndoesAdding()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, key);

    QByteArray scrambled = text;
    ScrambleText(scrambled, key, false);
    // The keys hold no zero byte, so the text has to differ here. Without this check a function
    // that does nothing would pass the round trip.
    QVERIFY(scrambled != text);
    ScrambleText(scrambled, key, true);
    QCOMPARE(scrambled, text);
}

void TestScrambleText::emptyKeyOrTextChangesNothing_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<bool>("subtract");

    QTest::newRow("empty key changed the text when adding") << "KORVEX"_ba << QByteArray() << false;
    QTest::newRow("empty key changed the text when subtracting") << "KORVEX"_ba << QByteArray() << true;
    QTest::newRow("empty text grew") << QByteArray() << "473912"_ba << true;
}

void TestScrambleText::emptyKeyOrTextChangesNothing()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, key);
    QFETCH(bool, subtract);

    QByteArray scrambled = text;
    ScrambleText(scrambled, key, subtract);
    QCOMPARE(scrambled, text);
}

QTEST_APPLESS_MAIN(TestScrambleText)
#include "tst_scrambletext.moc"
