/*
 * Runs JournalWriter and ReplaceJournalFile on real files and checks the journal they leave on the
 * disk. Texts go in through append() and rewrite(), and the tests read the file back through
 * soundTexts(), waiting for it where a thread does the writing. Trouble is made from outside:
 * child processes are stopped or killed at a chosen system call, a limit on file size plays the
 * full disk, and threadsRefused makes pthread_create fail. That flag holds for the whole process,
 * so a test that sets it must clear it again on every way out. soundTexts() accepts only journals
 * that begin with header(), so the writers here are given that same header.
 */
#include "FileSizeLimit.h"
#include "KilledWrites.h"
#include "JournalFile.h"
#include "JournalFormat.h"
#include "JournalWriter.h"
#include "TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <atomic>
#include <csignal>
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/seccomp.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace fixtures;
using namespace testfiles;
using namespace Qt::Literals::StringLiterals;

// What the folder of a journal offers, as the child process that replaces it finds it.
enum class Folder { OffersUnnamedFiles, OffersNoUnnamedFiles };
// What keeps a journal from being written.
enum class Obstacle { FolderUnderAFile, SizeLimitAtTheHeader, SizeLimitAtAnAppend };
// Makes the enums usable as columns of a data table. The macro has to stand outside any namespace,
// and so do the two enums.
Q_DECLARE_METATYPE(Folder)
Q_DECLARE_METATYPE(Obstacle)

namespace {

// While set, no thread can be started, as when a process has used up its threads.
std::atomic<bool> threadsRefused{false};

} // namespace

// Takes the place of the C library's function for the whole test binary, so that the
// writer meets a refused thread exactly as the system gives it.
extern "C" int pthread_create(pthread_t *thread, const pthread_attr_t *attributes, void *(*start)(void *),
                              void *argument) noexcept
{
    // The error is returned, not put in errno, since that is how pthread_create reports.
    if (threadsRefused)
        return EAGAIN;
    using Create = int (*)(pthread_t *, const pthread_attr_t *, void *(*)(void *), void *);
    // RTLD_NEXT looks for the function behind this binary, in the C library. An ordinary lookup
    // would find the function above and call it without end. The pointer is static, so the search
    // is made once.
    static const auto create = reinterpret_cast<Create>(::dlsym(RTLD_NEXT, "pthread_create"));
    return create(thread, attributes, start, argument);
}

namespace {

using Texts = std::map<qint32, QString>;

// The item count of 1000 covers the highest row used below. With its first line and frame the
// encoded header takes 172 bytes, which the size limits further down are measured against.
JournalHeader header()
{
    JournalHeader header;
    header.packDirectory = u"/home/u/pack"_s;
    header.languageFile = u"ru.gz"_s;
    header.opened = {2048, 1797530700123, QByteArray(32, '\x5a')};
    header.itemCount = 1000;
    header.layoutHash = QByteArray(32, '\x3c');
    return header;
}

JournalChange change(qint64 madeMsecs, std::vector<RowText> texts)
{
    return {madeMsecs, std::move(texts)};
}

// The texts of the journal at `path`, as its reader gives them; nothing when there is no
// sound journal there or when it ends in a damaged record.
std::optional<Texts> soundTexts(const QString &path)
{
    // A journal caught half written counts as not there yet, so a test that polls simply tries
    // again. An empty optional equals no Texts, so a comparison with Texts() holds only once a
    // sound header is on the disk.
    const std::optional<JournalContents> read = ReadJournal(readFile(path));
    if (!read || read->damaged || !(read->header == header()))
        return std::nullopt;
    return read->texts;
}

// The records of a journal, counted by their frames alone (a length of 8 bytes, what it
// says, a checksum of 4) after the first line and the header's frame; -1 when the last
// frame is cut.
int recordsIn(const QByteArray &journal)
{
    // The first line has no frame, so counting starts after its line break. The header has a frame
    // like any record, hence the 1 taken off at the end: a header and two records make 3 frames,
    // which gives 2. An empty file has no frames and gives -1.
    qsizetype at = journal.indexOf('\n') + 1;
    int frames = 0;
    while (at + 8 <= journal.size()) {
        at += 8 + qsizetype(qFromLittleEndian<quint64>(journal.constData() + at)) + 4;
        ++frames;
    }
    return at == journal.size() ? frames - 1 : -1;
}

// Hidden and System are asked for so that a leftover beside the journal shows up even if its name
// starts with a dot or it isn't an ordinary file.
QStringList entries(const QString &directory)
{
    return QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
}

// An empty list leaves the child's calls as they are. The other list makes the folder seem to lack
// unnamed files, whatever the real file system offers.
std::vector<SyscallRule> rulesOf(Folder folder)
{
    if (folder == Folder::OffersUnnamedFiles)
        return {};
    return NoUnnamedFileRules();
}

// Waits, in a child without an event loop, for the journal at `path` to hold `texts`.
bool waitForTexts(const QString &path, const Texts &texts)
{
    // A thousand tries of 10 ms each give the writer at least ten seconds before the child gives
    // up.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        if (soundTexts(path) == texts)
            return true;
        ::usleep(10000);
    }
    return false;
}

