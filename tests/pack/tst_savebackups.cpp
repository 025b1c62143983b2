/*
 * Runs KeepBackup on real files in a temporary folder, then checks which files the backup folder
 * holds and what is in them. init() gives each test and each data row a new folder with one ru.gz
 * in it. The time of a backup is passed in by the test, so the expected names can be written out
 * in full. The last test makes KeepBackup fail in three ways and checks the message of the
 * RuntimeError and that no partial backup stays.
 */
#include "FileSizeLimit.h"
#include "RuntimeErrors.h"
#include "SaveBackups.h"
#include "TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <thread>

using namespace Qt::Literals::StringLiterals;
using namespace testfiles;

namespace {

// Appears in the names as 20261217-180501; the minute 5 and the second 1 show that each part is
// padded to two digits.
const QDateTime Evening(QDate(2026, 12, 17), QTime(18, 5, 1));

QStringList namesIn(const QString &folder)
{
    // Hidden files are listed too, so a leftover under a dotted name would also fail a comparison.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

class TestSaveBackups : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void keptUnderTheLanguageAndTheTime();
    void twoSavesInOneSecondKeepBoth();
    void onlyTheLastTenOfALanguageStay();
    void foldersMadeByTwoAtOnce();
    void failuresNameWhatAndWhy_data();
    void failuresNameWhatAndWhy();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }

    // Optional so that init() can replace it: emplace() destroys the old QTemporaryDir, which
    // removes its folder, before it makes the next.
    std::optional<QTemporaryDir> m_dir;
};

void TestSaveBackups::init()
{
    m_dir.emplace();
    writeFile(path(u"ru.gz"_s), "the save of this morning");
}

void TestSaveBackups::keptUnderTheLanguageAndTheTime()
{
    // None of the three folder levels exists yet, so KeepBackup has to make them all.
    KeepBackup(path(u"ru.gz"_s), path(u"state/backups/pack"_s), u"ru.gz"_s, Evening);
    QCOMPARE(namesIn(path(u"state/backups/pack"_s)), QStringList{u"ru-20261217-180501.gz"_s});
    QCOMPARE(readFile(path(u"state/backups/pack/ru-20261217-180501.gz"_s)), QByteArray("the save of this morning"));
    QCOMPARE(readFile(path(u"ru.gz"_s)), QByteArray("the save of this morning"));
}

void TestSaveBackups::twoSavesInOneSecondKeepBoth()
{
    KeepBackup(path(u"ru.gz"_s), path(u"backups"_s), u"ru.gz"_s, Evening);
    writeFile(path(u"ru.gz"_s), "the save of a second later");
    KeepBackup(path(u"ru.gz"_s), path(u"backups"_s), u"ru.gz"_s, Evening);
    // '-' sorts before '.', so the second backup, with -1, is listed ahead of the first.
    QCOMPARE(namesIn(path(u"backups"_s)), (QStringList{u"ru-20261217-180501-1.gz"_s, u"ru-20261217-180501.gz"_s}));
    QCOMPARE(readFile(path(u"backups/ru-20261217-180501.gz"_s)), QByteArray("the save of this morning"));
    QCOMPARE(readFile(path(u"backups/ru-20261217-180501-1.gz"_s)), QByteArray("the save of a second later"));
}

// The oldest go, by their time and not by the order of their names; the files of
// other languages, of look-alike names and of the user stay.
void TestSaveBackups::onlyTheLastTenOfALanguageStay()
{
    const QString folder = path(u"backups"_s);
    QVERIFY(QDir().mkpath(folder));
    // The dated names are older than every backup made below, so they would be the first to go if
    // they were counted as backups of ru.
    const QStringList others{u"de-20200101-000000.gz"_s, u"rux-20200101-000000.gz"_s, u"ru-mine.gz"_s,
                             u"ru-20200101-000000.gz.bak"_s};
    for (const QString &name : others)
        writeFile(folder + u'/' + name, "other");
    // Twelve days and a second backup on the last of them make thirteen, of which ten may stay:
    // days 0 to 2 go, the nine of days 3 to 11 and the -1 one are left.
    for (int save = 0; save < 12; ++save)
        KeepBackup(path(u"ru.gz"_s), folder, u"ru.gz"_s, Evening.addDays(save));
    KeepBackup(path(u"ru.gz"_s), folder, u"ru.gz"_s, Evening.addDays(11)); // a second one of the last second
    QStringList expected = others;
    for (int save = 3; save < 12; ++save)
        expected.append(u"ru-%1.gz"_s.arg(Evening.addDays(save).toString(u"yyyyMMdd-HHmmss"_s)));
    expected.append(u"ru-%1-1.gz"_s.arg(Evening.addDays(11).toString(u"yyyyMMdd-HHmmss"_s)));
    expected.sort();
    QCOMPARE(namesIn(folder), expected);
}

// The journal of the open language and a backup may both make the state folder at the
// same moment: neither may fail for the other's folder.
void TestSaveBackups::foldersMadeByTwoAtOnce()
{
    writeFile(path(u"de.gz"_s), "the other language");
    for (int round = 0; round < 50; ++round) {
        const QString folder = path(u"state%1/backups/pack"_s.arg(round));
        const auto keep = [&](const QString &language, std::exception_ptr &failure) {
            // An exception that leaves a thread's function ends the program, so it is kept here
            // and looked at after join().
            try {
                KeepBackup(path(language), folder, language, Evening);
            } catch (...) {
                failure = std::current_exception();
            }
        };
        std::exception_ptr failed, otherFailed;
        std::thread other([&] { keep(u"de.gz"_s, otherFailed); });
        keep(u"ru.gz"_s, failed);
        other.join();
        QVERIFY(!failed && !otherFailed);
        QCOMPARE(namesIn(folder), (QStringList{u"de-20261217-180501.gz"_s, u"ru-20261217-180501.gz"_s}));
    }
}

void TestSaveBackups::failuresNameWhatAndWhy_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("a folder that cannot be made was not told")
        << u"file in the way"_s << u"Cannot create directory \"%1/backups\". File exists"_s;
    QTest::newRow("a save that cannot be read was not told")
        << u"no save"_s << u"Cannot open file \"%1/gone.gz\". No such file or directory"_s;
    QTest::newRow("a full disk left half a backup")
        << u"full disk"_s << u"Cannot create file \"%1/backups/ru-20261217-180501.gz\". File too large"_s;
}

void TestSaveBackups::failuresNameWhatAndWhy()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    QString source = path(u"ru.gz"_s);
    if (fault == u"file in the way"_s)
        writeFile(path(u"backups"_s), "not a folder");
    if (fault == u"no save"_s)
        source = path(u"gone.gz"_s);
    if (fault == u"full disk"_s)
        QVERIFY(QDir().mkpath(path(u"backups"_s)));
    try {
        // The save has 24 bytes, so a limit of 4 stops the copy partway. The limit ends with the
        // try block, before the checks that follow.
        const std::optional<FileSizeLimit> full =
            fault == u"full disk"_s ? std::optional<FileSizeLimit>(std::in_place, 4) : std::nullopt;
        KeepBackup(source, path(u"backups"_s), u"ru.gz"_s, Evening);
        QFAIL("no error");
    } catch (const RuntimeError &error) {
        QCOMPARE(error.message(), message.arg(m_dir->path()));
    }
    // With a file in the way, backups is a plain file and there is no folder to list.
    if (QFileInfo(path(u"backups"_s)).isDir())
        QCOMPARE(namesIn(path(u"backups"_s)), QStringList());
}

QTEST_APPLESS_MAIN(TestSaveBackups)
#include "tst_savebackups.moc"
