#include "StringBlock.h"

#include <QTest>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

// Takes `text` from `block` as the decoder does: the units written at the front of the room.
QString takeCopy(StringBlock &block, QStringView text)
{
    return block.take(text.size(), [text](char16_t *out) {
        std::copy_n(text.utf16(), text.size(), out);
        return text.size();
    });
}

} // namespace

class TestStringBlock : public QObject
{
    Q_OBJECT

private slots:
    void stringsHoldWhatWasWritten_data();
    void stringsHoldWhatWasWritten();
    void stringsOutliveTheBlock();
    void changingOneLeavesTheOthers_data();
    void changingOneLeavesTheOthers();
    void lastStringLeftGrowsInPlace();
    void fullBlockRefuses_data();
    void fullBlockRefuses();
    void fillerMayWriteFewerUnits();
    void blockOfMegabytesKeepsAllItsRoom();
};

void TestStringBlock::stringsHoldWhatWasWritten_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<qsizetype>("room");
    QTest::newRow("empty text is empty, not null") << QStringList{QString()} << qsizetype(1);
    QTest::newRow("texts fill the room exactly")
        << QStringList{QStringLiteral("ab"), QStringLiteral("c"), QStringLiteral("def")} << qsizetype(9);
    QTest::newRow("surrogate pairs and line breaks")
        << QStringList{QString::fromUcs4(U"\U0001F600x"), QStringLiteral("a\nb")} << qsizetype(20);
}

// Every string ends in a zero unit of its own, which utf16() promises, even where the
// next string follows at once.
void TestStringBlock::stringsHoldWhatWasWritten()
{
    QFETCH(QStringList, texts);
    QFETCH(qsizetype, room);
    StringBlock block(room);
    std::vector<QString> made;
    for (const QString &text : texts)
        made.push_back(takeCopy(block, text));
    for (size_t k = 0; k < made.size(); ++k) {
        QCOMPARE(made[k], texts[qsizetype(k)]);
        QVERIFY(!made[k].isNull());
        QCOMPARE(made[k].utf16()[made[k].size()], char16_t(0));
    }
}

void TestStringBlock::stringsOutliveTheBlock()
{
    std::optional<QString> kept;
    QString copy;
    {
        StringBlock block(64);
        const QString first = takeCopy(block, u"first");
        kept = takeCopy(block, u"second");
        copy = first;
    }
    QCOMPARE(*kept, QStringLiteral("second"));
    kept.reset();
    QCOMPARE(copy, QStringLiteral("first"));
}

void TestStringBlock::changingOneLeavesTheOthers_data()
{
    QTest::addColumn<int>("change");
    QTest::newRow("appending does not run into the next string") << 0;
    QTest::newRow("writing a unit does not reach the block") << 1;
    QTest::newRow("inserting at the front does not reach the string before") << 2;
    QTest::newRow("a shrunk string leaves the block as it is") << 3;
}

void TestStringBlock::changingOneLeavesTheOthers()
{
    QFETCH(int, change);
    StringBlock block(64);
    const QString before = takeCopy(block, u"before");
    QString changed = takeCopy(block, u"middle");
    const QString after = takeCopy(block, u"after");
    QString expected;
    switch (change) {
    case 0:
        changed.append(u"+more");
        expected = QStringLiteral("middle+more");
        break;
    case 1:
        changed[0] = u'M';
        expected = QStringLiteral("Middle");
        break;
    case 2:
        changed.prepend(u"<<");
        expected = QStringLiteral("<<middle");
        break;
    default:
        changed.chop(3);
        changed.squeeze();
        expected = QStringLiteral("mid");
        break;
    }
    QCOMPARE(changed, expected);
    QCOMPARE(before, QStringLiteral("before"));
    QCOMPARE(after, QStringLiteral("after"));
}

// Once the others are gone, the one left owns the block and may grow past its end.
void TestStringBlock::lastStringLeftGrowsInPlace()
{
    QString survivor;
    {
        StringBlock block(32);
        const QString first = takeCopy(block, u"one");
        survivor = takeCopy(block, u"two");
        const QString third = takeCopy(block, u"three");
    }
    for (int k = 0; k < 100; ++k)
        survivor.append(u'!');
    QCOMPARE(survivor, QStringLiteral("two") + QString(100, u'!'));
    survivor.prepend(u"zero ");
    QVERIFY(survivor.startsWith(u"zero two!!"));
}

void TestStringBlock::fullBlockRefuses_data()
{
    QTest::addColumn<qsizetype>("room");
    QTest::addColumn<qsizetype>("most");
    QTest::newRow("no room for the terminating zero") << qsizetype(3) << qsizetype(3);
    QTest::newRow("a block of no room") << qsizetype(0) << qsizetype(0);
    QTest::newRow("a negative length") << qsizetype(8) << qsizetype(-1);
}

void TestStringBlock::fullBlockRefuses()
{
    QFETCH(qsizetype, room);
    QFETCH(qsizetype, most);
    StringBlock block(room);
    bool filled = false;
    QVERIFY_THROWS_EXCEPTION(std::length_error, block.take(most, [&filled](char16_t *) {
        filled = true;
        return qsizetype(0);
    }));
    QVERIFY(!filled);
    if (room > 0)
        QCOMPARE(takeCopy(block, QString(room - 1, u'z')), QString(room - 1, u'z'));
}

// The decoder reserves a whole slot and writes only the text in front of its zeros;
// the room it left goes to the next string.
void TestStringBlock::fillerMayWriteFewerUnits()
{
    StringBlock block(9);
    const QString shorter = block.take(6, [](char16_t *out) {
        out[0] = u'h';
        out[1] = u'i';
        return qsizetype(2);
    });
    const QString next = takeCopy(block, u"there");
    QCOMPARE(shorter, QStringLiteral("hi"));
    QCOMPARE(next, QStringLiteral("there"));
}

// A block of megabytes starts its strings at a huge page's boundary, past the start of
// its allocation: the room asked for is there all the same.
void TestStringBlock::blockOfMegabytesKeepsAllItsRoom()
{
    const qsizetype room = 8 * 1024 * 1024;
    StringBlock block(room);
    QVERIFY(block.roomLeft() >= room);
    const QString whole(room - 1, u'm');
    QCOMPARE(takeCopy(block, whole), whole);
}

QTEST_APPLESS_MAIN(TestStringBlock)
#include "tst_stringblock.moc"