// Called from a guard, so it must also cope with a child that was never started. With 0, kill()
// would reach the test's own process group, and with -1 nearly every process of the user. Setting
// the number to 0 afterwards keeps a second call from hitting another process that has since got
// the same number.
void endChild(pid_t &child)
{
    if (child > 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        child = 0;
    }
}

} // namespace

class TestJournalWriter : public QObject
{
    Q_OBJECT

private slots:
    void changeIsOnTheDiskWithinASecond();
    void appendNeverWaitsForTheDisk();
    void destructorWritesWhatIsQueued();
    void rewriteLeavesOneRecord();
    void killDuringAReplacementLeavesOneJournalWhole_data();
    void killDuringAReplacementLeavesOneJournalWhole();
    void killedRewriteLeavesTheOldJournal();
    void failureIsToldOnceAndLaterChangesAreTried_data();
    void failureIsToldOnceAndLaterChangesAreTried();
    void removeDeletesTheFileAndWritesNothingAfter_data();
    void removeDeletesTheFileAndWritesNothingAfter();
    void withoutAThreadTheJournalIsWrittenAtOnce();
};

void TestJournalWriter::changeIsOnTheDiskWithinASecond()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"state/korvex/ru.journal"_s);
    JournalWriter writer(path, header());
    writer.append(change(1, {{3, u"typed"_s}}));
    // The folders state and korvex don't exist when the writer is built, so it has to make them
    // before the file can appear.
    QTRY_VERIFY_WITH_TIMEOUT(soundTexts(path) == (Texts{{3, u"typed"_s}}), 1000);
    writer.append(change(2, {{3, u"typed on"_s}, {7, u"pasted"_s}}));
    QTRY_VERIFY_WITH_TIMEOUT(soundTexts(path) == (Texts{{3, u"typed on"_s}, {7, u"pasted"_s}}), 1000);
    // size() must agree with the file once all is written: the header and both records.
    QCOMPARE(QFileInfo(path).size(), writer.size());
}

void TestJournalWriter::appendNeverWaitsForTheDisk()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"ru.journal"_s);
    const QString returned = dir.filePath(u"every call returned"_s);
    // Whichever thread forces the journal to the disk stands still there for good.
    pid_t child = 0;
    // The filter raises a signal in the thread that makes the call instead of ending the process,
    // so the child's other threads run on. The child never ends by itself: its number is handed
    // out through the last argument, for the guard to kill it.
    const ChildEnd end = RunFilteredChild(
        rulesOf({SYS_fsync, SYS_fdatasync}, SECCOMP_RET_TRAP),
        [&] {
            // The writer is never deleted. Its destructor writes what is queued, which can't be
            // finished while the sync stands still, so the child waits in pause() instead.
            auto *writer = new JournalWriter(path, header());
            for (qint32 row = 1; row <= 1000; ++row)
                writer->append(change(row, {{row, u"typed"_s}}));
            writer->rewrite(change(1001, {{1, u"typed"_s}}));
            writer->append(change(1002, {{2, u"typed"_s}}));
            // Written only after every call, size() among them, has returned. If one of them
            // waited for the disk, this file would never appear and the wait in the parent would
            // run out.
            writeFile(returned, QByteArray::number(writer->size()));
            for (;;)
                ::pause();
        },
        &child);
    // Set up before the first check, because a failed check returns from the test at once and
    // would leave the child running.
    const auto endTheChild = qScopeGuard([&] { endChild(child); });
    QVERIFY2(child > 0, qPrintable(end.describe()));
    QTRY_VERIFY(QFileInfo::exists(returned));
    // The journal has no name yet while its first sync is held up, so a half-made one is never
    // found at the path.
    QVERIFY(!QFileInfo::exists(path));
}

