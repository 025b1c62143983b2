/*
 * Checks that saving a whole file either replaces the target completely or leaves the older
 * content in place, whatever stops the save. Saves are broken by a size limit, a full tmpfs, a
 * folder without write rights, or in a forked child that meets a seccomp filter. Each test works
 * in a temporary folder of its own and compares the target's bytes, and mostly the folder's
 * entries, with what must remain. The Folder and Kill values of a row become filter rules for the
 * child. After a child was killed, a plain save by the test process must clear what it left.
 */
#include "FileBytes.h"
#include "FileSizeLimit.h"
#include "KilledWrites.h"
#include "RuntimeErrors.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <linux/seccomp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace fixtures;
using namespace testfiles;

// What the folder of a save offers, as the save's child process finds it.
enum class Folder { OffersUnnamedFiles, OffersNoUnnamedFiles, CannotNameUnnamedFiles };
Q_DECLARE_METATYPE(Folder)

namespace {

// The fixed seed gives the same bytes at each call, so a failing run can be repeated. The bytes
// are filled in whole 32-bit numbers, so size must be a multiple of 4: with 10, two numbers would
// be written and the last two bytes stay uninitialized.
QByteArray incompressible(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(7);
    generator.fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4);
    return bytes;
}

QStringList entries(const QString &directory)
{
    // Hidden adds the dot files a broken save leaves, and System adds FIFOs and dangling links,
    // which QDir otherwise omits. The list comes sorted by name, and the tests that compare it
    // with a literal list rely on that order.
    return QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
}

mode_t modeOf(const QString &path)
{
    struct stat status
    {
    };
    // The mask drops the file type and keeps the permission bits with setuid, setgid and sticky. A
    // failed stat gives mode_t(-1), which no masked mode can equal, so a missing file fails the
    // comparison.
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : mode_t(-1);
}

QString createError(const QString &path, const QString &reason)
{
    // Both values go into one arg call, which fills the places in a single pass; a "%2" within the
    // path would be taken for a place if the calls were chained.
    return u"Cannot create file \"%1\". %2"_s.arg(path, reason);
}

QStringList leftovers(const QString &directory)
{
    // Matches the prefix alone, so a temporary file counts whatever follows it in the name.
    return entries(directory).filter(QRegularExpression(u"^\\.korvex-"_s));
}

// Turns the kind of folder into rules for the child. They join those of a Kill, and the first
// match acts; the rows below pair sets that name different system calls.
std::vector<SyscallRule> rulesOf(Folder folder)
{
    switch (folder) {
    case Folder::OffersUnnamedFiles:
        return {};
    case Folder::OffersNoUnnamedFiles:
        return NoUnnamedFileRules();
    // Opening an unnamed file still works here and just the step that names it fails, so the save
    // has to change its way after it has begun. The fixtures:: prefix is needed, since the
    // function of the same name in this unnamed namespace hides the other overloads.
    case Folder::CannotNameUnnamedFiles:
        // As linking through /proc/self/fd answers where /proc is not mounted.
        return fixtures::rulesOf(
            {
#ifdef SYS_link
                SYS_link,
#endif
                SYS_linkat},
            SECCOMP_RET_ERRNO | ENOENT);
    }
    return {};
}

// Where the row means the folder as it is, it must offer unnamed files, or the row
// would prove nothing of them.
bool folderServesTheRow(Folder folder, const QString &directory)
{
    return folder != Folder::OffersUnnamedFiles || offersUnnamedFiles(directory);
}

// Given to QVERIFY2, so an unsuitable folder fails the row instead of skipping it and passing
// unnoticed.
constexpr const char *NoUnnamedFilesHere =
    "the test folder's file system offers no unnamed files (O_TMPFILE); run the test with TMPDIR "
    "on ext4, XFS, Btrfs or tmpfs";

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the rows
// which the test of the same name reads with QFETCH.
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
    void killedSaveLeavesNothing_data();
    void killedSaveLeavesNothing();
    void runningSaveKeepsItsFile_data();
    void runningSaveKeepsItsFile();
    void nextSaveRemovesOnlyItsOwnLeftovers();
    void saveKeepsItsPromisesWithoutUnnamedFiles_data();
    void saveKeepsItsPromisesWithoutUnnamedFiles();
};

void TestFileBytes::fullDiskKeepsTheOlderFile_data()
{
    QTest::addColumn<qsizetype>("size");
    // Small enough to sit whole in a file object's buffer, whose late flush would go unseen.
    QTest::newRow("a save of 2 KiB, as the sample pack's") << qsizetype(2048);
    // Both sizes lie above the limit of 1000 bytes that the test sets, so neither save can
    // succeed.
    QTest::newRow("a save past any buffer") << qsizetype(1 << 20);
}

