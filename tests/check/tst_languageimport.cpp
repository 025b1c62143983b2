#include "CheckFixtures.h"
#include "LanguageImport.h"

#include <QTest>

using checkfixtures::nonBmp;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(ExchangeRow)

namespace {

// Items 1 to 3 in slots of 5, 3 and -1 units.
MemoryStringTable smallLanguage()
{
    return checkfixtures::tableOf({{u"5"_s, u"Menu"_s}, {u"3"_s, u"Да"_s}, {u"-1"_s, QString()}});
}

ExchangeDocument documentOf(std::vector<ExchangeRow> rows)
{
    ExchangeDocument document;
    qint64 line = 10;
    for (ExchangeRow &row : rows)
        row.line = line++;
    document.rows = std::move(rows);
    return document;
}

ExchangeRow row(const QString &item, const QString &text)
{
    ExchangeRow row;
    row.item = item;
    row.text = text;
    return row;
}

QStringList texts(const StringTable &table)
{
    QStringList all;
    for (int k = 1; k < table.rowCount(); ++k)
        all.append(table.cell(StringTable::TextColumn, k));
    return all;
}

} // namespace

class TestLanguageImport : public QObject
{
    Q_OBJECT

private slots:
    void refusedRow_data();
    void refusedRow();
    void anyRefusedRowChangesNothing();
    void keepsWhatTheFileDoesNotTranslate();
    void cutsAtACharacterBoundary();
};

void TestLanguageImport::refusedRow_data()
{
    QTest::addColumn<ExchangeRow>("refused");
    QTest::addColumn<QString>("message");
    const auto withSlot = [](ExchangeRow r, std::optional<qint32> slot, std::optional<qint32> room) {
        r.slot = slot;
        r.room = room;
        return r;
    };
    QTest::newRow("row without an item") << row(QString(), u"a"_s) << u"the row names no item"_s;
    QTest::newRow("item past the last") << row(u"4"_s, u"a"_s) << u"no such item in the pack, which has items 1 to 3"_s;
    QTest::newRow("item 0") << row(u"0"_s, u"a"_s) << u"no such item in the pack, which has items 1 to 3"_s;
    QTest::newRow("item that is no number")
        << row(u"+1"_s, u"a"_s) << u"no such item in the pack, which has items 1 to 3"_s;
    QTest::newRow("item that comes twice")
        << row(u"1"_s, u"b"_s) << u"the item comes again; it came first at line 10"_s;
    QTest::newRow("text over its slot") << row(u"2"_s, u"Нет!"_s)
                                        << u"text of 4 UTF-16 code units is over its slot of 3"_s;
    QTest::newRow("character outside the BMP is two units")
        << row(u"2"_s, u"ab"_s + nonBmp(U'\U0001F600')) << u"text of 4 UTF-16 code units is over its slot of 3"_s;
    QTest::newRow("any text over a negative slot")
        << row(u"3"_s, u"a"_s) << u"text of 1 UTF-16 code unit is over its slot of -1"_s;
    QTest::newRow("lone surrogate") << row(u"2"_s, u"a"_s + QChar(0xDC00)) << u"lone surrogate U+DC00 at code unit 2"_s;
    QTest::newRow("U+0000") << row(u"2"_s, u"a"_s + QChar(0) + u"b"_s)
                            << u"U+0000 at code unit 2, which a slot cannot keep"_s;
    QTest::newRow("slot of another pack")
        << withSlot(row(u"2"_s, u"a"_s), 6, {}) << u"the file gives a slot of 6, the pack has 3"_s;
    QTest::newRow("room of another pack")
        << withSlot(row(u"3"_s, QString()), {}, 1) << u"the file gives a room of 1, the pack has 0"_s;
}

void TestLanguageImport::refusedRow()
{
    QFETCH(ExchangeRow, refused);
    QFETCH(QString, message);
    MemoryStringTable language = smallLanguage();
    // The first row is sound, so that a refusal of a later row is seen to hold back all.
    const ExchangeDocument document = documentOf({row(u"1"_s, u"Меню"_s), refused});
    const LanguageImport result = ImportLanguage(language, 3, document, false);
    QCOMPARE(result.refused.size(), size_t(1));
    QCOMPARE(result.refused[0].text, message);
    QCOMPARE(result.refused[0].line, 11);
    QCOMPARE(result.refused[0].item, refused.item);
    QCOMPARE(texts(language), texts(smallLanguage()));
    QCOMPARE(result.changed, 0);
}

void TestLanguageImport::anyRefusedRowChangesNothing()
{
    MemoryStringTable language = smallLanguage();
    const LanguageImport result = ImportLanguage(
        language, 3, documentOf({row(u"1"_s, u"Меню"_s), row(u"2"_s, u"long"_s), row(u"9"_s, u"x"_s)}), false);
    QCOMPARE(result.refused.size(), size_t(2));
    QCOMPARE(texts(language), texts(smallLanguage()));
}

void TestLanguageImport::keepsWhatTheFileDoesNotTranslate()
{
    MemoryStringTable language = smallLanguage();
    ExchangeRow fuzzy = row(u"2"_s, u"Ну"_s);
    fuzzy.fuzzy = true;
    const LanguageImport result =
        ImportLanguage(language, 3, documentOf({row(u"1"_s, QString()), fuzzy, row(u"3"_s, QString())}), false);
    QVERIFY(result.refused.empty());
    QCOMPARE(result.notes.size(), size_t(1));
    QCOMPARE(result.notes[0].text, u"marked fuzzy, left as it was"_s);
    QCOMPARE(texts(language), texts(smallLanguage()));

    const LanguageImport second = ImportLanguage(language, 3, documentOf({row(u"2"_s, u"Ну"_s)}), false);
    QCOMPARE(second.changed, 1);
    QCOMPARE(texts(language), (QStringList{u"Menu"_s, u"Ну"_s, QString()}));
}

void TestLanguageImport::cutsAtACharacterBoundary()
{
    MemoryStringTable language = smallLanguage();
    const QString smile = nonBmp(U'\U0001F600');
    const LanguageImport result =
        ImportLanguage(language, 3, documentOf({row(u"1"_s, u"Menü!!"_s), row(u"2"_s, u"ab"_s + smile)}), true);
    QVERIFY(result.refused.empty());
    QCOMPARE(texts(language), (QStringList{u"Menü!"_s, u"ab"_s, QString()}));
    QCOMPARE(result.notes.size(), size_t(2));
    QCOMPARE(result.notes[0].text, u"cut from 6 to 5 UTF-16 code units to fit its slot of 5"_s);
    QCOMPARE(result.notes[1].text, u"cut from 4 to 2 UTF-16 code units to fit its slot of 3"_s);
}

QTEST_APPLESS_MAIN(TestLanguageImport)
#include "tst_languageimport.moc"
