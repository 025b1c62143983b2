/*
 * Runs CheckLanguage and RowCheck over small in-memory tables and compares the kinds, severities,
 * messages and counts they give. One set of data rows serves two tests: the first sends each row
 * through CheckLanguage as a language of one string, the second asks RowCheck about the same text,
 * so both ways in are held to one expectation. Expected kinds are lists of names in report order,
 * so a changed order fails just like a missing finding. The remaining tests build tables of
 * several rows for what a single row cannot show: item numbers, groups of differing translations
 * and totals.
 */
#include "CheckEngine.h"
#include "CheckFixtures.h"
#include "RuntimeErrors.h"
#include "SlotRoom.h"

#include <QStringList>
#include <QTest>

using checkfixtures::nonBmp;
using checkfixtures::tableOf;
using checkfixtures::textsIn;
using namespace Qt::StringLiterals;

namespace {

// Marks a data row that has no reference table at all. An empty string could not do that, because
// a reference whose text is empty is a case of its own with its own expectation.
const QString NoReference = QStringLiteral("<none>");

// Keeps the order and any repeats of the findings, so a comparison with the result also checks the
// order of the report.
QStringList kindsOf(const CheckReport &report)
{
    QStringList kinds;
    for (const Finding &finding : report.findings)
        kinds.append(FindingKindName(finding.kind));
    return kinds;
}

} // namespace

// Qt Test runs the private slots as tests and calls the slot of the same name with _data first to
// fill the table. A renamed test therefore needs its data slot renamed with it.
class TestCheckEngine : public QObject
{
    Q_OBJECT

private slots:
    void findings_data();
    void findings();
    // Borrows the rows of findings(), so a case added there is checked through RowCheck as well.
    void rowKindsAgreeWithTheFindings_data() { findings_data(); }
    void rowKindsAgreeWithTheFindings();
    void severities_data();
    void severities();
    void messagesNameTheNumbers();
    void inconsistentTranslations_data();
    void inconsistentTranslations();
    void inconsistentAmongManyRowsComesAfterTheRowsOwnFindings();
    void countsTheLanguage();
    void slotThatIsNoIntegerRaisesTheConversionError();
};

