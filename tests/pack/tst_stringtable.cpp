// The table keeps item numbers and slot lengths as numbers; whoever reads a cell
// must still see exactly the text that was put in it.

#include "RuntimeErrors.h"
#include "StrictInt.h"
#include "StringBlock.h"
#include "StringTable.h"

#include <QTest>

#include <algorithm>
#include <limits>

using namespace Qt::Literals::StringLiterals;

// Each test builds its own MemoryStringTable, mostly with a header in row 0 and the items from row
// 1 on. The two number columns get the most attention, since a text there must come back unchanged
// whether or not it can be kept as a number.
class TestStringTable : public QObject
{
    Q_OBJECT

private slots:
    void numberColumnsGiveBackEveryText_data();
    void numberColumnsGiveBackEveryText();
    void layOutGivesNumbersLengthsAndEmptyTexts();
    void layOutKeepsLengthsThatLookLikeNoNumber();
    void referencesStayValidTogether();
    void replaceAllPadsAndCuts();
    void replaceCellsOfANumberColumn();
    void cellsOutsideTheTable();
    void keptTextTakesTheRoomItNeeds_data();
    void keptTextTakesTheRoomItNeeds();
};

// Only some of these texts equal the decimal form of their number. Others convert but would come
// back changed if just the number were kept: 007 as 7, +5 as 5, $FF as 255. The rest do not
// convert at all, or lie beyond 32 bits.
void TestStringTable::numberColumnsGiveBackEveryText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("number") << u"64"_s;
    QTest::newRow("negative number") << u"-17"_s;
    QTest::newRow("zero") << u"0"_s;
    QTest::newRow("largest 32-bit value") << u"2147483647"_s;
    QTest::newRow("lowest 32-bit value") << u"-2147483648"_s;
    QTest::newRow("one above the lowest") << u"-2147483647"_s;
    QTest::newRow("beyond 32 bits") << u"2147483648"_s;
    QTest::newRow("eleven digits") << u"12345678901"_s;
    QTest::newRow("leading zero") << u"007"_s;
    QTest::newRow("minus zero") << u"-0"_s;
    QTest::newRow("plus sign") << u"+5"_s;
    QTest::newRow("leading blank") << u" 5"_s;
    QTest::newRow("trailing blank") << u"5 "_s;
    QTest::newRow("lone minus") << u"-"_s;
    QTest::newRow("hexadecimal") << u"$FF"_s;
    QTest::newRow("hexadecimal with 0x") << u"0x1F"_s;
    QTest::newRow("Arabic-Indic digits") << u"\u0661\u0662"_s;
    QTest::newRow("header text") << u" ITEM #"_s;
    QTest::newRow("empty") << QString();
}

void TestStringTable::numberColumnsGiveBackEveryText()
{
    QFETCH(QString, text);
    for (const int column : {StringTable::ItemNumberColumn, StringTable::SlotLengthColumn}) {
        MemoryStringTable table(3);
        // The cell holds a number first, so the text has to replace it fully, also where the text
        // is empty. Row 2 is never set and must stay empty.
        table.setCell(column, 1, u"12"_s);
        table.setCell(column, 1, text);
        QCOMPARE(table.cell(column, 1), text);
        QCOMPARE(table.cellText(column, 1), text);
        QCOMPARE(table.cell(column, 2), QString());
        // A number kept as a number reads as its text would by the strict conversion.
        QCOMPARE(table.cellNumber(column, 1), tryStrToInt(text));
        QCOMPARE(table.cellNumber(column, 2), std::optional<qint32>());
    }
    // The text column answers cellNumber() by the same strict conversion.
    MemoryStringTable texts(2);
    texts.setCell(StringTable::TextColumn, 1, text);
    QCOMPARE(texts.cellNumber(StringTable::TextColumn, 1), tryStrToInt(text));
}