void TestFileBytes::fullDiskKeepsTheOlderFile()
{
    QFETCH(qsizetype, size);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"ru.gz"_s);
    writeFile(path, "the older save");
    try {
        // The limit object ends with the try block, before the handler and the checks that follow
        // it.
        const FileSizeLimit limit(1000);
        SaveWholeFile(path, incompressible(size));
        QFAIL("no error raised");
    } catch (const FileCreateError &error) {
        QCOMPARE(error.message(), createError(path, u"File too large"_s));
    }
    QCOMPARE(readFile(path), QByteArray("the older save"));
    // An exact list of entries also shows that the failed save took away its own temporary file.
    QCOMPARE(entries(dir.path()), QStringList{u"ru.gz"_s});
}

void TestFileBytes::fullTmpfsKeepsTheOlderFile()
{
    QTemporaryDir dir;
    const QByteArray mountPoint = QFile::encodeName(dir.path());
    // The user is tested first, so mount is tried by root alone; a root without the right to
    // mount, as in many containers, skips as well.
    if (::geteuid() != 0 || ::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP("a small file system needs root to be mounted");
    // Declared after dir, so it runs before dir's destructor: the folder can be removed only once
    // nothing is mounted on it.
    const auto unmount = qScopeGuard([&] { ::umount(mountPoint.constData()); });
    const QString path = dir.filePath(u"ru.gz"_s);
    writeFile(path, "the older save");
    // For the 16 KiB save the filler takes 56 of the 64 KiB and leaves at most 8; for the 200 KiB
    // save it takes 48 and leaves at most 16. Neither save fits.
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
        // Frees the space for the next round, whose filler has another size.
        QFile::remove(dir.filePath(u"filler"_s));
    }
}

void TestFileBytes::linkIsReplacedNotWrittenThrough_data()
{
    // The targets are relative and resolve from SAVED_LANGUAGES, where the link lies: "../ru.gz"
    // is the file in the pack's own folder.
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
    // isFile follows links and would hold for a link to a file as well, so the link itself has to
    // be ruled out first.
    QVERIFY(!saved.isSymLink());
    QVERIFY(saved.isFile());
    QCOMPARE(readFile(path), QByteArray("saved"));
    QCOMPARE(readFile(pack.filePath(u"ru.gz"_s)), QByteArray("original"));
    QCOMPARE(readFile(pack.filePath(u"SAVED_LANGUAGES/elsewhere/notes.txt"_s)), QByteArray("notes"));
    // Had the save followed the dangling link and made the missing folder, it would show here.
    QVERIFY(!QFileInfo::exists(pack.filePath(u"nowhere"_s)));
}

// The counterpart of the link tests above: a link in the place of the file is replaced, but a link
// in the place of its folder is followed and stays a link.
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
    // 0640 differs from the 0644 that a new file gets under the common mask 022, so a save that
    // merely made a new file would be noticed.
    QCOMPARE(::chmod(QFile::encodeName(kept).constData(), 0640), 0);
    SaveWholeFile(kept, "new");
    QCOMPARE(modeOf(kept), mode_t(0640));

    // A new file is made as any other: read and write for all, less the process's mask.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const QString fresh = dir.filePath(u"fresh.gz"_s);
    SaveWholeFile(fresh, "new");
    // With a mask of 022 this expects 0644. A temporary file made with narrower rights must
    // therefore be widened before it takes the name.
    QCOMPARE(modeOf(fresh), mode_t(0666 & ~mask));
}