// The kinds column lists what is expected in report order: errors, then warnings, then infos. Both
// tests that use these rows fetch the columns by name and type, so a change to a column has to be
// made in both.
void TestCheckEngine::findings_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QStringList>("kinds");
    // Without a length, fromUtf16 reads up to the terminating zero, so a text with a zero unit
    // inside would be cut there.
    const auto u = [](const char16_t *text) { return QString::fromUtf16(text); };
    const QStringList none;

    QTest::newRow("text over its slot") << 3 << u(u"abcd") << NoReference << QStringList{u"over-slot"_s};
    // The letter takes one unit and the emoji a surrogate pair, so 3 units meet a slot of 2.
    // Counted in characters the text would be 2 long and would fit.
    QTest::newRow("character outside the BMP counts two units")
        << 2 << (u(u"a") + nonBmp(U'\U0001F600')) << NoReference << QStringList{u"over-slot"_s};
    QTest::newRow("any text is over a negative slot") << -1 << u(u"a") << NoReference << QStringList{u"over-slot"_s};
    // The high surrogate is followed by a letter instead of its low half. The slot of 10 leaves
    // room for the 3 units, so no slot finding mixes in.
    QTest::newRow("lone high surrogate") << 10 << (u(u"a") + QChar(0xD83D) + u'b') << NoReference
                                         << QStringList{u"lone-surrogate"_s};
    QTest::newRow("lone low surrogate") << 10 << (QChar(0xDE00) + u(u"b")) << NoReference
                                        << QStringList{u"lone-surrogate"_s};
    QTest::newRow("surrogate pair is no finding") << 10 << nonBmp(U'\U0001D11E') << NoReference << none;
    // 4 units in a slot of 4 still fit, so this is the info slot-full and not the error over-slot.
    QTest::newRow("slot filled to its last unit") << 4 << u(u"abcd") << NoReference << QStringList{u"slot-full"_s};
    // Nothing in a slot of 0 also uses the slot to its end, yet it gives no slot-full.
    QTest::newRow("empty slot of 0") << 0 << QString() << NoReference << none;

    // From here on the slots are mostly 20 or 40, wider than the texts, so that only the
    // comparison with the reference can give a finding.
    QTest::newRow("placeholder missing") << 20 << u(u"files") << u(u"%d files") << QStringList{u"placeholders"_s};
    QTest::newRow("placeholder of another kind")
        << 20 << u(u"%s Dateien") << u(u"%d files") << QStringList{u"placeholders"_s};
    // Unnumbered placeholders take their arguments in sequence, so %d before %s is a different
    // text to the formatting code even though both sides hold the same two.
    QTest::newRow("plain placeholders reordered")
        << 20 << u(u"%d von %s") << u(u"%s of %d") << QStringList{u"placeholders"_s};
    QTest::newRow("width makes another placeholder")
        << 20 << u(u"%d min") << u(u"%5d min") << QStringList{u"placeholders"_s};
    QTest::newRow("doubled per cent on one side only")
        << 20 << u(u"100 Prozent") << u(u"100%%") << QStringList{u"placeholders"_s};
    // Both sides have two placeholders of the same kind; only the argument numbers 1, 1 against 1,
    // 2 tell them apart.
    QTest::newRow("positional placeholder with another number")
        << 20 << u(u"%1$s de %1$s") << u(u"%1$s of %2$s") << QStringList{u"placeholders"_s};
    QTest::newRow("all printf kinds in the same order")
        << 40 << u(u"%s %d %u %x %c %% %ld") << u(u"%s %d %u %x %c %% %ld") << QStringList{u"same-as-reference"_s};
    QTest::newRow("doubled per cent is not flagged") << 20 << u(u"50%% Rabatt") << u(u"50%% off") << none;
    // A numbered placeholder names its argument, so a translation may move it. This is the
    // counterpart of the plain reordering above, which is an error.
    QTest::newRow("reordered positional placeholders are not flagged")
        << 20 << u(u"%2$d de %1$s") << u(u"%1$s of %2$d") << none;
    QTest::newRow("per cent and a space are text, not a placeholder")
        << 20 << u(u"100% sicher") << u(u"100% sure") << none;
    // Equal texts made of digits or an emoji alone give no same-as-reference, unlike the equal
    // word Menu further down.
    QTest::newRow("identical numbers are not flagged") << 20 << u(u"100") << u(u"100") << none;
    QTest::newRow("identical emoji are not flagged") << 20 << nonBmp(U'\U0001F600') << nonBmp(U'\U0001F600') << none;

    QTest::newRow("line breaks differ") << 20 << u(u"ab") << u(u"a\nb") << QStringList{u"line-breaks"_s};
    // One CR on this side balances one LF in the reference, so the count is 1 against 1.
    QTest::newRow("the editor's CR is a line break") << 20 << u(u"x\ry") << u(u"a\nb") << none;
    QTest::newRow("leading space differs") << 20 << u(u"x") << u(u" a") << QStringList{u"edge-whitespace"_s};
    QTest::newRow("trailing spaces differ in number")
        << 20 << u(u"x ") << u(u"a  ") << QStringList{u"edge-whitespace"_s};
    // The final LF counts twice: as a line break that is missing and as white space at the edge,
    // so one slip gives two warnings.
    QTest::newRow("trailing line break missing")
        << 20 << u(u"x") << u(u"a\n") << QStringList{u"line-breaks"_s, u"edge-whitespace"_s};
    QTest::newRow("same edges are not flagged") << 20 << u(u" x\n") << u(u" a\n") << none;
    QTest::newRow("empty where the reference has a text") << 20 << QString() << u(u"Menu") << QStringList{u"empty"_s};
    QTest::newRow("empty where the reference is empty") << 20 << QString() << QString() << none;
    QTest::newRow("same text as the reference")
        << 20 << u(u"Menu") << u(u"Menu") << QStringList{u"same-as-reference"_s};
    // 4 units in a slot of 3 are over it, which rules out slot-full; the equality with the
    // reference is still told after the error.
    QTest::newRow("several findings in their order")
        << 3 << u(u"Menu") << u(u"Menu") << QStringList{u"over-slot"_s, u"same-as-reference"_s};
    // "Menu" and its LF make 5 units in a slot of 5. The reference has a %d, no line break and no
    // white space at its end, so each of the four comparisons finds something.
    QTest::newRow("errors before warnings before infos")
        << 5 << u(u"Menu\n") << u(u"%d Menu")
        << QStringList{u"placeholders"_s, u"line-breaks"_s, u"edge-whitespace"_s, u"slot-full"_s};
}

