#include "FileBytes.h"
#include "FileSizeLimit.h"
#include "RuntimeErrors.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace testfiles;

namespace {

QByteArray incompressible(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(7);
    generator.fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4);
    return bytes;
}

QStringList entries(const QString &directory)
{
    return QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
}

mode_t modeOf(const QString &path)
{
    struct stat status
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : mode_t(-1);
}

QString createError(const QString &path, const QString &reason)
{
    return u"Cannot create file \"%1\". %2"_s.arg(path, reason);
}

} // namespace

class TestFileBytes : public QObject
{
    Q_OBJECT

private slots:
    void fullDiskKeepsTheOlderFile_data();
    void fullDiskKeepsTheOlderFile();
    void fullTmpfsKeepsTheOlderFile();
    void linkIsReplacedNotWrittenThrough_data();
    void linkIsReplacedNotWrittenThrough();
    void linkedSaveFolderIsFollowed();
    void permissionsOfTheReplacedFileStay();
    void unwritableFolderNamesTheReason();
};

void TestFileBytes::fullDiskKeepsTheOlderFile_data()
{
    QTest::addColumn<qsizetype>("size");
    // Small enough to sit whole in a file object's buffer, whose late flush would go unseen.
    QTest::newRow("a save of 2 KiB, as the sample pack's") << qsizetype(2048);
    QTest::newRow("a save past any buffer") << qsizetype(1 << 20);
}

void TestFileBytes::fullDiskKeepsTheOlderFile()
{
    QFETCH(qsizetype, size);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"ru.gz"_s);
    writeFile(path, "the older save");
    try {
        const FileSizeLimit limit(1000);
        SaveWholeFile(path, incompressible(size));
        QFAIL("no error raised");
    } catch (const FileCreateError &error) {
        QCOMPARE(error.message(), createError(path, u"File too large"_s));
    }
    QCOMPARE(readFile(path), QByteArray("the older save"));
    QCOMPARE(entries(dir.path()), QStringList{u"ru.gz"_s});
}

void TestFileBytes::fullTmpfsKeepsTheOlderFile()
{
    QTemporaryDir dir;
    const QByteArray mountPoint = QFile::encodeName(dir.path());
    if (::geteuid() != 0 || ::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP("a small file system needs root to be mounted");
    const auto unmount = qScopeGuard([&] { ::umount(mountPoint.constData()); });
    const QString path = dir.filePath(u"ru.gz"_s);
    writeFile(path, "the older save");
    for (const qsizetype size : {qsizetype(16 * 1024), qsizetype(200 * 1024)}) {
        // Fill the disk but for a few KiB, so that even a small save cannot fit.
        writeFile(dir.filePath(u"filler"_s), QByteArray(48 * 1024 + (size < 65536 ? 8 * 1024 : 0), 'f'));
        try {
            SaveWholeFile(path, incompressible(size));
            QFAIL("no error raised");
        } catch (const FileCreateError &error) {
            QCOMPARE(error.message(), createError(path, u"No space left on device"_s));
        }
        QCOMPARE(readFile(path), QByteArray("the older save"));
        QCOMPARE(entries(dir.path()), (QStringList{u"filler"_s, u"ru.gz"_s}));
        QFile::remove(dir.filePath(u"filler"_s));
    }
}

void TestFileBytes::linkIsReplacedNotWrittenThrough_data()
{
    QTest::addColumn<QString>("linkTarget");
    QTest::newRow("link to the pack's original") << u"../ru.gz"_s;
    QTest::newRow("link to a file elsewhere") << u"elsewhere/notes.txt"_s;
    QTest::newRow("dangling link") << u"../nowhere/new.gz"_s;
}

void TestFileBytes::linkIsReplacedNotWrittenThrough()
{
    QFETCH(QString, linkTarget);
    QTemporaryDir pack;
    QDir(pack.path()).mkdir(u"SAVED_LANGUAGES"_s);
    QDir(pack.path()).mkpath(u"SAVED_LANGUAGES/elsewhere"_s);
    writeFile(pack.filePath(u"ru.gz"_s), "original");
    writeFile(pack.filePath(u"SAVED_LANGUAGES/elsewhere/notes.txt"_s), "notes");
    const QString path = pack.filePath(u"SAVED_LANGUAGES/ru.gz"_s);
    QVERIFY(QFile::link(linkTarget, path));

    SaveWholeFile(path, "saved");

    const QFileInfo saved(path);
    QVERIFY(!saved.isSymLink());
    QVERIFY(saved.isFile());
    QCOMPARE(readFile(path), QByteArray("saved"));
    QCOMPARE(readFile(pack.filePath(u"ru.gz"_s)), QByteArray("original"));
    QCOMPARE(readFile(pack.filePath(u"SAVED_LANGUAGES/elsewhere/notes.txt"_s)), QByteArray("notes"));
    QVERIFY(!QFileInfo::exists(pack.filePath(u"nowhere"_s)));
}

void TestFileBytes::linkedSaveFolderIsFollowed()
{
    QTemporaryDir pack;
    QTemporaryDir elsewhere;
    QVERIFY(QFile::link(elsewhere.path(), pack.filePath(u"SAVED_LANGUAGES"_s)));
    SaveWholeFile(pack.filePath(u"SAVED_LANGUAGES/ru.gz"_s), "saved");
    QCOMPARE(readFile(elsewhere.filePath(u"ru.gz"_s)), QByteArray("saved"));
    QVERIFY(QFileInfo(pack.filePath(u"SAVED_LANGUAGES"_s)).isSymLink());
}

void TestFileBytes::permissionsOfTheReplacedFileStay()
{
    QTemporaryDir dir;
    const QString kept = dir.filePath(u"kept.gz"_s);
    writeFile(kept, "old");
    QCOMPARE(::chmod(QFile::encodeName(kept).constData(), 0640), 0);
    SaveWholeFile(kept, "new");
    QCOMPARE(modeOf(kept), mode_t(0640));

    // A new file is made as any other: read and write for all, less the process's mask.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const QString fresh = dir.filePath(u"fresh.gz"_s);
    SaveWholeFile(fresh, "new");
    QCOMPARE(modeOf(fresh), mode_t(0666 & ~mask));
}

void TestFileBytes::unwritableFolderNamesTheReason()
{
    if (::geteuid() == 0)
        QSKIP("root writes into every folder");
    QTemporaryDir dir;
    const QString path = dir.filePath(u"ru.gz"_s);
    writeFile(path, "older");
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const auto writable = qScopeGuard([&] {
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    });
    try {
        SaveWholeFile(path, "new");
        QFAIL("no error raised");
    } catch (const FileCreateError &error) {
        QCOMPARE(error.message(), createError(path, u"Permission denied"_s));
    }
    QCOMPARE(readFile(path), QByteArray("older"));
}

QTEST_GUILESS_MAIN(TestFileBytes)
#include "tst_filebytes.moc"