void TestJournalWriter::destructorWritesWhatIsQueued()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"ru.journal"_s);
    qint64 size = 0;
    {
        JournalWriter writer(path, header());
        for (qint32 made = 1; made <= 200; ++made)
            writer.append(change(made, {{1 + made % 5, u"change %1"_s.arg(made)}}));
        // Taken before the destructor runs: size() already counts the changes still queued, and
        // the file must come out at exactly that length.
        size = writer.size();
    }
    const QByteArray journal = readFile(path);
    QCOMPARE(journal.size(), size);
    // Each append stays a record of its own, also when many are written together. For the rows,
    // change 200 has 200 % 5 = 0 and lands in row 1, while change 196 lands in row 2.
    QCOMPARE(recordsIn(journal), 200);
    QCOMPARE(soundTexts(path), (Texts{{1, u"change 200"_s},
                                      {2, u"change 196"_s},
                                      {3, u"change 197"_s},
                                      {4, u"change 198"_s},
                                      {5, u"change 199"_s}}));
}

void TestJournalWriter::rewriteLeavesOneRecord()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"ru.journal"_s);
    JournalWriter writer(path, header());
    writer.append(change(1, {{1, u"one"_s}}));
    writer.append(change(2, {{2, u"two"_s}}));
    // Waits until both changes are on the disk, so that the rewrite below has a real file to
    // replace.
    QTRY_COMPARE(soundTexts(path), (Texts{{1, u"one"_s}, {2, u"two"_s}}));
    // Row 1 is back to the file's text; the rewrite follows a change not yet written.
    writer.append(change(3, {{1, u""_s}, {3, u"three"_s}}));
    // Row 1 is missing here, so it must vanish from the texts altogether. Change 3 may still be
    // queued at this point, and its empty text for row 1 must not come out after the rewrite.
    writer.rewrite(change(4, {{2, u"two"_s}, {3, u"three"_s}}));
    QTRY_COMPARE(soundTexts(path), (Texts{{2, u"two"_s}, {3, u"three"_s}}));
    QCOMPARE(recordsIn(readFile(path)), 1);
    QCOMPARE(QFileInfo(path).size(), writer.size());

    // Shows that the writer goes on in the new file. Bytes sent to the one just replaced would be
    // lost, because its name is gone.
    writer.append(change(5, {{4, u"four"_s}}));
    QTRY_COMPARE(soundTexts(path), (Texts{{2, u"two"_s}, {3, u"three"_s}, {4, u"four"_s}}));
    QCOMPARE(recordsIn(readFile(path)), 2);
    QCOMPARE(ReadJournal(readFile(path))->lastChangeMsecs, qint64(5));
    QCOMPARE(QFileInfo(path).size(), writer.size());
}

void TestJournalWriter::killDuringAReplacementLeavesOneJournalWhole_data()
{
    QTest::addColumn<Folder>("folder");
    QTest::addColumn<Kill>("kill");
    // An unnamed file gets its name in a step of its own, so only these rows can be killed at the
    // link. Where a folder offers none, the new file has a name from the start and only write,
    // sync and rename are left.
    QTest::newRow("killed at the write") << Folder::OffersUnnamedFiles << Kill::AtWrite;
    QTest::newRow("killed at the sync") << Folder::OffersUnnamedFiles << Kill::AtSync;
    QTest::newRow("killed as the whole file gets its name") << Folder::OffersUnnamedFiles << Kill::AtLink;
    QTest::newRow("killed at the rename") << Folder::OffersUnnamedFiles << Kill::AtRename;
    QTest::newRow("no unnamed files, killed at the write") << Folder::OffersNoUnnamedFiles << Kill::AtWrite;
    QTest::newRow("no unnamed files, killed at the sync") << Folder::OffersNoUnnamedFiles << Kill::AtSync;
    QTest::newRow("no unnamed files, killed at the rename") << Folder::OffersNoUnnamedFiles << Kill::AtRename;
}