void TestCheckEngine::findings()
{
    QFETCH(int, slot);
    QFETCH(QString, text);
    QFETCH(QString, reference);
    const MemoryStringTable language = tableOf({{QString::number(slot), text}});
    const MemoryStringTable referenceTable = tableOf({{QString::number(slot), reference}});
    // A null pointer means a check without a reference, while a table with an empty text still
    // takes part in the comparison.
    const CheckReport report = CheckLanguage(language, 1, reference == NoReference ? nullptr : &referenceTable);
    QTEST(kindsOf(report), "kinds");
    for (const Finding &finding : report.findings)
        QCOMPARE(finding.item, 1);
}

// The editor keeps only the kinds of every row and asks for the messages of one row
// when it shows them: both must tell the same.
void TestCheckEngine::rowKindsAgreeWithTheFindings()
{
    QFETCH(int, slot);
    QFETCH(QString, text);
    QFETCH(QString, reference);
    QFETCH(QStringList, kinds);
    // The optional keeps a missing reference apart from an empty one. The view points into the
    // local string, which has to outlive both calls below.
    const std::optional<QStringView> referenceText =
        reference == NoReference ? std::nullopt : std::optional<QStringView>(reference);
    RowCheck check;
    const FindingKinds found = check.kinds(SlotRoomOf(slot, text), text, referenceText);
    QStringList named;
    // The found kinds are asked for one by one in the order of AllFindingKinds, so the comparison
    // with the expected list also holds that order to the order of the report.
    for (const FindingKind kind : AllFindingKinds) {
        if (found.has(kind))
            named.append(FindingKindName(kind));
    }
    QCOMPARE(named, kinds);
    // Item 7 is no row of a table here; it has to come back unchanged in each finding. The same
    // RowCheck object is used again, so the earlier call must not colour this one.
    const std::vector<Finding> told = check.findings(7, SlotRoomOf(slot, text), text, referenceText);
    QCOMPARE(qsizetype(told.size()), kinds.size());
    for (const Finding &finding : told)
        QCOMPARE(finding.item, 7);
}

void TestCheckEngine::severities_data()
{
    // The kind travels through the table as an int and is cast back to FindingKind in the test.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("severity");
    QTest::newRow("over slot") << int(FindingKind::OverSlot) << u"error"_s;
    QTest::newRow("lone surrogate") << int(FindingKind::LoneSurrogate) << u"error"_s;
    QTest::newRow("placeholders") << int(FindingKind::PlaceholdersDiffer) << u"error"_s;
    QTest::newRow("line breaks") << int(FindingKind::LineBreakCount) << u"warning"_s;
    QTest::newRow("edges") << int(FindingKind::EdgeWhitespace) << u"warning"_s;
    QTest::newRow("empty") << int(FindingKind::EmptyText) << u"warning"_s;
    QTest::newRow("same as reference") << int(FindingKind::SameAsReference) << u"info"_s;
    QTest::newRow("slot full") << int(FindingKind::SlotFull) << u"info"_s;
    QTest::newRow("inconsistent") << int(FindingKind::Inconsistent) << u"info"_s;
}

void TestCheckEngine::severities()
{
    QFETCH(int, kind);
    QTEST(SeverityName(SeverityOf(FindingKind(kind))), "severity");
}

// Each of the four rows is built to give exactly one finding, so the messages line up with items 1
// to 4. The surrogate is the second unit of its text and is told as code unit 2, which shows that
// positions count from 1.
void TestCheckEngine::messagesNameTheNumbers()
{
    const MemoryStringTable language = tableOf(
        {{u"3"_s, u"abcd"_s}, {u"9"_s, QString(u"a"_s + QChar(0xD800))}, {u"20"_s, u"%d von %s"_s}, {u"20"_s, u"a"_s}});
    const MemoryStringTable reference =
        tableOf({{u"3"_s, u"abc"_s}, {u"9"_s, u"a"_s}, {u"20"_s, u"%s of %d"_s}, {u"20"_s, u"a\nb\nc"_s}});
    const CheckReport report = CheckLanguage(language, 4, &reference);
    QStringList messages;
    for (const Finding &finding : report.findings)
        messages.append(QString::number(finding.item) + u": "_s + finding.message);
    // The parentheses around the list keep the commas inside its braces from being taken as
    // further arguments of the macro.
    QCOMPARE(messages, (QStringList{
                           u"1: text of 4 UTF-16 code units is over its slot of 3"_s,
                           u"2: lone surrogate U+D800 at code unit 2"_s,
                           u"3: placeholders \"%d %s\" differ from the reference's \"%s %d\""_s,
                           u"4: 0 line breaks where the reference has 2"_s,
                       }));
}

