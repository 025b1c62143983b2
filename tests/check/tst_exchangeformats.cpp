// The three exchange formats: golden bytes for each writer, round trips through each
// reader back into a byte-identical language file, nesting of any depth, and the
// damaged files each reader stops on, with the line it names.

#include "CheckFixtures.h"
#include "ExchangeFormat.h"
#include "ExchangeReadError.h"
#include "IndexFile.h"
#include "LanguageExport.h"
#include "LanguageFile.h"
#include "LanguageImport.h"
#include "PackFixtures.h"
#include "TestFiles.h"

#include <QTest>

using checkfixtures::nonBmp;
using checkfixtures::Row;
using namespace Qt::StringLiterals;

// Lets the format be a column type in the data tables. The macro has to stand outside any
// namespace and before the first use of the type in addColumn or QFETCH.
Q_DECLARE_METATYPE(ExchangeFormat)

namespace {

// The four rows are the cases the writers treat differently: a plain translation, an empty text
// with a slot of 0, texts with characters that need escaping, and an empty text with a negative
// slot. The golden files below spell out exactly these rows, so a change here changes all three.
ExchangeDocument smallDocument()
{
    ExchangeDocument document;
    document.original = u"ru.gz"_s;
    document.sourceLanguage = u"en"_s;
    document.targetLanguage = u"ru"_s;
    document.rows = {
        {u"1"_s, u"OK"_s, u"Да"_s, 5, {}, 0, false},
        {u"2"_s, QString(), QString(), 0, {}, 0, false},
        {u"3"_s, u"a<b & \"c\""_s, u"x\ny, z"_s, 12, {}, 0, false},
        {u"4"_s, QString(), QString(), -3, {}, 0, false},
    };
    return document;
}

// Compared byte for byte, including the final line break. A unit with an empty text has neither a
// target nor approved="yes". For the slot of -3 maxwidth and the note say 0, while korvex:slot
// keeps -3, which is what lets an import see the exact length again.
const char GoldenXliff[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<xliff version="1.2" xmlns="urn:oasis:names:tc:xliff:document:1.2" xmlns:korvex="urn:korvex:pack">
  <file original="ru.gz" datatype="plaintext" source-language="en" target-language="ru">
    <body>
      <trans-unit id="1" resname="1" approved="yes" maxwidth="5" size-unit="char" xml:space="preserve" korvex:slot="5">
        <source>OK</source>
        <target>Да</target>
        <note>room: 5 UTF-16 code units</note>
      </trans-unit>
      <trans-unit id="2" resname="2" maxwidth="0" size-unit="char" xml:space="preserve" korvex:slot="0">
        <source></source>
        <note>room: 0 UTF-16 code units</note>
      </trans-unit>
      <trans-unit id="3" resname="3" approved="yes" maxwidth="12" size-unit="char" xml:space="preserve" korvex:slot="12">
        <source>a&lt;b &amp; "c"</source>
        <target>x
y, z</target>
        <note>room: 12 UTF-16 code units</note>
      </trans-unit>
      <trans-unit id="4" resname="4" maxwidth="0" size-unit="char" xml:space="preserve" korvex:slot="-3">
        <source></source>
        <note>room: 0 UTF-16 code units</note>
      </trans-unit>
    </body>
  </file>
</xliff>
)";

// In this raw string \n is a backslash and a letter, as PO writes it. Items 2 and 4 have an empty
// msgid like the header and are told apart from it by their msgctxt. The slot of -3 appears just
// as a room of 0, so the exact length is not in this format.
const char GoldenPo[] = R"(# The strings of ru.gz, with en as the source.
# Each text must fit its room, counted in UTF-16 code units: a character outside
# the Basic Multilingual Plane takes two.
msgid ""
msgstr ""
"Project-Id-Version: ru.gz\n"
"Language: ru\n"
"MIME-Version: 1.0\n"
"Content-Type: text/plain; charset=UTF-8\n"
"Content-Transfer-Encoding: 8bit\n"
"X-Source-Language: en\n"

#. room: 5 UTF-16 code units
#: 1
#, max-length:5
msgctxt "1"
msgid "OK"
msgstr "Да"

#. room: 0 UTF-16 code units
#: 2
#, max-length:0
msgctxt "2"
msgid ""
msgstr ""

#. room: 12 UTF-16 code units
#: 3
#, max-length:12
msgctxt "3"
msgid "a<b & \"c\""
msgstr "x\ny, z"

#. room: 0 UTF-16 code units
#: 4
#, max-length:0
msgctxt "4"
msgid ""
msgstr ""
)";

// Records end in CR LF, while the line break inside the last field of item 3 stays a bare LF. That
// field is quoted for its comma and line break, the one before it for its double quotes, which are
// written twice.
const char GoldenCsv[] = "item,slot,reference,text\r\n"
                         "1,5,OK,Да\r\n"
                         "2,0,,\r\n"
                         "3,12,\"a<b & \"\"c\"\"\",\"x\ny, z\"\r\n"
                         "4,-3,,\r\n";