void TestJournalWriter::killDuringAReplacementLeavesOneJournalWhole()
{
    QFETCH(Folder, folder);
    QFETCH(Kill, kill);
    QTemporaryDir dir;
    // Only the rows that rely on unnamed files need them from the real file system. The others
    // refuse them through the filter and can run anywhere.
    QVERIFY2(folder != Folder::OffersUnnamedFiles || offersUnnamedFiles(dir.path()),
             "the test folder's file system offers no unnamed files (O_TMPFILE)");
    const QString path = dir.filePath(u"ru.journal"_s);
    QByteArray old = EncodeJournalHeader(header());
    for (qint32 row = 1; row <= 100; ++row)
        AppendJournalRecord(old, change(row, {{row, u"before the compaction"_s}}));
    writeFile(path, old);
    QByteArray compacted = EncodeJournalHeader(header());
    AppendJournalRecord(compacted, change(101, {{1, u"after the compaction"_s}}));

    const ChildEnd end =
        RunFilteredChild(rulesOf(folder) + rulesOf(kill), [&] { ReplaceJournalFile(path, compacted); });
    // A process killed by its filter ends with SIGSYS. If the child ended in another way, it never
    // reached the chosen step, and an untouched old journal would prove nothing.
    QVERIFY2(WIFSIGNALED(end.status) && WTERMSIG(end.status) == SIGSYS, qPrintable(end.describe()));
    // Even at the rename the old journal must still be whole, since the call is stopped before it
    // takes effect.
    QVERIFY(readFile(path) == old);

    // Uninterrupted, the new journal takes the place whole, open for what follows, and
    // whatever a killed one left beside it is gone.
    const Descriptor file = ReplaceJournalFile(path, compacted);
    QVERIFY(file.get() >= 0);
    QVERIFY(readFile(path) == compacted);
    QByteArray more;
    AppendJournalRecord(more, change(102, {{2, u"more"_s}}));
    // The append is given the journal's length so far, and the file must then hold the compacted
    // journal followed by the new record with nothing between them.
    QVERIFY(AppendToJournalFile(file.get(), compacted.size(), more));
    QVERIFY(readFile(path) == compacted + more);
    QCOMPARE(entries(dir.path()), QStringList{u"ru.journal"_s});
}

void TestJournalWriter::killedRewriteLeavesTheOldJournal()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"ru.journal"_s);
    // Killed at the first write of a journal's worth of bytes: the rewrite's, not the
    // header's or the small change's before it.
    constexpr unsigned Large = 64 * 1024;
    // Argument 2 of write, counted from 0, is the number of bytes. The header's 172 and the first
    // record's 40 stay far below 65536, while the rewrite's text of 65536 units takes 131072.
    const ChildEnd end =
        RunFilteredChild({{SYS_write, SECCOMP_RET_KILL_PROCESS, SyscallRule::Test::AtLeast, 2, Large}}, [&] {
            auto *writer = new JournalWriter(path, header());
            writer->append(change(1, {{1, u"before"_s}}));
            // The first change must be on the disk before the rewrite, or there would be no old
            // journal to keep. If the wait runs out, the child ends normally and the check for
            // SIGSYS fails.
            if (!waitForTexts(path, {{1, u"before"_s}}))
                return;
            // The call may return before anything is written, so the child sleeps on to give the
            // writing thread time to meet the filter.
            writer->rewrite(change(2, {{2, QString(Large, u'x')}}));
            ::sleep(10);
        });
    QVERIFY2(WIFSIGNALED(end.status) && WTERMSIG(end.status) == SIGSYS, qPrintable(end.describe()));
    QCOMPARE(soundTexts(path), (Texts{{1, u"before"_s}}));
    QCOMPARE(recordsIn(readFile(path)), 1);
    // No later replacement comes here to clear up, so the file that was being written can't have
    // had a name yet.
    QCOMPARE(entries(dir.path()), QStringList{u"ru.journal"_s});
}

void TestJournalWriter::failureIsToldOnceAndLaterChangesAreTried_data()
{
    QTest::addColumn<Obstacle>("obstacle");
    QTest::addColumn<bool>("inPlace");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a folder that cannot be made") << Obstacle::FolderUnderAFile << false << u"Not a directory"_s;
    QTest::newRow("a full disk for the header") << Obstacle::SizeLimitAtTheHeader << false << u"File too large"_s;
    QTest::newRow("a full disk for a change") << Obstacle::SizeLimitAtAnAppend << false << u"File too large"_s;
    // Without a thread every change is tried at once, so each of them surely fails.
    QTest::newRow("a full disk for every change, without a thread")
        << Obstacle::SizeLimitAtAnAppend << true << u"File too large"_s;
}