void TestCheckEngine::inconsistentTranslations_data()
{
    QTest::addColumn<QStringList>("references");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("told"); // "item: message" of each inconsistent finding
    const QString differently = u"the same source is translated differently in items "_s;
    QTest::newRow("two translations of one source")
        << QStringList{u"Save"_s, u"Back"_s, u"Save"_s} << QStringList{u"Сохранить"_s, u"Назад"_s, u"Запомнить"_s}
        << QStringList{u"1: "_s + differently + u"1, 3"_s};
    QTest::newRow("the same translation everywhere is consistent")
        << QStringList{u"Save"_s, u"Save"_s} << QStringList{u"Сохранить"_s, u"Сохранить"_s} << QStringList();
    // Of the three rows one is empty and one repeats its source, which leaves a single translation
    // and so nothing to disagree with.
    QTest::newRow("empty and untranslated rows take no part")
        << QStringList{u"Save"_s, u"Save"_s, u"Save"_s} << QStringList{u"Сохранить"_s, QString(), u"Save"_s}
        << QStringList();
    QTest::newRow("the group starts at its first translated row")
        << QStringList{u"Save"_s, u"Save"_s, u"Save"_s} << QStringList{QString(), u"Сохранить"_s, u"Запомнить"_s}
        << QStringList{u"2: "_s + differently + u"2, 3"_s};
    // Items 1 and 2 agree with each other, but the message still names them along with item 3,
    // because it lists the group and not just the odd one out.
    QTest::newRow("every translated row of the group is named")
        << QStringList{u"OK"_s, u"OK"_s, u"OK"_s} << QStringList{u"Да"_s, u"Да"_s, u"Хорошо"_s}
        << QStringList{u"1: "_s + differently + u"1, 2, 3"_s};
    QTest::newRow("sources that differ in letter case are others")
        << QStringList{u"Save"_s, u"save"_s} << QStringList{u"Сохранить"_s, u"Запомнить"_s} << QStringList();
    QTest::newRow("empty sources are no source")
        << QStringList{QString(), QString()} << QStringList{u"a"_s, u"b"_s} << QStringList();
    // Each group is told at its first item, so the group of items 1 and 4 comes before that of 2
    // and 3.
    QTest::newRow("two groups, each at its first item")
        << QStringList{u"No"_s, u"Yes"_s, u"Yes"_s, u"No"_s} << QStringList{u"Нет"_s, u"Да"_s, u"Ага"_s, u"Не"_s}
        << QStringList{u"1: "_s + differently + u"1, 4"_s, u"2: "_s + differently + u"2, 3"_s};
    QStringList manyReferences;
    QStringList manyTexts;
    // Twelve rows agree and the last one differs, so the group has 13 items: ten are named and 3
    // are counted.
    for (int row = 1; row <= 13; ++row) {
        manyReferences.append(u"Delete"_s);
        manyTexts.append(row == 13 ? u"Стереть"_s : u"Удалить"_s);
    }
    QTest::newRow("beyond ten items the rest are counted")
        << manyReferences << manyTexts
        << QStringList{u"1: "_s + differently + u"1, 2, 3, 4, 5, 6, 7, 8, 9, 10 and 3 more"_s};
}