void TestFileBytes::unwritableFolderNamesTheReason()
{
    if (::geteuid() == 0)
        QSKIP("root writes into every folder");
    QTemporaryDir dir;
    const QString path = dir.filePath(u"ru.gz"_s);
    writeFile(path, "older");
    // Without the write right no entry can be made or renamed in the folder, while the older file
    // can still be reached and read.
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // Gives the right back on every way out of the test, before dir is destroyed, as its files
    // could not be removed otherwise.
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

void TestFileBytes::killedSaveLeavesNothing_data()
{
    QTest::addColumn<Folder>("folder");
    QTest::addColumn<Kill>("kill");
    // The number of temporary files the killed child leaves. An unnamed file vanishes with its
    // process, so a kill up to the link leaves 0; at the rename the file already has its name and
    // 1 stays. Where the file is named from the start, each kill leaves 1.
    QTest::addColumn<int>("leftUntilTheNextSave");
    QTest::newRow("killed at the write") << Folder::OffersUnnamedFiles << Kill::AtWrite << 0;
    QTest::newRow("killed at the sync") << Folder::OffersUnnamedFiles << Kill::AtSync << 0;
    QTest::newRow("killed as the whole file gets its name") << Folder::OffersUnnamedFiles << Kill::AtLink << 0;
    QTest::newRow("killed at the rename") << Folder::OffersUnnamedFiles << Kill::AtRename << 1;
    QTest::newRow("no unnamed files, killed at the write") << Folder::OffersNoUnnamedFiles << Kill::AtWrite << 1;
    QTest::newRow("no unnamed files, killed at the sync") << Folder::OffersNoUnnamedFiles << Kill::AtSync << 1;
    QTest::newRow("no unnamed files, killed at the rename") << Folder::OffersNoUnnamedFiles << Kill::AtRename << 1;
    // The refused link sends the save to a file with a name, and that one is left at the rename.
    QTest::newRow("unnamed file without a name, killed at the rename")
        << Folder::CannotNameUnnamedFiles << Kill::AtRename << 1;
}

void TestFileBytes::killedSaveLeavesNothing()
{
    QFETCH(Folder, folder);
    QFETCH(Kill, kill);
    QFETCH(int, leftUntilTheNextSave);
    QTemporaryDir dir;
    QVERIFY2(folderServesTheRow(folder, dir.path()), NoUnnamedFilesHere);
    const QString path = dir.filePath(u"ru.gz"_s);
    const QByteArray older = incompressible(256 * 1024);
    writeFile(path, older);

    const ChildEnd end = RunFilteredChild(rulesOf(folder) + rulesOf(kill), [&] { SaveWholeFile(path, "killed"); });
    // The kernel reports a filter's kill as SIGSYS. A save that never made the chosen call, say
    // one without a sync, would end normally and fail here.
    QVERIFY2(WIFSIGNALED(end.status) && WTERMSIG(end.status) == SIGSYS, qPrintable(end.describe()));
    QVERIFY(readFile(path) == older);
    QCOMPARE(leftovers(dir.path()).size(), leftUntilTheNextSave);

    // Runs in the test's own process without a filter, and must both replace the target and remove
    // the leftover.
    SaveWholeFile(path, "the next save");
    QCOMPARE(entries(dir.path()), QStringList{u"ru.gz"_s});
    QCOMPARE(readFile(path), QByteArray("the next save"));
}

void TestFileBytes::runningSaveKeepsItsFile_data()
{
    QTest::addColumn<Folder>("folder");
    QTest::newRow("a save whose file got its name at the end") << Folder::OffersUnnamedFiles;
    QTest::newRow("a save whose file had a name from the start") << Folder::OffersNoUnnamedFiles;
}

void TestFileBytes::runningSaveKeepsItsFile()
{
    QFETCH(Folder, folder);
    QTemporaryDir dir;
    QVERIFY2(folderServesTheRow(folder, dir.path()), NoUnnamedFilesHere);
    const QString other = dir.filePath(u"el.gz"_s);
    const QString path = dir.filePath(u"ru.gz"_s);

    // Another KORVEX stands at the rename of its save, its file whole beside the target.
    pid_t running = 0;
    // SECCOMP_RET_TRAP stops the child in place of killing it, so its process is still alive while
    // the saves below look at its file.
    const ChildEnd end = RunFilteredChild(
        rulesOf(folder) + rulesOf(Kill::AtRename, SECCOMP_RET_TRAP), [&] { SaveWholeFile(other, "running"); },
        &running);
    // Ends the stopped child if a check returns early. It reads running by reference, so setting
    // that to 0 later disarms it.
    const auto endRunning = qScopeGuard([&] {
        if (running > 0) {
            ::kill(running, SIGKILL);
            ::waitpid(running, nullptr, 0);
        }
    });
    QVERIFY2(running > 0, qPrintable(end.describe()));
    const QStringList runningFile = leftovers(dir.path());
    QCOMPARE(runningFile.size(), 1);

    SaveWholeFile(path, "saved meanwhile");
    // The same name must still be there: the save may not take the file of a living process for a
    // leftover.
    QCOMPARE(leftovers(dir.path()), runningFile);
    QCOMPARE(readFile(path), QByteArray("saved meanwhile"));

    // Once it is killed, what it left is a leftover as any other.
    ::kill(running, SIGKILL);
    ::waitpid(running, nullptr, 0);
    // The child has been waited for, so its id may be given to another process, which the guard
    // must not kill.
    running = 0;
    SaveWholeFile(path, "saved again");
    // el.gz is absent because its rename never ran.
    QCOMPARE(entries(dir.path()), QStringList{u"ru.gz"_s});
}

void TestFileBytes::nextSaveRemovesOnlyItsOwnLeftovers()
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(u"elsewhere"_s);
    QDir(dir.path()).mkpath(u".korvex-22222222.tmp/inside"_s);
    writeFile(dir.filePath(u"elsewhere/notes.txt"_s), "notes");
    // The one entry that has to go: a regular file with eight lowercase hex digits between prefix
    // and ending.
    writeFile(dir.filePath(u".korvex-0123abcd.tmp"_s), "killed save of this program");
    // Near misses that must stay: uppercase digits, a further ending, letters that are no hex
    // digits, and a name without the prefix.
    const QStringList others{u".korvex-0123ABCD.tmp"_s, u".korvex-0123abcd.tmp.part"_s, u".korvex-notes.tmp"_s,
                             u"ru.gz.tmp"_s};
    for (const QString &name : others)
        writeFile(dir.filePath(name), "another program's");
    // This link, the folder above and the FIFO below bear fitting names but are no regular files,
    // so they must stay. A plain open of the FIFO for reading would also hang, as it has no
    // writer.
    QVERIFY(QFile::link(u"elsewhere/notes.txt"_s, dir.filePath(u".korvex-11111111.tmp"_s)));
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(u".korvex-33333333.tmp"_s)).constData(), 0600), 0);

    SaveWholeFile(dir.filePath(u"ru.gz"_s), "saved");

    QStringList kept = others
                       + QStringList{u".korvex-11111111.tmp"_s, u".korvex-22222222.tmp"_s, u".korvex-33333333.tmp"_s,
                                     u"elsewhere"_s, u"ru.gz"_s};
    // Both lists are sorted anew by the same rule, because QDir ignores case in its order and two
    // of the names differ in case alone.
    kept.sort();
    QStringList left = entries(dir.path());
    left.sort();
    QCOMPARE(left, kept);
    for (const QString &name : others)
        QCOMPARE(readFile(dir.filePath(name)), QByteArray("another program's"));
    QCOMPARE(readFile(dir.filePath(u"elsewhere/notes.txt"_s)), QByteArray("notes"));
    QVERIFY(QFileInfo::exists(dir.filePath(u".korvex-22222222.tmp/inside"_s)));
}

