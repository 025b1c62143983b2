// The sample pack in examples/ is written by a Python script of its own, so reading it
// and writing it back checks the codec against a second, independent implementation.
// The compressed bytes written back are our deflater's own; what must hold is that
// every inflater reads the same content from them: zlib, Python's zlib and our
// streaming reader.

#include "IndexFile.h"
#include "LanguageFile.h"
#include "MemoryStream.h"
#include "NeedsInstall.h"
#include "PackFixtures.h"
#include "TestFiles.h"
#include "UtilityPasZlib.h"

#include <QFile>
#include <QProcess>
#include <QTest>

using testfiles::readFile;

namespace {

QString samplePath(const QString &name)
{
    return QStringLiteral(KORVEX_SAMPLE_PACK "/") + name;
}

// The content of a complete zlib stream as Python's zlib inflates it; empty when
// Python cannot be run.
QByteArray pythonInflate(const QByteArray &compressed)
{
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"), QStringLiteral("import sys, zlib\n"
                                                       "d = zlib.decompressobj()\n"
                                                       "out = d.decompress(sys.stdin.buffer.read())\n"
                                                       "if not d.eof or d.unused_data:\n"
                                                       "    sys.exit(1)\n"
                                                       "sys.stdout.buffer.write(out)\n")});
    if (!python.waitForStarted())
        return {};
    python.write(compressed);
    python.closeWriteChannel();
    python.waitForFinished();
    return python.exitCode() == 0 ? python.readAllStandardOutput() : QByteArray("not a complete zlib stream");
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
    QTest::newRow("Japanese, outside the BMP")
        << QStringLiteral("el.gz") << 26 << QStringLiteral("絵文字 ") + QString::fromUcs4(U"\U0001F600");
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
    const QByteArray written = EncodeLanguageFile(table, index->itemCount);
    QCOMPARE(fixtures::zlibInflate(written), original);

    MemoryStream source(written);
    MemoryStream streamed;
    DecompressStream(source, streamed);
    QCOMPARE(streamed.bytes(), original);
    QCOMPARE(source.position(), written.size());

    const QByteArray byPython = pythonInflate(written);
    if (byPython.isEmpty())
        KORVEX_SKIP_UNINSTALLED("python3");
    QCOMPARE(byPython, original);
}

QTEST_GUILESS_MAIN(TestSamplePack)
#include "tst_samplepack.moc"