// A table with every kind of text that a format could get wrong.
std::vector<Row> awkwardRows()
{
    // One emoji is two UTF-16 units, so the second row below, with two of them, fills its slot of
    // 4 exactly.
    const QString smile = nonBmp(U'\U0001F600');
    // Each text fits its slot, since a refused row ends the test program in throughFile. The first
    // one is 6 + 2 + 5 + 2 = 15 units in a slot of 15. Several texts imitate the syntax of a
    // format, such as the end of a CDATA section or a msgstr line. The lone CR needs care in XML,
    // where a parser turns a raw one into LF.
    return {
        {u"15"_s, u"Emoji "_s + smile + u" and "_s + nonBmp(U'\U0001D11E')},
        {u"4"_s, smile + smile},
        {u"20"_s, u"Call ended\nDuration"_s},
        {u"20"_s, u"typed in the editor\r"_s},
        {u"40"_s, u"\"quoted\", 'single' and \\backslash"_s},
        {u"40"_s, u"<b>bold</b> & &amp; ]]> <![CDATA["_s},
        {u"10"_s, QString()},
        {u"0"_s, QString()},
        {u"-5"_s, QString()},
        {u"16"_s, u"  edges \n"_s},
        {u"16"_s, u"\n"_s},
        {u"16"_s, u"tab\there"_s},
        {u"24"_s, u"msgstr \"x\"\n#, fuzzy"_s},
        {u"16"_s, u"=1+1,;\"\""_s},
        {u"16"_s, u"50%% %1$s %d"_s},
        {u"8"_s, u"OK"_s},
        {u"8"_s, u"OK"_s},
        {u"3"_s, u"xyz"_s},
        {u"12"_s, QChar(0xFEFF) + u"BOM first"_s},
    };
}

// Gives the awkward texts sources that are awkward too: many items share the source "OK", so a
// reader can tell them apart just by item.
std::vector<Row> awkwardReference()
{
    std::vector<Row> rows = awkwardRows();
    // Rows 0, 3, 6 and so on get an empty source, which sets filled translations against nothing.
    // The row at index 16 is "OK" itself and so equals its source.
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i].text = i % 3 == 0 ? QString() : u"OK"_s;
    return rows;
}

// Levels of nesting far beyond what a call per level could take on any stack.
constexpr qsizetype DeepNesting = 400'000;

// An XLIFF file whose one unit, item 1 translated as "b", comes after `before`, `open`
// repeated DeepNesting times, `inside` and as many `close`.
QByteArray nested(const QByteArray &before, const QByteArray &open, const QByteArray &inside, const QByteArray &close,
                  const QByteArray &after)
{
    // There are as many closing tags as opening ones, so the result is well formed as long as the
    // caller passes a matching pair.
    return before + open.repeated(DeepNesting) + inside + close.repeated(DeepNesting) + after;
}

// The mark FF FE announces little-endian text, and the units are copied as they lie in memory, so
// mark and text agree on a little-endian host. Each unit gives two bytes.
QByteArray utf16WithMark(const QString &text)
{
    return QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

// Copies the first two columns, item number and slot length, and hands the others over without
// cells. Row 0 is copied as well, although the items start at row 1, so that the row count stays
// the same.
MemoryStringTable withoutTexts(const StringTable &table)
{
    MemoryStringTable blank;
    std::array<StringTable::Column, StringTable::ColumnCount> columns;
    for (int column = 0; column < 2; ++column) {
        for (int row = 0; row < table.rowCount(); ++row)
            columns[column].push_back(table.cell(column, row));
    }
    blank.replaceAll(table.rowCount(), std::move(columns));
    return blank;
}

// Exports the language, reads the file back and imports it into the same layout
// without any text: the result holds the texts that the file carried, and no others.
MemoryStringTable throughFile(ExchangeFormat format, const StringTable &language, qint32 itemCount,
                              const StringTable *reference)
{
    // Without a reference the source language is left empty.
    const LanguageExport exported =
        ExportLanguage(language, itemCount, reference, {u"ru"_s, reference ? u"en"_s : QString(), u"ru.gz"_s});
    // A comparison macro of Qt Test returns without a value and so does not fit a function that
    // returns a table. qFatal ends the program instead, which also keeps a half-filled table from
    // reaching the caller's comparison.
    if (!exported.leftOut.empty())
        qFatal("a text was left out");
    const ExchangeDocument document = LoadExchange(format, SaveExchange(format, exported.document), u"file"_s);
    MemoryStringTable imported = withoutTexts(language);
    const LanguageImport result = ImportLanguage(imported, itemCount, document, false);
    // Prints every refused row with its reason first, because the fatal message after it does not
    // say which rows they were.
    for (const ImportMessage &refused : result.refused)
        qWarning("refused: %s %s", qPrintable(refused.item), qPrintable(refused.text));
    if (!result.refused.empty())
        qFatal("rows refused");
    return imported;
}

} // namespace

class TestExchangeFormats : public QObject
{
    Q_OBJECT

private slots:
    void writesTheGoldenFile_data();
    void writesTheGoldenFile();
    void readsTheLimitsBack_data();
    void readsTheLimitsBack();
    void roundTripOfTheSamplePack_data();
    void roundTripOfTheSamplePack();
    void roundTripOfAwkwardTexts_data();
    void roundTripOfAwkwardTexts();
    void textsUtf8CannotCarryGoOutUntranslated();
    void readsNestingOfAnyDepth_data();
    void readsNestingOfAnyDepth();
    void readsWhatOtherToolsWrite_data();
    void readsWhatOtherToolsWrite();
    void damagedFileNamesTheLine_data();
    void damagedFileNamesTheLine();

private:
    // Not a slot, so Qt Test does not run it as a test of its own.
    static void addFormats();
};

// Gives three of the tests one run per format. A format added here is covered by all of them, but
// it also needs a golden file in the table below.
void TestExchangeFormats::addFormats()
{
    QTest::addColumn<ExchangeFormat>("format");
    QTest::newRow("XLIFF") << ExchangeFormat::Xliff;
    QTest::newRow("PO") << ExchangeFormat::Po;
    QTest::newRow("CSV") << ExchangeFormat::Csv;
}

