#include "IndexFile.h"
#include "LanguageFile.h"
#include "StringGrid.h"
#include "TestMain.h"

#include <QGlyphRun>
#include <QTextLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

QString samplePath(const QString &name)
{
    return QStringLiteral(KORVEX_SAMPLE_PACK "/") + name;
}

// The characters of `text` that the font, with the fallbacks Qt takes for it, draws
// as the empty box of a missing glyph, each with its code point.
QStringList missingGlyphs(const QString &text, const QFont &font)
{
    QStringList missing;
    for (const char32_t character : text.toUcs4()) {
        const QString single = QString::fromUcs4(&character, 1);
        QTextLayout layout(single, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        for (const QGlyphRun &run : layout.glyphRuns()) {
            if (run.glyphIndexes().contains(0))
                missing.append(single + u" U+"_s + QString::number(character, 16).toUpper());
        }
    }
    return missing;
}

} // namespace

// Every script of the sample pack, its emoji included, must show as letters in the
// grid's font, not as boxes: scripts/install-deps brings the fonts for them.
class TestGridGlyphs : public QObject
{
    Q_OBJECT

private slots:
    void everyCharacterOfThePackHasAGlyph_data();
    void everyCharacterOfThePackHasAGlyph();
};

void TestGridGlyphs::everyCharacterOfThePackHasAGlyph_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("English") << u"en.gz"_s;
    QTest::newRow("Greek, Japanese and emoji") << u"el.gz"_s;
    QTest::newRow("Russian") << u"ru.gz"_s;
}

void TestGridGlyphs::everyCharacterOfThePackHasAGlyph()
{
    QFETCH(QString, file);
    const std::optional<IndexFile> index = ReadIndexFile(samplePath(u"HeaderInfo.bin"_s));
    QVERIFY(index.has_value());
    MemoryStringTable table;
    LayOutStringTable(table, *index, {});
    ReadLanguageFile(table, index->itemCount, samplePath(file));

    // Each distinct character once; line breaks are drawn as marks, not as themselves.
    QSet<char32_t> seen;
    QString characters;
    for (int row = 1; row <= index->itemCount; ++row) {
        for (const char32_t character : table.cell(StringTable::TextColumn, row).toUcs4()) {
            if (character != U'\n' && character != U'\r' && !seen.contains(character)) {
                seen.insert(character);
                characters.append(QString::fromUcs4(&character, 1));
            }
        }
    }
    QVERIFY(!characters.isEmpty());
    characters.append(u'\u21B5');

    const StringGrid grid;
    const QStringList missing = missingGlyphs(characters, grid.font());
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u", "_s)));
}

KORVEX_TEST_MAIN(TestGridGlyphs)
#include "tst_gridglyphs.moc"
