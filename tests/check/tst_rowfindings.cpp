// The findings the editor keeps for every row: checked all at once, on two threads for
// a big language, they are what checking each row on its own gives; and the steps from
// one row with a finding of the kinds asked for to the next wrap around.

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
    const FindingKinds same{FindingKind::SameAsReference};
    QCOMPARE(findings.rowFrom(1, 1, same), std::optional<int>()); // row 2 not checked again yet
    findings.checkRows(language, reference, 2, 2);
    QCOMPARE(findings.rowFrom(1, 1, same), std::optional<int>(2));
    // Many rows at once, as an undo of a step of many rows changes them, counted once.
    language.setCell(StringTable::TextColumn, 1, u"Menu"_s);
    findings.checkRows(language, reference, 0, 9);
    QCOMPARE(findings.rowsFound(), 2);
    QVERIFY(findings.kinds(1).has(FindingKind::SameAsReference));
}

void TestRowFindings::stepsWrapAround_data()
{
    const int problems = ProblemKinds.bits();
    const int hints = FindingKinds::ofSeverity(Severity::Info).bits();
    const int every = (ProblemKinds | FindingKinds::ofSeverity(Severity::Info)).bits();
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("wanted");
    QTest::addColumn<int>("reached"); // 0 for none
    QTest::newRow("a problem step stopped at a hint") << 1 << 1 << problems << 4;
    QTest::newRow("a problem step past the last did not wrap") << 6 << 1 << problems << 4;
    QTest::newRow("a problem step back past the first did not wrap") << 4 << -1 << problems << 6;
    QTest::newRow("a hint step stopped at a problem") << 1 << 1 << hints << 3;
    QTest::newRow("a hint step past the last did not wrap") << 5 << 1 << hints << 3;
    QTest::newRow("a hint step back past the first did not wrap") << 3 << -1 << hints << 5;
    QTest::newRow("a step of every kind missed the previous row") << 6 << -1 << every << 5;
    QTest::newRow("a kind no row has was found") << 1 << 1 << int(FindingKinds{FindingKind::LoneSurrogate}.bits()) << 0;
}

void TestRowFindings::stepsWrapAround()
{
    QFETCH(int, from);
    QFETCH(int, step);
    QFETCH(int, wanted);
    QFETCH(int, reached);
    // Rows 3 and 5 have the reference's text (a hint), row 4 is empty (a warning), row 6
    // lacks the reference's placeholder (an error); the others have nothing.
    const MemoryStringTable language = tableOf({{u"9"_s, u"a"_s},
                                                {u"9"_s, u"b"_s},
                                                {u"9"_s, u"Same"_s},
                                                {u"9"_s, QString()},
                                                {u"9"_s, u"Same"_s},
                                                {u"9"_s, u"f"_s}});
    const LanguageTexts reference({}, {u"A"_s, u"B"_s, u"Same"_s, u"D"_s, u"Same"_s, u"%d F"_s});
    RowFindings findings;
    findings.checkAll(language, reference);
    const std::optional<int> expected = reached == 0 ? std::nullopt : std::optional<int>(reached);
    QCOMPARE(findings.rowFrom(from, step, FindingKinds::fromBits(FindingKinds::Bits(wanted))), expected);
}

QTEST_APPLESS_MAIN(TestRowFindings)
#include "tst_rowfindings.moc"