void TestExchangeFormats::writesTheGoldenFile_data()
{
    QTest::addColumn<ExchangeFormat>("format");
    QTest::addColumn<QByteArray>("golden");
    QTest::newRow("XLIFF") << ExchangeFormat::Xliff << QByteArray(GoldenXliff);
    QTest::newRow("PO") << ExchangeFormat::Po << QByteArray(GoldenPo);
    QTest::newRow("CSV") << ExchangeFormat::Csv << QByteArray(GoldenCsv);
}

void TestExchangeFormats::writesTheGoldenFile()
{
    QFETCH(ExchangeFormat, format);
    QFETCH(QByteArray, golden);
    // Compares raw bytes, so line ends, attribute order and indentation count as much as the texts
    // do.
    QCOMPARE(SaveExchange(format, smallDocument()), golden);
}

void TestExchangeFormats::readsTheLimitsBack_data()
{
    addFormats();
}

void TestExchangeFormats::readsTheLimitsBack()
{
    QFETCH(ExchangeFormat, format);
    const ExchangeDocument written = smallDocument();
    const ExchangeDocument read = LoadExchange(format, SaveExchange(format, written), u"file"_s);
    // Checked first because the loop uses one index for both lists.
    QCOMPARE(read.rows.size(), written.rows.size());
    for (size_t i = 0; i < read.rows.size(); ++i) {
        const ExchangeRow &row = read.rows[i];
        QCOMPARE(row.item, written.rows[i].item);
        QCOMPARE(row.source, written.rows[i].source);
        QCOMPARE(row.text, written.rows[i].text);
        // The slot is optional in an exchange row; it can be read directly here because
        // smallDocument sets it in every row.
        const qint32 slot = *written.rows[i].slot;
        // XLIFF keeps both, PO the room its tools see, CSV the exact slot length.
        if (format != ExchangeFormat::Po)
            QCOMPARE(row.slot, slot);
        // The slot of -3 comes back as a room of 0 here, while for XLIFF the check above has
        // already asked for the exact -3.
        if (format != ExchangeFormat::Csv)
            QCOMPARE(row.room, std::max(slot, 0));
    }
    // The CSV header row names just its columns, so there is no place for the languages or the
    // name of the original file.
    if (format != ExchangeFormat::Csv) {
        QCOMPARE(read.sourceLanguage, u"en"_s);
        QCOMPARE(read.targetLanguage, u"ru"_s);
        QCOMPARE(read.original, u"ru.gz"_s);
    }
}

void TestExchangeFormats::roundTripOfTheSamplePack_data()
{
    addFormats();
}

// Takes three languages of the sample pack out to a file and back, then encodes the result and
// compares it with the pack's own file. The layout comes from the index, the texts from the
// language files.
void TestExchangeFormats::roundTripOfTheSamplePack()
{
    QFETCH(ExchangeFormat, format);
    // The build defines this macro; it has to be a string literal for QStringLiteral to accept it.
    const QString pack = QStringLiteral(KORVEX_SAMPLE_PACK);
    const std::optional<IndexFile> index = ReadIndexFile(pack + u"/HeaderInfo.bin"_s);
    QVERIFY(index);
    for (const QString &language : {u"en.gz"_s, u"ru.gz"_s, u"el.gz"_s}) {
        MemoryStringTable table;
        // Sets up the table from the index before any texts are read into it.
        LayOutStringTable(table, *index, {});
        // Copied while the table has its layout but no texts of the language yet, so that the
        // reference starts from the same layout and is filled from the English file alone. For
        // en.gz both tables then hold the same texts, which tests sources equal to their
        // translations.
        MemoryStringTable english = table;
        ReadLanguageFile(table, index->itemCount, pack + u'/' + language);
        ReadLanguageFile(english, index->itemCount, pack + u"/en.gz"_s);
        const MemoryStringTable imported = throughFile(format, table, index->itemCount, &english);
        // Both sides are inflated first, since equal content can be packed into different
        // compressed bytes by different encoders.
        QCOMPARE(fixtures::zlibInflate(EncodeLanguageFile(imported, index->itemCount)),
                 fixtures::zlibInflate(testfiles::readFile(pack + u'/' + language)));
    }
}

void TestExchangeFormats::roundTripOfAwkwardTexts_data()
{
    addFormats();
}

// Runs each format twice, with a reference and without one, because the source texts that go into
// the file are different in the two cases.
void TestExchangeFormats::roundTripOfAwkwardTexts()
{
    QFETCH(ExchangeFormat, format);
    const std::vector<Row> rows = awkwardRows();
    const MemoryStringTable language = checkfixtures::tableOf(rows);
    const MemoryStringTable reference = checkfixtures::tableOf(awkwardReference());
    const qint32 count = qint32(rows.size());
    const std::vector<const StringTable *> sources{&reference, nullptr};
    for (const StringTable *source : sources) {
        const MemoryStringTable imported = throughFile(format, language, count, source);
        // The encoded bytes can be compared directly here, as both sides come from the same
        // encoder.
        QCOMPARE(EncodeLanguageFile(imported, count), EncodeLanguageFile(language, count));
    }
}

