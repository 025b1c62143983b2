// The findings the editor keeps for every row: checked all at once, on two threads for
// a big language, they are what checking each row on its own gives; and the steps from
// one row with a finding to the next wrap around.

#include "CheckFixtures.h"
#include "RowFindings.h"
#include "SlotRoom.h"

#include <QRandomGenerator>
#include <QTest>

using checkfixtures::tableOf;
using namespace Qt::StringLiterals;

class TestRowFindings : public QObject
{
    Q_OBJECT

private slots:
    void allRowsAsRowByRow();
    void changedRowCheckedAgain();
    void stepsWrapAround_data();
    void stepsWrapAround();
};

void TestRowFindings::allRowsAsRowByRow()
{
    // Enough rows for two threads; texts that give every kind of finding in both halves.
    const QString pieces[] = {u"Menu"_s, u"%d files"_s, u"a\nb"_s, u" x"_s, QString(), u"\xD83D"_s, u"ok"_s};
    QRandomGenerator random(8);
    std::vector<checkfixtures::Row> rows;
    std::vector<QString> references;
    for (int k = 0; k < 120'000; ++k) {
        const QString text = pieces[random.bounded(int(std::size(pieces)))];
        const QString reference = random.bounded(3) == 0 ? text : pieces[random.bounded(int(std::size(pieces)))];
        rows.push_back({QString::number(random.bounded(-1, 9)), text});
        references.push_back(reference);
    }
    rows[5].slot = u"no number"_s;
    const MemoryStringTable language = tableOf(rows);
    const LanguageTexts reference({}, references);

    RowFindings findings;
    findings.checkAll(language, reference);
    RowCheck check;
    int differing = 0;
    int found = 0;
    for (int row = 1; row <= int(rows.size()); ++row) {
        const std::optional<SlotRoom> slot = TrySlotRoomOfRow(language, row);
        const FindingKinds expected =
            slot ? check.kinds(*slot, rows[size_t(row - 1)].text, reference.text(row)) : FindingKinds();
        differing += findings.kinds(row).bits() != expected.bits();
        found += !expected.isEmpty();
    }
    QCOMPARE(differing, 0);
    QCOMPARE(findings.rowsFound(), found);
    QVERIFY(findings.kinds(6).isEmpty()); // column 1 holds no integer
}

void TestRowFindings::changedRowCheckedAgain()
{
    MemoryStringTable language = tableOf({{u"10"_s, u"Menu"_s}, {u"10"_s, u"Datei"_s}});
    const LanguageTexts reference({}, {u"Menu"_s, u"File"_s});
    RowFindings findings;
    findings.checkAll(language, reference);
    QVERIFY(findings.kinds(1).has(FindingKind::SameAsReference));
    QCOMPARE(findings.rowsFound(), 1);
    language.setCell(StringTable::TextColumn, 1, u"Menü"_s);
    language.setCell(StringTable::TextColumn, 2, u"File"_s);
    findings.checkRows(language, reference, 1, 1);
    QVERIFY(findings.kinds(1).isEmpty());
    QCOMPARE(findings.rowsFound(), 0);
    QCOMPARE(findings.rowFrom(1, 1), std::optional<int>()); // row 2 not checked again yet
    findings.checkRows(language, reference, 2, 2);
    QCOMPARE(findings.rowFrom(1, 1), std::optional<int>(2));
    // Many rows at once, as an undo of a step of many rows changes them, counted once.
    language.setCell(StringTable::TextColumn, 1, u"Menu"_s);
    findings.checkRows(language, reference, 0, 9);
    QCOMPARE(findings.rowsFound(), 2);
    QVERIFY(findings.kinds(1).has(FindingKind::SameAsReference));
}

void TestRowFindings::stepsWrapAround_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("reached");
    QTest::newRow("forward to the next") << 1 << 1 << 3;
    QTest::newRow("forward past the last wraps") << 5 << 1 << 3;
    QTest::newRow("backward past the first wraps") << 3 << -1 << 5;
    QTest::newRow("backward to the previous") << 6 << -1 << 5;
}

void TestRowFindings::stepsWrapAround()
{
    QFETCH(int, from);
    QFETCH(int, step);
    QFETCH(int, reached);
    // Rows 3 and 5 have the reference's text; the others do not.
    const MemoryStringTable language = tableOf({{u"9"_s, u"a"_s},
                                                {u"9"_s, u"b"_s},
                                                {u"9"_s, u"Same"_s},
                                                {u"9"_s, u"d"_s},
                                                {u"9"_s, u"Same"_s},
                                                {u"9"_s, u"f"_s}});
    const LanguageTexts reference({}, {u"A"_s, u"B"_s, u"Same"_s, u"D"_s, u"Same"_s, u"F"_s});
    RowFindings findings;
    findings.checkAll(language, reference);
    QCOMPARE(findings.rowFrom(from, step), std::optional<int>(reached));
}

QTEST_APPLESS_MAIN(TestRowFindings)
#include "tst_rowfindings.moc"