void TestFileBytes::saveKeepsItsPromisesWithoutUnnamedFiles_data()
{
    QTest::addColumn<Folder>("folder");
    QTest::newRow("no unnamed files") << Folder::OffersNoUnnamedFiles;
    QTest::newRow("unnamed files that cannot be named") << Folder::CannotNameUnnamedFiles;
}

void TestFileBytes::saveKeepsItsPromisesWithoutUnnamedFiles()
{
    QFETCH(Folder, folder);
    QTemporaryDir dir;
    const QString kept = dir.filePath(u"kept.gz"_s);
    const QString fresh = dir.filePath(u"fresh.gz"_s);
    writeFile(kept, "old");
    QCOMPARE(::chmod(QFile::encodeName(kept).constData(), 0640), 0);
    // The mask can be read only by setting it, so it is put back at once; the child inherits it at
    // the fork.
    const mode_t mask = ::umask(0);
    ::umask(mask);

    // Three saves in one child: over an older file, to a new name, and one of 1 MiB that must
    // break on the limit. The limit is set in the child and so does not touch the test's process.
    const ChildEnd end = RunFilteredChild(rulesOf(folder), [&] {
        SaveWholeFile(kept, "new");
        SaveWholeFile(fresh, "new");
        const FileSizeLimit limit(1000);
        SaveWholeFile(kept, incompressible(1 << 20));
    });
    // The third save has to throw, so this exit code is the expected end. The message compared
    // next names the file and reason, which tells it from a failure of the first two.
    QVERIFY2(WIFEXITED(end.status) && WEXITSTATUS(end.status) == ChildWorkThrew, qPrintable(end.describe()));
    QCOMPARE(end.thrown, createError(kept, u"File too large"_s));
    QCOMPARE(readFile(kept), QByteArray("new"));
    QCOMPARE(modeOf(kept), mode_t(0640));
    QCOMPARE(modeOf(fresh), mode_t(0666 & ~mask));
    // The child lived through its failed save, so here that save itself must have removed its
    // named temporary file.
    QCOMPARE(entries(dir.path()), (QStringList{u"fresh.gz"_s, u"kept.gz"_s}));
}

QTEST_GUILESS_MAIN(TestFileBytes)
#include "tst_filebytes.moc"