// A lone surrogate has no UTF-8 form and the control character 7 is not allowed in XML 1.0. Such
// texts are listed as left out, and their rows are exported with an empty translation.
void TestExchangeFormats::textsUtf8CannotCarryGoOutUntranslated()
{
    const MemoryStringTable language =
        checkfixtures::tableOf({{u"9"_s, u"ok"_s}, {u"9"_s, u"a"_s + QChar(0xD83D)}, {u"9"_s, u"bell"_s + QChar(7)}});
    const LanguageExport exported = ExportLanguage(language, 3, nullptr, {u"ru"_s, {}, u"ru.gz"_s});
    // leftOut holds item numbers, which count from 1, while the document's rows count from 0: item
    // 2 is rows[1] below.
    QCOMPARE(exported.leftOut, (std::vector<qint32>{2, 3}));
    QCOMPARE(exported.document.rows[1].text, QString());
    // There is no reference here, so the source shows the item's own text, with the replacement
    // character in place of the lone surrogate.
    QCOMPARE(exported.document.rows[1].source, u"a"_s + QChar(QChar::ReplacementCharacter));
    // Written and read back, they are untranslated rows: an import keeps their texts.
    const ExchangeDocument read =
        LoadExchange(ExchangeFormat::Xliff, SaveExchange(ExchangeFormat::Xliff, exported.document), u"file"_s);
    // Starts as a full copy of the language. An import that wrote the empty translations would
    // erase the two texts, and the comparisons below would fail.
    MemoryStringTable target = language;
    QVERIFY(ImportLanguage(target, 3, read, false).refused.empty());
    QCOMPARE(target.cell(2, 2), language.cell(2, 2));
    QCOMPARE(target.cell(2, 3), language.cell(2, 3));
}

// Each file nests something 400,000 levels deep in a different place, so that each part of the
// reader which goes down into elements or entities gets its turn. All of them still have to give
// item 1 with the text "b".
void TestExchangeFormats::readsNestingOfAnyDepth_data()
{
    QTest::addColumn<QByteArray>("file");
    const QByteArray unit = "<trans-unit resname=\"1\"><source>a</source><target>b</target></trans-unit>";
    QTest::newRow("unit inside nested <body>") << nested("<xliff><file>", "<body>", unit, "</body>", "</file></xliff>");
    QTest::newRow("unit inside nested <group>")
        << nested("<xliff><file><body>", "<group>", unit, "</group>", "</body></file></xliff>");
    // The deep part is an unknown element ahead of the file element; it has to be passed over
    // without losing the unit that follows.
    QTest::newRow("nested element before the file")
        << nested("<xliff>", "<x>", "", "</x>", "<file><body>" + unit + "</body></file></xliff>");
    // The target stands before the deep part, so its text has to survive until the unit is closed.
    QTest::newRow("nested element in a unit")
        << nested("<xliff><file><body><trans-unit resname=\"1\"><target>b</target>", "<alt-trans>", "", "</alt-trans>",
                  "</trans-unit></body></file></xliff>");
    // The unit has neither id nor resname. Its item is the "1" in the context element, with the
    // deep part following inside that same element.
    QTest::newRow("nested element in the location of a unit")
        << nested("<xliff><file><body><trans-unit><target>b</target><context-group name=\"po-reference\">"
                  "<context context-type=\"sourcefile\">1",
                  "<x>", "", "</x>", "</context></context-group></trans-unit></body></file></xliff>");
    // Builds 100,000 entities, e0 to e99999. The first is "b" and each of the others is just a
    // reference to the one before, so the chain is deep but its expansion stays one character
    // long. The target names the last one.
    QByteArray entities = "<!DOCTYPE xliff [<!ENTITY e0 \"b\">";
    for (qsizetype k = 1; k < DeepNesting / 4; ++k)
        entities += "<!ENTITY e" + QByteArray::number(k) + " \"&e" + QByteArray::number(k - 1) + ";\">";
    QTest::newRow("entities that name each other")
        << QByteArray(entities + "]>\n<xliff><file><body><trans-unit resname=\"1\"><target>&e"
                      + QByteArray::number(DeepNesting / 4 - 1) + ";</target></trans-unit></body></file></xliff>");
}

void TestExchangeFormats::readsNestingOfAnyDepth()
{
    QFETCH(QByteArray, file);
    const ExchangeDocument document = LoadExchange(ExchangeFormat::Xliff, file, u"f.xlf"_s);
    // One row exactly: nothing in the nested part may be taken for another unit.
    QCOMPARE(document.rows.size(), size_t(1));
    QCOMPARE(document.rows[0].item, u"1"_s);
    QCOMPARE(document.rows[0].text, u"b"_s);
}