void TestStringTable::layOutGivesNumbersLengthsAndEmptyTexts()
{
    // Larger than the new layout and not empty, to show that layOut() drops old rows and texts:
    // four lengths and the header leave 5 of the 7 rows.
    MemoryStringTable table(7);
    table.setCell(StringTable::TextColumn, 2, u"old"_s);
    table.layOut({u" ITEM #"_s, u"max len"_s, u" STRING"_s}, {5, -3, 0, 1'000'000});
    QCOMPARE(table.rowCount(), 5);
    const QStringList expected[StringTable::ColumnCount] = {
        {u" ITEM #"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s},
        {u"max len"_s, u"5"_s, u"-3"_s, u"0"_s, u"1000000"_s},
        {u" STRING"_s, {}, {}, {}, {}},
    };
    for (int column = 0; column < StringTable::ColumnCount; ++column) {
        for (int row = 0; row < table.rowCount(); ++row) {
            QCOMPARE(table.cell(column, row), expected[column][row]);
            QCOMPARE(table.cellText(column, row), expected[column][row]);
        }
    }
}

// The values that the storage could take for marks of its own are slot lengths too.
void TestStringTable::layOutKeepsLengthsThatLookLikeNoNumber()
{
    MemoryStringTable table;
    const qint32 lowest = std::numeric_limits<qint32>::min();
    // The empty header in row 0 stands right above the lowest value in row 1, so the two must not
    // be stored alike.
    table.layOut({}, {lowest, lowest + 1, lowest + 2});
    QCOMPARE(table.cell(StringTable::SlotLengthColumn, 0), QString());
    QCOMPARE(table.cell(StringTable::SlotLengthColumn, 1), u"-2147483648"_s);
    QCOMPARE(table.cell(StringTable::SlotLengthColumn, 2), u"-2147483647"_s);
    QCOMPARE(table.cell(StringTable::SlotLengthColumn, 3), u"-2147483646"_s);
}

// Until the table changes, a reader may hold the cells it has read, as many as it likes.
void TestStringTable::referencesStayValidTogether()
{
    MemoryStringTable table;
    std::vector<qint32> lengths(1000);
    for (size_t k = 0; k < lengths.size(); ++k)
        lengths[k] = qint32(k % 7);
    table.layOut({u"#"_s, u"len"_s, {}}, lengths);
    // One text among a thousand numbers, so that references to both kinds of cell are held
    // together.
    table.setCell(StringTable::SlotLengthColumn, 500, u"x"_s);
    std::vector<const QString *> held;
    for (int row = 0; row < table.rowCount(); ++row) {
        held.push_back(&table.cell(StringTable::ItemNumberColumn, row));
        held.push_back(&table.cell(StringTable::SlotLengthColumn, row));
    }
    // Compared only after every cell has been read: if cell() reused one buffer for its results,
    // the earlier pointers would now show a later cell.
    for (int row = 0; row < table.rowCount(); ++row) {
        QCOMPARE(*held[2 * size_t(row)], table.cellText(StringTable::ItemNumberColumn, row));
        QCOMPARE(*held[2 * size_t(row) + 1], table.cellText(StringTable::SlotLengthColumn, row));
    }
    // Two pointers were added per row, so row 500 has its item number at 1000 and its slot length
    // at 1001.
    QCOMPARE(*held[1001], u"x"_s);
    QCOMPARE(*held[1000], u"500"_s);
}

void TestStringTable::replaceAllPadsAndCuts()
{
    MemoryStringTable table;
    // Three rows are asked for: the first column brings four texts and loses "3", the other two
    // are too short and are filled up with empty cells. "04" must keep its zero.
    table.replaceAll(3, {StringTable::Column{u"h"_s, u"1"_s, u"2"_s, u"3"_s}, StringTable::Column{u"len"_s, u"04"_s},
                         StringTable::Column{u"t"_s}});
    QCOMPARE(table.rowCount(), 3);
    QCOMPARE(table.cell(StringTable::ItemNumberColumn, 2), u"2"_s);
    QCOMPARE(table.cell(StringTable::ItemNumberColumn, 3), QString());
    QCOMPARE(table.cell(StringTable::SlotLengthColumn, 1), u"04"_s);
    QCOMPARE(table.cell(StringTable::SlotLengthColumn, 2), QString());
    QCOMPARE(table.cell(StringTable::TextColumn, 0), u"t"_s);
    QCOMPARE(table.cell(StringTable::TextColumn, 2), QString());
}

