/*
 * Feeds texts to StrToInt and tryStrToInt, which turn a whole text into a signed 32-bit number or
 * refuse it. One table pairs texts with the value StrToInt must give; the other lists texts for
 * which tryStrToInt must return nothing and StrToInt must throw a ConvertError that quotes the
 * text.
 */
#include "RuntimeErrors.h"
#include "StrictInt.h"

#include <QTest>

class TestStrictInt : public QObject
{
    Q_OBJECT

private slots:
    void accepted_data();
    void accepted();
    void refused_data();
    void refused();
};

void TestStrictInt::accepted_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint32>("value");
    QTest::newRow("plain decimal") << QStringLiteral("120") << 120;
    QTest::newRow("negative slot length") << QStringLiteral("-3") << -3;
    QTest::newRow("explicit plus") << QStringLiteral("+4") << 4;
    QTest::newRow("leading blanks skipped") << QStringLiteral("  7") << 7;
    QTest::newRow("largest value") << QStringLiteral("2147483647") << 2147483647;
    // 2147483648 does not fit an int, so the lowest value is written as a difference.
    QTest::newRow("smallest value") << QStringLiteral("-2147483648") << qint32(-2147483647 - 1);
    QTest::newRow("dollar hexadecimal") << QStringLiteral("$FF") << 255;
    QTest::newRow("0x hexadecimal") << QStringLiteral("0x1f") << 31;
    // Hexadecimal digits give the bit pattern: eight F set all 32 bits, which is -1 as a signed
    // number.
    QTest::newRow("hexadecimal uses all 32 bits") << QStringLiteral("$FFFFFFFF") << -1;
    QTest::newRow("system colour value") << QStringLiteral("-16777208") << -16777208;
}

void TestStrictInt::accepted()
{
    QFETCH(QString, text);
    QFETCH(qint32, value);
    QCOMPARE(StrToInt(text), value);
}

void TestStrictInt::refused_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty cell") << QString();
    QTest::newRow("only blanks") << QStringLiteral("  ");
    // Blanks are skipped in front only; behind the digits they count as foreign characters.
    QTest::newRow("trailing blank") << QStringLiteral("7 ");
    QTest::newRow("letters") << QStringLiteral("abc");
    QTest::newRow("digits then letters") << QStringLiteral("12ab");
    QTest::newRow("sign alone") << QStringLiteral("-");
    QTest::newRow("decimal overflow") << QStringLiteral("2147483648");
    QTest::newRow("negative overflow") << QStringLiteral("-2147483649");
    // Nine hexadecimal digits need 33 bits here, one more than fit.
    QTest::newRow("hexadecimal overflow") << QStringLiteral("$100000000");
    QTest::newRow("prefix without digits") << QStringLiteral("0x");
    QTest::newRow("decimal point") << QStringLiteral("1.5");
    // QChar::isDigit() is true for this Arabic-Indic one, so a check by that alone would let it
    // through.
    QTest::newRow("non-ASCII digit") << QStringLiteral("\u0661");
}

void TestStrictInt::refused()
{
    QFETCH(QString, text);
    QVERIFY(!tryStrToInt(text));
    try {
        StrToInt(text);
        QFAIL("no error raised");
    } catch (const ConvertError &error) {
        QCOMPARE(error.message(), QStringLiteral("'%1' is not a valid integer value").arg(text));
    }
}

QTEST_GUILESS_MAIN(TestStrictInt)
#include "tst_strictint.moc"