// Files in the shapes that other programs produce. fuzzyRow is the index, counted from 0, of the
// one row that has to be marked fuzzy, or -1 when there is none.
void TestExchangeFormats::readsWhatOtherToolsWrite_data()
{
    QTest::addColumn<ExchangeFormat>("format");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("fuzzyRow");

    // Both strings are split over several lines and joined without the CR LF of the file; the line
    // break in the result comes from the written \n. The entry behind #~ gives no row.
    QTest::newRow("PO wrapped by msgcat, CR LF line ends, obsolete entry")
        << ExchangeFormat::Po
        << QByteArray("msgid \"\"\r\nmsgstr \"\"\r\n\"Language: ru\\n\"\r\n\r\n"
                      "#: 1\r\nmsgctxt \"1\"\r\nmsgid \"\"\r\n\"Call ended\\n\"\r\n\"Duration\"\r\nmsgstr \"\"\r\n"
                      "\"Вызов\\n\"\r\n\"завершён\"\r\n\r\n"
                      "#~ msgctxt \"9\"\r\n#~ msgid \"Old\"\r\n#~ msgstr \"Старый\"\r\n")
        << QStringList{u"1"_s} << QStringList{u"Вызов\nзавершён"_s} << -1;
    // Without a msgctxt the location gives the item, so two entries with the same msgid stay apart
    // as items 2 and 3. The header is marked fuzzy too, but it gives no row, so the fuzzy row has
    // index 1.
    QTest::newRow("PO without contexts, items as locations (xliff2po)")
        << ExchangeFormat::Po
        << QByteArray("#, fuzzy\nmsgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                      "#: 2\nmsgid \"OK\"\nmsgstr \"Да\"\n\n#: 3\n#, fuzzy\nmsgid \"OK\"\nmsgstr \"Ладно\"\n")
        << QStringList{u"2"_s, u"3"_s} << QStringList{u"Да"_s, u"Ладно"_s} << 1;
    // An empty msgid without context would look like a second header; the location "5" makes it an
    // entry. The damaged file "PO with a second header" shows the case without one.
    QTest::newRow("PO entry of an empty reference without context, its item as location")
        << ExchangeFormat::Po
        << QByteArray("msgid \"\"\nmsgstr \"Language: ru\\n\"\n\n#: 5\nmsgid \"\"\nmsgstr \"Ещё\"\n\n"
                      "#: 6\nmsgid \"OK\"\nmsgstr \"Да\"\n")
        << QStringList{u"5"_s, u"6"_s} << QStringList{u"Ещё"_s, u"Да"_s} << -1;
    // A numeric id serves as the item. The id "ok-button" is no number, so that row is still read
    // but with an empty item.
    QTest::newRow("XLIFF whose units name their items by id alone")
        << ExchangeFormat::Xliff
        << QByteArray("<xliff version=\"1.2\"><file><body><trans-unit id=\"4\"><source>OK</source>"
                      "<target>Да</target></trans-unit><trans-unit id=\"ok-button\"><source>OK</source>"
                      "<target>Ладно</target></trans-unit></body></file></xliff>")
        << QStringList{u"4"_s, QString()} << QStringList{u"Да"_s, u"Ладно"_s} << -1;
    // The ids here number the units of the PO, header included, so "2" is not the item. The row
    // comes back with an empty item, in contrast to the case before, and the header unit gives no
    // row.
    QTest::newRow("XLIFF made from a PO, whose ids count its units")
        << ExchangeFormat::Xliff
        << QByteArray("<xliff version=\"1.1\"><file original=\"ru.po\"><body>"
                      "<trans-unit id=\"1\" restype=\"x-gettext-domain-header\"><source>Language: ru</source>"
                      "</trans-unit><trans-unit id=\"2\"><source>OK</source><target>Да</target></trans-unit>"
                      "</body></file></xliff>")
        << QStringList{QString()} << QStringList{u"Да"_s} << -1;
    // The items are the 7 and 8 of the locations and not the ids 2 and 3. The second unit is
    // marked as unfinished, both by approved and by its state, and has to come back as fuzzy.
    QTest::newRow("XLIFF 1.1 in groups, items as po-reference (po2xliff)")
        << ExchangeFormat::Xliff << QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?>
<xliff xmlns="urn:oasis:names:tc:xliff:document:1.1" version="1.1">
<file original="x.po" source-language="en-US" datatype="po">
<body><trans-unit id="1" restype="x-gettext-domain-header"><source>Language: ru</source></trans-unit>
<group><trans-unit xml:space="preserve" id="2" approved="yes"><source>OK</source>
<target state="translated">Да</target>
<context-group name="po-reference" purpose="location"><context context-type="sourcefile">7</context></context-group>
</trans-unit><trans-unit id="3" approved="no"><source>Back</source><target state="needs-translation">Назад</target>
<context-group name="po-reference" purpose="location"><context context-type="sourcefile">8</context></context-group>
</trans-unit></group></body></file></xliff>)")
        << QStringList{u"7"_s, u"8"_s} << QStringList{u"Да"_s, u"Назад"_s} << 1;
    // The document type names an external file, but the entity used in the target is declared in
    // this one, so the text can be completed from the file itself.
    QTest::newRow("XLIFF 1.0 with the document type of its standard and an entity of its own")
        << ExchangeFormat::Xliff
        << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE xliff PUBLIC \"-//XLIFF//DTD XLIFF//EN\" "
                      "\"http://www.oasis-open.org/committees/xliff/documents/xliff.dtd\" "
                      "[<!ENTITY brand \"Korvex\">]>\n<xliff version=\"1.0\"><file><body><trans-unit id=\"3\">"
                      "<source>OK</source><target>&brand; &amp; Co</target></trans-unit></body></file></xliff>")
        << QStringList{u"3"_s} << QStringList{u"Korvex & Co"_s} << -1;
    // The byte order mark must not become part of the first column name, and "Item" is accepted
    // with a capital. The CR LF inside the quotes is read as a plain LF, and the blank line
    // between the records gives no row.
    QTest::newRow("CSV with its columns reordered, a BOM, LF records and CR LF inside quotes")
        << ExchangeFormat::Csv << QByteArray("\xEF\xBB\xBFtext,Item\n\"two\r\nlines\",5\n\nplain,6\n")
        << QStringList{u"5"_s, u"6"_s} << QStringList{u"two\nlines"_s, u"plain"_s} << -1;
}

void TestExchangeFormats::readsWhatOtherToolsWrite()
{
    QFETCH(ExchangeFormat, format);
    QFETCH(QByteArray, file);
    QFETCH(QStringList, items);
    QFETCH(QStringList, texts);
    QFETCH(int, fuzzyRow);
    const ExchangeDocument document = LoadExchange(format, file, u"file"_s);
    QStringList readItems;
    QStringList readTexts;
    for (const ExchangeRow &row : document.rows) {
        readItems.append(row.item);
        readTexts.append(row.text);
        // The position comes from the address of the row inside the vector, so the loop has to go
        // by reference. With a fuzzyRow of -1 every row is expected not to be fuzzy.
        QCOMPARE(row.fuzzy, qsizetype(&row - document.rows.data()) == fuzzyRow);
    }
    QCOMPARE(readItems, items);
    QCOMPARE(readTexts, texts);
}

