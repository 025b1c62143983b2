// The sample pack in examples/ is written by a Python script of its own, so reading it
// and writing it back checks the codec against a second, independent implementation.

#include "IndexFile.h"
#include "LanguageFile.h"
#include "PackFixtures.h"
#include "TestFiles.h"

#include <QFile>
#include <QTest>

using testfiles::readFile;

namespace {

QString samplePath(const QString &name)
{
    return QStringLiteral(KORVEX_SAMPLE_PACK "/") + name;
}

} // namespace

class TestSamplePack : public QObject
{
    Q_OBJECT

private slots:
    void readsAndWritesBackTheSameContent_data();
    void readsAndWritesBackTheSameContent();
};

void TestSamplePack::readsAndWritesBackTheSameContent_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::newRow("English") << QStringLiteral("en.gz") << 1 << QStringLiteral("Messages");
    QTest::newRow("Russian, line break") << QStringLiteral("ru.gz") << 28
                                         << QStringLiteral("Вызов завершён\nДлительность");
    QTest::newRow("Japanese, outside the BMP") << QStringLiteral("el.gz") << 26
                                               << QStringLiteral("絵文字 ") + QString::fromUcs4(U"\U0001F600");
    QTest::newRow("Greek, numbered") << QStringLiteral("el.gz") << 30 << QStringLiteral("Μηνύματα 1");
}

void TestSamplePack::readsAndWritesBackTheSameContent()
{
    QFETCH(QString, file);
    QFETCH(int, row);
    QFETCH(QString, text);
    const std::optional<IndexFile> index = ReadIndexFile(samplePath(QStringLiteral("HeaderInfo.bin")));
    QVERIFY(index.has_value());
    QCOMPARE(index->itemCount, 300);

    MemoryStringTable table;
    LayOutStringTable(table, *index, {});
    ReadLanguageFile(table, index->itemCount, samplePath(file));
    QCOMPARE(table.cell(2, row), text);

    const QByteArray original = fixtures::zlibInflate(readFile(samplePath(file)));
    QCOMPARE(fixtures::zlibInflate(EncodeLanguageFile(table, index->itemCount)), original);
}

QTEST_GUILESS_MAIN(TestSamplePack)
#include "tst_samplepack.moc"