void TestStringTable::replaceCellsOfANumberColumn()
{
    MemoryStringTable table(4);
    // Three texts from row 1 on reach row 3, the last of the four.
    table.replaceCells(StringTable::SlotLengthColumn, 1, {u"8"_s, u"x"_s, u"-1"_s});
    QCOMPARE(table.cell(StringTable::SlotLengthColumn, 1), u"8"_s);
    QCOMPARE(table.cell(StringTable::SlotLengthColumn, 2), u"x"_s);
    QCOMPARE(table.cell(StringTable::SlotLengthColumn, 3), u"-1"_s);
    // From row 2 on, three texts would need a row 4. The call must throw before it writes
    // anything, which the empty cell in row 2 shows.
    QVERIFY_THROWS_EXCEPTION(GridError, table.replaceCells(StringTable::ItemNumberColumn, 2, {u"1"_s, u"2"_s, u"3"_s}));
    QCOMPARE(table.cell(StringTable::ItemNumberColumn, 2), QString());
}

void TestStringTable::cellsOutsideTheTable()
{
    MemoryStringTable table(2);
    // One step past the last row, a negative row, one column too many and a negative column.
    // Reading such a cell gives an empty text, while writing to it throws.
    for (const auto &[column, row] : {std::pair{0, 2}, {1, -1}, {3, 0}, {-1, 0}}) {
        QCOMPARE(table.cell(column, row), QString());
        QCOMPARE(table.cellText(column, row), QString());
        QVERIFY_THROWS_EXCEPTION(GridError, table.setCell(column, row, u"1"_s));
    }
}

void TestStringTable::keptTextTakesTheRoomItNeeds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("sharesData");
    QTest::newRow("a text lengthened from deep in a block of strings") << 0 << false;
    QTest::newRow("a text the block itself holds") << 1 << false;
    QTest::newRow("an ordinary text keeps its data") << 2 << true;
}

// Qt lengthens a text at the offset its data has, so a text of a block of strings
// that is lengthened has room for all of the block before it; the table must not keep
// that room for every text the user edits.
void TestStringTable::keptTextTakesTheRoomItNeeds()
{
    QFETCH(int, kind);
    QFETCH(bool, sharesData);
    // The 1000 texts take 501 units each with their terminating zero, 501,000 in all, so they fit.
    // The last one, left in deep, has 999 × 501 = 500,499 units of the block before it.
    StringBlock block(1'000'000);
    QString deep;
    for (int k = 0; k < 1000; ++k) {
        deep = block.take(500, [](char16_t *out) {
            std::fill_n(out, 500, u'w');
            return qsizetype(500);
        });
    }
    const QString text = kind == 0 ? deep + u'\n' : kind == 1 ? deep : QString(5, QChar(u'p'));
    // Checks the premise of this row: without the large room in front, the limit below would hold
    // even if the table kept the text as it came.
    if (kind == 0)
        QVERIFY(text.data_ptr().constAllocatedCapacity() > 400'000);
    MemoryStringTable table(2);
    table.setCell(StringTable::TextColumn, 1, text);
    const QString &kept = table.cell(StringTable::TextColumn, 1);
    QCOMPARE(kept, text);
    // Capacity counts the free room in front of the text as well, so this fails if the table keeps
    // the block's room; 64 units are allowed as slack.
    QVERIFY(kept.data_ptr().constAllocatedCapacity() <= kept.size() + 64);
    // A text without such excess must still be shared and not copied, so that an ordinary edit
    // costs no second buffer.
    QCOMPARE(kept.isSharedWith(text), sharesData);
}

QTEST_GUILESS_MAIN(TestStringTable)
#include "tst_stringtable.moc"