// Each message is the expected beginning of the error text, with file name and line. Where it
// stops right after the line, the wording that follows is left open.
void TestExchangeFormats::damagedFileNamesTheLine_data()
{
    QTest::addColumn<ExchangeFormat>("format");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");
    const QByteArray unit = "<trans-unit id=\"1\" resname=\"1\"><source>a</source>";

    QTest::newRow("XLIFF that is no XML") << ExchangeFormat::Xliff << QByteArray("item,text\n") << u"f.xlf:1: "_s;
    QTest::newRow("XLIFF of another root") << ExchangeFormat::Xliff << QByteArray("<?xml version=\"1.0\"?>\n<tmx/>")
                                           << u"f.xlf:2: the root element is <tmx>, not <xliff>"_s;
    QTest::newRow("XLIFF cut short") << ExchangeFormat::Xliff
                                     << QByteArray("<xliff><file><body>\n" + unit + "\n<target>b</tar")
                                     << u"f.xlf:3: "_s;
    QTest::newRow("XLIFF cut short inside an element, told where the element opens")
        << ExchangeFormat::Xliff << QByteArray("<xliff><file><body>\n" + unit + "\n<target>b\n\nc")
        << u"f.xlf:3: the file ends before the <target> opened here is closed; is it cut short?"_s;
    QTest::newRow("XLIFF cut short inside a declaration, told where it starts")
        << ExchangeFormat::Xliff << QByteArray("<xliff><header><!ENTITY\n")
        << u"f.xlf:1: the file ends inside the markup \"<!ENTITY\" that starts here"_s;
    // A file with nothing but a line break counts as empty.
    QTest::newRow("XLIFF that is empty") << ExchangeFormat::Xliff << QByteArray("\n")
                                         << u"f.xlf:1: the file is empty"_s;
    QTest::newRow("XLIFF with a lone ampersand, not the parser's words")
        << ExchangeFormat::Xliff << QByteArray("<xliff><file><body>\n" + unit + "\n<target>Tom & Jerry</target>")
        << u"f.xlf:3: a lone \"&\", which starts an entity in XML: write it as \"&amp;\""_s;
    QTest::newRow("XLIFF with an entity without its semicolon")
        << ExchangeFormat::Xliff << QByteArray("<xliff><file><body>\n" + unit + "\n<target>Tom &amp Jerry</target>")
        << u"f.xlf:3: \"&amp\" has no \";\" at its end; a lone \"&\" is written \"&amp;\""_s;
    // XML itself defines five named entities, and this one belongs to HTML. Without a document
    // type nothing could declare it; the case with an external one further down gets another
    // message.
    QTest::newRow("XLIFF with an HTML entity")
        << ExchangeFormat::Xliff << QByteArray("<xliff><file><body>\n" + unit + "\n<target>a&nbsp;b</target>")
        << u"f.xlf:3: \"&nbsp;\" is no entity that XML knows (it knows &amp; &lt; &gt; &quot; &apos;): "_s
           u"write the character itself"_s;
    QTest::newRow("XLIFF with a character reference XML cannot carry")
        << ExchangeFormat::Xliff << QByteArray("<xliff><file><body>\n" + unit + "\n<target>a&#1;</target>")
        << u"f.xlf:3: \"&#1;\" stands for no character that XML can carry"_s;
    QTest::newRow("XLIFF with a lone less-than sign")
        << ExchangeFormat::Xliff << QByteArray("<xliff><file><body>\n" + unit + "\n<target>1 < 2</target>")
        << u"f.xlf:3: a lone \"<\", which starts a tag in XML: write it as \"&lt;\""_s;
    QTest::newRow("XLIFF whose element is closed by another's tag, told where it opens")
        << ExchangeFormat::Xliff << QByteArray("<xliff><file><body>\n" + unit + "\n<target>b\nc</source></trans-unit>")
        << u"f.xlf:3: the <target> opened here is closed by </source>; an element ends with the tag of its own name"_s;
    QTest::newRow("XLIFF with an attribute value out of quotes")
        << ExchangeFormat::Xliff << QByteArray("<xliff><file><body>\n\n<trans-unit resname=7>")
        << u"f.xlf:3: the value of resname is not in double quotes: write resname=\"...\""_s;
    QTest::newRow("XLIFF with a raw control character")
        << ExchangeFormat::Xliff << QByteArray("<xliff><file><body>\n" + unit + "\n<target>a\x01</target>")
        << u"f.xlf:3: the control character \\x01, which XML cannot carry: remove it"_s;
    // A pack holds plain text, so markup in a target is an error and is not dropped silently.
    QTest::newRow("XLIFF with markup in a target")
        << ExchangeFormat::Xliff
        << QByteArray("<xliff><file><body>\n" + unit + "\n<target>a <g id=\"1\">b</g></target>")
        << u"f.xlf:3: <target> holds the markup <g>, which a pack cannot keep"_s;
    // The prefix in the file is k, while the message says korvex: the attribute is recognised by
    // its namespace and not by its prefix.
    QTest::newRow("XLIFF slot that is no number")
        << ExchangeFormat::Xliff
        << QByteArray("<xliff xmlns:k=\"urn:korvex:pack\"><file><body>\n<trans-unit k:slot=\"x\"/>")
        << u"f.xlf:2: korvex:slot=\"x\" is not a number"_s;
    // U+009B is a character that XML 1.0 lets through as a reference, so it reaches the number
    // check. The message shows it as \x9B and not as the raw control character.
    QTest::newRow("XLIFF slot with a control character")
        << ExchangeFormat::Xliff
        << QByteArray("<xliff xmlns:k=\"urn:korvex:pack\"><file><body>\n<trans-unit k:slot=\"&#x9B;2J\"/>")
        << u"f.xlf:2: korvex:slot=\"\\x9B2J\" is not a number"_s;
    QTest::newRow("XLIFF of nested <body> that never end")
        << ExchangeFormat::Xliff << QByteArray("<xliff><file>" + QByteArray("<body>").repeated(DeepNesting))
        << u"f.xlf:1: "_s;
    QTest::newRow("XLIFF with an external entity in a target")
        << ExchangeFormat::Xliff
        << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE xliff [\n<!ENTITY ok \"fine\">\n"
                      "<!ENTITY x SYSTEM \"file:///etc/passwd\">\n]>\n<xliff><file><body>\n"
                      "<trans-unit resname=\"1\"><source>a</source><target>&x;</target></trans-unit>\n"
                      "</body></file></xliff>")
        << u"f.xlf:4: the entity \"x\" is external; external entities are not read"_s;
    // The name might be declared in the external document type, which is not read, so the line
    // told is that of its use, 4.
    QTest::newRow("XLIFF with an entity of an external document type in a target")
        << ExchangeFormat::Xliff
        << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE xliff SYSTEM \"xliff.dtd\">\n<xliff><file><body>\n"
                      "<trans-unit resname=\"1\"><source>a</source><target>a&nbsp;b</target></trans-unit>\n"
                      "</body></file></xliff>")
        << u"f.xlf:4: the entity &nbsp; is not declared in the file; external entities are not read"_s;
    // The byte E9 starts a sequence of three bytes in UTF-8, but a tag follows it. The line breaks
    // before it have to be counted although the file as a whole cannot be decoded.
    QTest::newRow("XLIFF that is not UTF-8 on its fourth line")
        << ExchangeFormat::Xliff
        << QByteArray("<xliff><file><body>\n\n\n<trans-unit resname=\"1\"><target>\xE9</target>")
        << u"f.xlf:4: the file is not valid UTF-8"_s;
    // XLIFF is accepted in UTF-16 when a byte order mark says so, whereas PO and CSV files in
    // UTF-16 are turned down. The line is that of the opened element, counted in the decoded text.
    QTest::newRow("XLIFF in UTF-16 with a mismatched tag")
        << ExchangeFormat::Xliff << utf16WithMark(u"<xliff><file>\n<body>\n</file>"_s)
        << u"f.xlf:2: the <body> opened here is closed by </file>"_s;

    QTest::newRow("PO string without its closing quote")
        << ExchangeFormat::Po << QByteArray("msgctxt \"1\"\nmsgid \"a\nmsgstr \"b\"\n")
        << u"f.po:2: a string without its closing double quote at the end of the line"_s;
    QTest::newRow("PO string with a double quote not escaped")
        << ExchangeFormat::Po << QByteArray("msgctxt \"1\"\nmsgid \"a\"\nmsgstr \"say \"hi\"\"\n")
        << u"f.po:3: a double quote inside a string: write it as \\\""_s;
    QTest::newRow("PO text after a keyword that is not quoted")
        << ExchangeFormat::Po << QByteArray("msgctxt \"1\"\nmsgid \"a\"\nmsgstr b\n")
        << u"f.po:3: a text that does not start with a double quote; every string is written \"...\""_s;
    // The context is part of what identifies an entry, so it has to be known before the msgid; the
    // line told is that of the late msgctxt.
    QTest::newRow("PO msgctxt after its msgid")
        << ExchangeFormat::Po << QByteArray("msgid \"a\"\nmsgctxt \"1\"\nmsgstr \"b\"\n")
        << u"f.po:2: msgctxt after the msgid of its entry; it comes before it"_s;
    QTest::newRow("PO unknown keyword") << ExchangeFormat::Po << QByteArray("msgid \"a\"\nmsgtext \"b\"\n")
                                        << u"f.po:2: unknown keyword \"msgtext\""_s;
    QTest::newRow("PO msgstr without msgid")
        << ExchangeFormat::Po << QByteArray("\n\nmsgstr \"b\"\n") << u"f.po:3: msgstr without a msgid before it"_s;
    QTest::newRow("PO entry without msgstr")
        << ExchangeFormat::Po << QByteArray("#: 1\nmsgid \"a\"\n\nmsgid \"b\"\nmsgstr \"\"\n")
        << u"f.po:1: an entry without msgstr"_s;
    QTest::newRow("PO plural forms") << ExchangeFormat::Po
                                     << QByteArray("msgid \"a\"\nmsgid_plural \"as\"\nmsgstr[0] \"b\"\n")
                                     << u"f.po:2: plural forms (msgid_plural), which a pack does not have"_s;
    QTest::newRow("PO escape that is not read") << ExchangeFormat::Po << QByteArray("msgid \"a\"\nmsgstr \"\\x41\"\n")
                                                << u"f.po:2: the escape \\x, which is not read"_s;
    QTest::newRow("PO with a second header")
        << ExchangeFormat::Po
        << QByteArray("msgid \"\"\nmsgstr \"Language: ru\\n\"\n\n#, fuzzy\nmsgid \"\"\nmsgstr \"Ещё\"\n")
        << u"f.po:4: a second header entry (an empty msgid without msgctxt or an item)"_s;
    QTest::newRow("PO in another charset")
        << ExchangeFormat::Po
        << QByteArray("msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n\n"
                      "msgid \"a\"\nmsgstr \"b\"\n")
        << u"f.po:1: the charset ISO-8859-1; only UTF-8 is read"_s;
    QTest::newRow("PO that is not UTF-8") << ExchangeFormat::Po << QByteArray("msgid \"a\"\n\nmsgstr \"\xE9t\xE9\"\n")
                                          << u"f.po:3: the file is not valid UTF-8"_s;
    // Cutting off the first two bytes removes the mark and leaves ASCII letters that are each
    // followed by a zero byte.
    QTest::newRow("PO in UTF-16 without a byte order mark")
        << ExchangeFormat::Po << utf16WithMark(u"msgctxt \"1\"\nmsgid \"a\"\nmsgstr \"b\"\n"_s).sliced(2)
        << u"f.po:1: the file looks like UTF-16; save it as UTF-8"_s;
    // The length is given because a QByteArray made from a bare literal would end at the zero. The
    // bytes are 10 for the first line and 13 for the second.
    QTest::newRow("PO with a zero byte") << ExchangeFormat::Po << QByteArray("msgid \"a\"\nmsgstr \"b\0c\"\n", 23)
                                         << u"f.po:2: a zero byte, which no text file holds"_s;
    // The escape character is shown as \x1B in the message, so printing the error does not send it
    // to a terminal.
    QTest::newRow("PO keyword with an escape sequence")
        << ExchangeFormat::Po << QByteArray("msgid \"a\"\n\x1B[2Jmsgstr \"b\"\n")
        << u"f.po:2: unknown keyword \"\\x1B[2Jmsgstr\""_s;

    QTest::newRow("CSV quoted field that never ends")
        << ExchangeFormat::Csv << QByteArray("item,text\n1,a\n2,\"b\n\nc\n")
        << u"f.csv:3: a quoted field starts here and never ends: its closing double quote is missing"_s;
    QTest::newRow("CSV quote left open, told where it opens and not where the next quote closes it")
        << ExchangeFormat::Csv << QByteArray("item,text\n1,a\n2,b\n3,\"Hello\n4,d\n5,\"e\"\n")
        << u"f.csv:4: the quoted field that starts here runs on to line 6, where text follows its closing double "_s
           u"quote: is a closing double quote missing here?"_s;
    QTest::newRow("CSV quote left open that makes a record too wide")
        << ExchangeFormat::Csv << QByteArray("item,text\n1,\"a\n2,b\n3,c\",x\n4,d\n")
        << u"f.csv:2: a record of 3 fields under a header of 2; a quoted field of it runs on to line 4: "_s
           u"is its closing double quote missing?"_s;
    QTest::newRow("CSV record of one field")
        << ExchangeFormat::Csv << QByteArray("item,text\n1\n") << u"f.csv:2: a record of 1 field under a header of 2"_s;
    QTest::newRow("CSV quote inside a plain field") << ExchangeFormat::Csv << QByteArray("item,text\n1,a\"b\n")
                                                    << u"f.csv:2: a double quote inside a field that is not quoted"_s;
    QTest::newRow("CSV text after a closing quote") << ExchangeFormat::Csv << QByteArray("item,text\n1,\"a\"b\n")
                                                    << u"f.csv:2: text after the closing double quote of a field: "_s
                                                       u"a double quote inside a field is written twice (\"\")"_s;
    QTest::newRow("CSV record of another width")
        << ExchangeFormat::Csv << QByteArray("item,text\r\n1,\"a\r\nb\"\r\n2,b,c\r\n")
        << u"f.csv:4: a record of 3 fields under a header of 2"_s;
    QTest::newRow("CSV without a text column") << ExchangeFormat::Csv << QByteArray("item,slot\n1,5\n")
                                               << u"f.csv:1: the header row has no \"item\" or no \"text\" column"_s;
    QTest::newRow("CSV slot that is no number") << ExchangeFormat::Csv << QByteArray("item,slot,text\n1,five,a\n")
                                                << u"f.csv:2: the slot \"five\" is not a number"_s;
    QTest::newRow("CSV that is not UTF-8")
        << ExchangeFormat::Csv << QByteArray("item,text\n1,a\n2,\xFF\n") << u"f.csv:3: the file is not valid UTF-8"_s;
    // Even with a mark, CSV is not read in UTF-16; the message asks for UTF-8 instead.
    QTest::newRow("CSV in UTF-16 with a byte order mark")
        << ExchangeFormat::Csv << utf16WithMark(u"item,text\r\n1,a\r\n"_s)
        << u"f.csv:1: the file looks like UTF-16; save it as UTF-8"_s;
    // The field runs over two lines, and the line told is that of its record, 2. The LF is shown
    // as \x0A, which keeps the message on a single line.
    QTest::newRow("CSV slot with control characters and a line break")
        << ExchangeFormat::Csv << QByteArray("item,slot,text\n1,\"\x1B]0;x\x07\n5\",a\n")
        << u"f.csv:2: the slot \"\\x1B]0;x\\x07\\x0A5\" is not a number"_s;
}

// Each file has to be refused with an ExchangeReadError; an exception of another type is not
// caught here.
void TestExchangeFormats::damagedFileNamesTheLine()
{
    QFETCH(ExchangeFormat, format);
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    // The extension just makes up the file name that the message starts with. The reader is chosen
    // by the format.
    const QString extension = format == ExchangeFormat::Xliff ? u"xlf"_s
                              : format == ExchangeFormat::Po  ? u"po"_s
                                                              : u"csv"_s;
    const QString name = u"f."_s + extension;
    try {
        LoadExchange(format, file, name);
        // Reached when nothing was thrown: a damaged file that loads is a failure too.
        QFAIL("the damaged file was read");
    } catch (const ExchangeReadError &error) {
        // The whole message is printed on a mismatch, since the data row holds just its beginning.
        QVERIFY2(error.message().startsWith(message), qPrintable(error.message()));
    }
}

// No application object is created, and the moc output has to follow the class that is defined in
// this source file.
QTEST_APPLESS_MAIN(TestExchangeFormats)
#include "tst_exchangeformats.moc"