void TestCheckEngine::inconsistentTranslations()
{
    QFETCH(QStringList, references);
    QFETCH(QStringList, texts);
    const MemoryStringTable language = textsIn(40, {texts.begin(), texts.end()});
    const MemoryStringTable reference = textsIn(40, {references.begin(), references.end()});
    const qint32 items = qint32(texts.size());
    QStringList told;
    for (const Finding &finding : CheckLanguage(language, items, &reference).findings) {
        // The rows also give findings of other kinds, such as an empty text or one equal to its
        // reference, which are not the subject here.
        if (finding.kind == FindingKind::Inconsistent)
            told.append(QString::number(finding.item) + u": "_s + finding.message);
    }
    QTEST(told, "told");
    // Only a check of the whole language sees other rows: without a reference, or row by
    // row as the editor checks, there is nothing to find.
    for (const Finding &finding : CheckLanguage(language, items).findings)
        QVERIFY(finding.kind != FindingKind::Inconsistent);
    RowCheck check;
    for (qint32 row = 1; row <= items; ++row) {
        const FindingKinds kinds =
            check.kinds(SlotRoomOfRow(language, row), language.cell(StringTable::TextColumn, row),
                        reference.cell(StringTable::TextColumn, row));
        QVERIFY(!kinds.has(FindingKind::Inconsistent));
    }
}

// A big language finds its groups beside the checks of each row; the findings still go
// row by row.
void TestCheckEngine::inconsistentAmongManyRowsComesAfterTheRowsOwnFindings()
{
    // Both translations are 9 letters long and the slot is 9, so each row gives one slot-full.
    // With the one finding for the group that makes 30,001, and the group's finding stands second,
    // after the slot-full of item 1 and before item 2.
    constexpr int Rows = 30'000;
    std::vector<QString> texts;
    for (int row = 1; row <= Rows; ++row)
        texts.push_back(row % 2 == 1 ? u"Сохранить"_s : u"Запомнить"_s);
    const MemoryStringTable language = textsIn(9, texts);
    const MemoryStringTable reference = textsIn(9, std::vector<QString>(Rows, u"Save"_s));
    const CheckReport report = CheckLanguage(language, Rows, &reference);
    QCOMPARE(report.findings.size(), size_t(Rows) + 1);
    QCOMPARE(report.findings[0].kind, FindingKind::SlotFull);
    QCOMPARE(report.findings[1].kind, FindingKind::Inconsistent);
    QCOMPARE(report.findings[1].message,
             u"the same source is translated differently in items 1, 2, 3, 4, 5, 6, 7, 8, "_s
             u"9, 10 and 29990 more"_s);
    QCOMPARE(report.findings[2].item, 2);
}

// The five rows cover a text with room left, an empty one, a second with room left, an empty one
// in a negative slot and one over its slot.
void TestCheckEngine::countsTheLanguage()
{
    const MemoryStringTable language = tableOf(
        {{u"5"_s, u"Menu"_s}, {u"4"_s, QString()}, {u"3"_s, u"Ja"_s}, {u"-2"_s, QString()}, {u"2"_s, u"abc"_s}});
    const MemoryStringTable reference = tableOf(
        {{u"5"_s, u"Menu"_s}, {u"4"_s, u"Back"_s}, {u"3"_s, u"Yes"_s}, {u"-2"_s, QString()}, {u"2"_s, u"ab"_s}});
    const LanguageCounts counts = CheckLanguage(language, 5, &reference).counts;
    QCOMPARE(counts.strings, 5);
    QCOMPARE(counts.filled, 3);
    QCOMPARE(counts.empty, 2);
    QCOMPARE(counts.sameAsReference, 1);
    QCOMPARE(counts.unitsUsed, 4 + 2 + 3);
    // The three terms are 5 - 4, 4 - 0 and 3 - 2. The slot of -2 and the text that is 1 unit over
    // its slot add 0 and do not reduce the sum.
    QCOMPARE(counts.unitsFree, 1 + 4 + 1);
}

// The second row has an empty slot cell. That is no finding about a text: the conversion error
// leaves CheckLanguage and no report is returned.
void TestCheckEngine::slotThatIsNoIntegerRaisesTheConversionError()
{
    const MemoryStringTable language = tableOf({{u"5"_s, u"a"_s}, {QString(), u"b"_s}});
    QVERIFY_THROWS_EXCEPTION(ConvertError, CheckLanguage(language, 2));
}

// Runs the tests without an application object. The moc output is included below because the class
// with Q_OBJECT is defined in this source file.
QTEST_APPLESS_MAIN(TestCheckEngine)
#include "tst_checkengine.moc"
