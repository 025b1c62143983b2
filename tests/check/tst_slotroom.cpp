/*
 * Pins down how a row's text is measured against its slot, in UTF-16 code units, and where a text
 * is cut to a number of units without splitting a surrogate pair. The _data functions fill tables;
 * Qt runs the test of the same name once for each table row, and that test fetches the columns by
 * name and type. A slot that is no integer has a test of its own, because it ends in an exception.
 */
#include "CheckFixtures.h"
#include "RuntimeErrors.h"
#include "SlotRoom.h"

#include <QTest>

using checkfixtures::nonBmp;

class TestSlotRoom : public QObject
{
    Q_OBJECT

private slots:
    void room_data();
    void room();
    void rowWithoutAnIntegerSlotRaisesTheConversionError();
    void cut_data();
    void cut();
};

void TestSlotRoom::room_data()
{
    QTest::addColumn<qint32>("slot");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("used");
    QTest::addColumn<qsizetype>("left");
    QTest::addColumn<bool>("over");
    QTest::addColumn<bool>("full");
    QTest::newRow("room left") << 10 << QStringLiteral("abc") << qsizetype(3) << qsizetype(7) << false << false;
    QTest::newRow("filled to the last unit")
        << 3 << QStringLiteral("abc") << qsizetype(3) << qsizetype(0) << false << true;
    // What is left stops at 0 instead of going to -1: the 3 units in a slot of 2 show in isOver(),
    // while isFull() stays false.
    QTest::newRow("longer than its slot has 0 left")
        << 2 << QStringLiteral("abc") << qsizetype(3) << qsizetype(0) << true << false;
    QTest::newRow("character outside the BMP takes two units")
        << 2 << nonBmp(U'\U0001F600') << qsizetype(2) << qsizetype(0) << false << true;
    QTest::newRow("negative slot is no room") << -4 << QString() << qsizetype(0) << qsizetype(0) << false << false;
    QTest::newRow("any text is over a negative slot")
        << -4 << QStringLiteral("a") << qsizetype(1) << qsizetype(0) << true << false;
    // The units used equal the slot length here, 0 and 0, yet a slot without room does not count
    // as full.
    QTest::newRow("empty slot of 0 is not full") << 0 << QString() << qsizetype(0) << qsizetype(0) << false << false;
}

void TestSlotRoom::room()
{
    QFETCH(qint32, slot);
    QFETCH(QString, text);
    const MemoryStringTable table = checkfixtures::tableOf({{QString::number(slot), text}});
    const SlotRoom room = SlotRoomOfRow(table, 1);
    QCOMPARE(room.slotLength, slot);
    QTEST(room.used, "used");
    QTEST(room.left, "left");
    QTEST(room.isOver(), "over");
    QTEST(room.isFull(), "full");
}

void TestSlotRoom::rowWithoutAnIntegerSlotRaisesTheConversionError()
{
    const MemoryStringTable table = checkfixtures::tableOf({{QStringLiteral("12a"), QStringLiteral("x")}});
    try {
        SlotRoomOfRow(table, 1);
        // QFAIL returns from the test, so this is reached when the call above did not throw.
        QFAIL("no error");
    } catch (const ConvertError &error) {
        QCOMPARE(error.message(), QStringLiteral("'12a' is not a valid integer value"));
    }
}

void TestSlotRoom::cut_data()
{
    const QString smile = nonBmp(U'\U0001F600');
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("units");
    QTest::addColumn<QString>("cut");
    QTest::newRow("shorter text stays whole") << QStringLiteral("abc") << qsizetype(5) << QStringLiteral("abc");
    QTest::newRow("cut at a plain character") << QStringLiteral("abcdef") << qsizetype(4) << QStringLiteral("abcd");
    // The text has 4 units and a cut after 3 would fall between the halves of the pair, so 2 units
    // remain.
    QTest::newRow("pair that would be split is left out")
        << (QStringLiteral("ab") + smile) << qsizetype(3) << QStringLiteral("ab");
    QTest::newRow("pair that fits is kept")
        << (QStringLiteral("ab") + smile + u'c') << qsizetype(4) << (QStringLiteral("ab") + smile);
    // Followed by a plain 'c' the surrogate has no other half, so a cut after 3 units splits
    // nothing and keeps it.
    QTest::newRow("a lone high surrogate at the end stays")
        << (QStringLiteral("ab") + QChar(0xD83D) + u'c') << qsizetype(3) << (QStringLiteral("ab") + QChar(0xD83D));
    QTest::newRow("nothing fits") << QStringLiteral("abc") << qsizetype(0) << QString();
}

void TestSlotRoom::cut()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, units);
    QTEST(CutToUnits(text, units).toString(), "cut");
}

QTEST_APPLESS_MAIN(TestSlotRoom)
#include "tst_slotroom.moc"