void TestJournalWriter::failureIsToldOnceAndLaterChangesAreTried()
{
    QFETCH(Obstacle, obstacle);
    QFETCH(bool, inPlace);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"state/korvex"_s);
    const QString path = folder + u"/ru.journal"_s;
    // Set before the writer is built, because that is when it would start its thread. The guard
    // clears the flag even when a check fails, or the tests after this one would run without
    // threads.
    threadsRefused = inPlace;
    const auto allowThreads = qScopeGuard([] { threadsRefused = false; });
    std::optional<FileSizeLimit> limit;
    if (obstacle == Obstacle::FolderUnderAFile)
        writeFile(dir.filePath(u"state"_s), "a file where the folder would be");
    if (obstacle == Obstacle::SizeLimitAtTheHeader)
        limit.emplace(40);

    JournalWriter writer(path, header());
    QSignalSpy failed(&writer, &JournalWriter::failed);
    if (obstacle == Obstacle::SizeLimitAtAnAppend) {
        QTRY_COMPARE(soundTexts(path), Texts());
        // Each change below takes 8 + 216 + 4 = 228 bytes, so none fits into the 30 left. Part of
        // the first may still reach the file before the write fails, and a later try must not
        // leave that piece between records. The wait above matters: for a missing file the size
        // would be 0.
        limit.emplace(rlim_t(QFileInfo(path).size() + 30));
    }
    for (qint32 row = 1; row <= 3; ++row)
        writer.append(change(row, {{row, QString(100, QChar(u'a' + row))}}));
    // Three changes fail but one signal is told. This wait ends at the first, so a late second one
    // is looked for at the end of the test. The signal names the folder, not the file.
    QTRY_COMPARE(failed.count(), 1);
    QCOMPARE(failed.first().at(0).toString(), folder);
    QCOMPARE(failed.first().at(1).toString(), reason);

    // Tried again, quietly, with each change; once there is room, nothing is missing.
    writer.append(change(4, {{4, u"still no room"_s}}));
    // Takes the place of all that failed before it: rows 3 and 4 aren't in it and must not come
    // back once there is room. The change after it has to be kept on top.
    writer.rewrite(change(5, {{1, u"compacted"_s}, {2, QString(100, u'c')}}));
    writer.append(change(6, {{6, u"no room yet"_s}}));
    limit.reset();
    // Matters only where a file stands in the folder's place. In the other rows "state" is a
    // folder, which QFile::remove leaves alone.
    QFile::remove(dir.filePath(u"state"_s));
    writer.append(change(7, {{7, u"room at last"_s}}));
    QTRY_COMPARE(soundTexts(path),
                 (Texts{{1, u"compacted"_s}, {2, QString(100, u'c')}, {6, u"no room yet"_s}, {7, u"room at last"_s}}));
    QCOMPARE(QFileInfo(path).size(), writer.size());
    // Delivers signals still waiting in the event loop, so that a second failure told late is
    // counted too.
    QCoreApplication::processEvents();
    QCOMPARE(failed.count(), 1);
}

void TestJournalWriter::removeDeletesTheFileAndWritesNothingAfter_data()
{
    QTest::addColumn<bool>("begun");
    QTest::newRow("removed once on the disk") << true;
    QTest::newRow("removed before the header was written") << false;
}

void TestJournalWriter::removeDeletesTheFileAndWritesNothingAfter()
{
    QFETCH(bool, begun);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"ru.journal"_s);
    {
        JournalWriter writer(path, header());
        if (begun) {
            writer.append(change(1, {{1, u"one"_s}}));
            QTRY_COMPARE(soundTexts(path), (Texts{{1, u"one"_s}}));
        }
        // Likely still queued when remove() is called, and it must not bring the file back
        // afterwards.
        writer.append(change(2, {{2, u"two"_s}}));
        writer.remove();
        // Checked without waiting: the file has to be gone by the time remove() returns.
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(writer.size(), qint64(0));
        writer.append(change(3, {{3, u"three"_s}}));
        writer.rewrite(change(4, {{4, u"four"_s}}));
        writer.remove();

        // The next journal of the same language is not removed by the one that ended.
        JournalWriter next(path, header());
        // Locals are destroyed in reverse order, so `next` writes its journal first and the
        // removed writer is destroyed after it. The destructor of the removed one then finds
        // another's file at its path and has to leave it as it is.
        next.append(change(5, {{5, u"five"_s}}));
    }
    QCOMPARE(soundTexts(path), (Texts{{5, u"five"_s}}));
    QCOMPARE(entries(dir.path()), QStringList{u"ru.journal"_s});
}

void TestJournalWriter::withoutAThreadTheJournalIsWrittenAtOnce()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"ru.journal"_s);
    threadsRefused = true;
    const auto allowThreads = qScopeGuard([] { threadsRefused = false; });
    JournalWriter writer(path, header());
    // Compared at once, with no wait: when no thread can be started, the header is on the disk by
    // the end of the constructor. In the same way each call below is finished before it returns.
    QCOMPARE(soundTexts(path), Texts());
    writer.append(change(1, {{1, u"one"_s}}));
    QCOMPARE(soundTexts(path), (Texts{{1, u"one"_s}}));
    writer.rewrite(change(2, {{2, u"two"_s}}));
    QCOMPARE(soundTexts(path), (Texts{{2, u"two"_s}}));
    QCOMPARE(recordsIn(readFile(path)), 1);
    writer.remove();
    QVERIFY(!QFileInfo::exists(path));
}

QTEST_GUILESS_MAIN(TestJournalWriter)
#include "tst_journalwriter.moc"
