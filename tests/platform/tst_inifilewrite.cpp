/*
 * Checks what IniFile::writeString does to the file on disk: which line it changes or adds, which
 * bytes it must leave alone, and that a write that cannot be completed ends in IniWriteError. Rows
 * give the file before and after as bytes, with "(missing)" for no file at all. The permission and
 * full-disk cases write from a forked child, which can drop its rights and limit its file size
 * without affecting the test process, and which reports through its exit code. The parent sets the
 * folder's mode before the child runs and restores it before comparing.
 */
#include "IniFile.h"
#include "RuntimeErrors.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Both results double as exit codes of the child, so they must stay apart from 100 and 101, a
// child whose setup failed, and from the -1 of inChild.
constexpr int Written = 0;
constexpr int Refused = 1;

// Writes K=value into section S of the file: Written, or Refused with "Unable to write to".
int writeValue(const QString &path, const QString &value)
{
    // Only IniWriteError counts as a refusal; another exception leaves this function, so it cannot
    // be mistaken for one.
    try {
        IniFile(path).writeString(u"S"_s, u"K"_s, value);
        return Written;
    } catch (const IniWriteError &) {
        return Refused;
    }
}

// Runs `step` in a child process and returns what it returned. The child runs as an
// unprivileged user when asked, since root passes every permission check, and with
// the files it writes held to `fileSizeLimit` bytes: a full disk that every user can
// make.
int inChild(const std::function<int()> &step, bool unprivileged, rlim_t fileSizeLimit = RLIM_INFINITY)
{
    // The child ends with _exit on each path, which runs no destructors. A normal exit could
    // delete the temporary directory that the parent still uses.
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit limit{fileSizeLimit, fileSizeLimit};
        // Exceeding the limit raises SIGXFSZ, which kills the process by default. With the signal
        // ignored, the write call fails with an error instead, which is what a full disk looks
        // like to the program.
        std::signal(SIGXFSZ, SIG_IGN);
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(100);
        // The group goes first, because after setuid the process no longer has the right to change
        // it. A user other than root skips both calls, being subject to permission checks already.
        if (unprivileged && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(101);
        ::_exit(step());
    }
    int status = 0;
    // A child killed by a signal gives -1, so a crash matches neither Written nor Refused.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    // An exit status carries eight bits, so `step` must return a value from 0 to 255.
    return WEXITSTATUS(status);
}

} // namespace

class TestIniFileWrite : public QObject
{
    Q_OBJECT

private slots:
    void writeString_data();
    void writeString();
    void writesFollowOneAnother();
    void unwritableFile_data();
    void unwritableFile();
    void valueStaysOneLine_data();
    void valueStaysOneLine();
    void writeProtectedFolder_data();
    void writeProtectedFolder();
    void failedWritesSeen_data();
    void failedWritesSeen();

private:
    QString path() const { return m_dir.filePath(u"test.ini"_s); }
    QByteArray content() const;

    QTemporaryDir m_dir;
};

QByteArray TestIniFileWrite::content() const
{
    QFile file(path());
    // A file that exists but cannot be opened also reads as "(missing)".
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void TestIniFileWrite::writeString_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");

    // Every row writes K=v into section S.
    QTest::newRow("missing file not made") << "(missing)"_ba
                                           << "[S]\nK=v\n"_ba;
    QTest::newRow("empty file not written") << ""_ba
                                            << "[S]\nK=v\n"_ba;
    QTest::newRow("key not replaced where it stands") << "[S]\nA=1\nK=old\nB=2\n"_ba
                                                      << "[S]\nA=1\nK=v\nB=2\n"_ba;
    // Section and key match in any letter case. The file's own spelling of both stays, while the
    // blanks around the key and the old value go.
    QTest::newRow("names of another letter case not matched") << "[s]\n  k = old \n"_ba
                                                              << "[s]\nk=v\n"_ba;
    QTest::newRow("key without equals sign not replaced") << "[S]\nK\n"_ba
                                                          << "[S]\nK=v\n"_ba;
    // The new key follows the last line of the section that is not blank, so the empty line still
    // separates it from [T].
    QTest::newRow("new key not at the end of its section") << "[S]\nA=1\n\n[T]\nB=2\n"_ba
                                                           << "[S]\nA=1\nK=v\n\n[T]\nB=2\n"_ba;
    // A=1 ends without a line break, so one has to be added before the new line; otherwise the
    // result would be "A=1K=v".
    QTest::newRow("new key not after the last line of the file") << "[T]\nB=2\n[S]\nA=1"_ba
                                                                 << "[T]\nB=2\n[S]\nA=1\nK=v\n"_ba;
    QTest::newRow("empty section not given the key") << "[S]\n[T]\n"_ba
                                                     << "[S]\nK=v\n[T]\n"_ba;
    QTest::newRow("missing section not appended") << "[T]\nB=2\n"_ba
                                                  << "[T]\nB=2\n[S]\nK=v\n"_ba;
    QTest::newRow("last line without break run together") << "[T]\nB=2"_ba
                                                          << "[T]\nB=2\n[S]\nK=v\n"_ba;
    QTest::newRow("carriage returns not kept") << "[S]\r\nA=1\r\nK=old\r\n"_ba
                                               << "[S]\r\nA=1\r\nK=v\r\n"_ba;
    // Both added lines, the header and the key, take the CR LF that the file already uses.
    QTest::newRow("new lines without the file's carriage returns") << "[T]\r\nB=2\r\n"_ba
                                                                   << "[T]\r\nB=2\r\n[S]\r\nK=v\r\n"_ba;
    // Only the first section of a name counts. K is added there although the second [S] has a K,
    // which stays as it was.
    QTest::newRow("later section of a name written") << "[S]\nA=1\n[T]\n[S]\nK=old\n"_ba
                                                     << "[S]\nA=1\nK=v\n[T]\n[S]\nK=old\n"_ba;
    QTest::newRow("key before every section taken") << "K=old\n[S]\n"_ba
                                                    << "K=old\n[S]\nK=v\n"_ba;
    QTest::newRow("commented key taken") << "[S]\n;K=old\n"_ba
                                         << "[S]\n;K=old\nK=v\n"_ba;
    // FF FE is a UTF-16 mark only at the very start of a file; here it stands inside a comment and
    // must come through unchanged. The blanks and quotes of A stay too.
    QTest::newRow("other lines not kept byte for byte") << "; \xff\xfe comment\n[S]\n  A = \"1\"  \n\n"_ba
                                                        << "; \xff\xfe comment\n[S]\n  A = \"1\"  \nK=v\n\n"_ba;
    // The header matches S without its inner blanks, yet is written back with them.
    QTest::newRow("blanks of a section header not ignored") << "[ S ]\nA=1\n"_ba
                                                            << "[ S ]\nA=1\nK=v\n"_ba;
}

void TestIniFileWrite::writeString()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);

    QFile::remove(path());
    if (before != "(missing)") {
        QFile file(path());
        if (!file.open(QIODevice::WriteOnly) || file.write(before) != before.size())
            qFatal("cannot write the test file");
    }
    IniFile(path()).writeString(u"S"_s, u"K"_s, u"v"_s);
    QCOMPARE(content(), after);
}

void TestIniFileWrite::writesFollowOneAnother()
{
    // One object makes several writes, so each must build on the one before. The second write of
    // Form replaces the first where it stands, and String_grid joins Fonts although Colors comes
    // after it by then.
    QFile::remove(path());
    IniFile file(path());
    file.writeString(u"Fonts"_s, u"Form"_s, u"a"_s);
    file.writeString(u"Colors"_s, u"Form_color"_s, u"1"_s);
    file.writeString(u"Fonts"_s, u"String_grid"_s, u"b"_s);
    file.writeString(u"Fonts"_s, u"Form"_s, u"c"_s);
    QCOMPARE(content(), "[Fonts]\nForm=c\nString_grid=b\n[Colors]\nForm_color=1\n"_ba);
    QCOMPARE(file.readString(u"Fonts"_s, u"Form"_s, QString()), u"c"_s);
    // A new object reads from the disk, whereas the line above asks the object that wrote.
    QCOMPARE(IniFile(path()).readString(u"Colors"_s, u"Form_color"_s, QString()), u"1"_s);
}

void TestIniFileWrite::unwritableFile_data()
{
    QTest::addColumn<QString>("target");
    // Tests may run as root, whom no permission stops.
    QTest::newRow("directory below a regular file written") << u"plain/program/SETTINGS.ini"_s;
    QTest::newRow("directory of the name written over") << u"folder"_s;
    // Opening a FIFO waits for a process at the other end, so code that simply opened it would
    // hang here instead of failing.
    QTest::newRow("FIFO of the name waited on") << u"fifo"_s;
    // Writing a temporary file and renaming it over the name would put a regular file where the
    // link was.
    QTest::newRow("device behind a link replaced") << u"device-link"_s;
}

void TestIniFileWrite::unwritableFile()
{
    QFETCH(QString, target);

    QFile plain(m_dir.filePath(u"plain"_s));
    const QByteArray fifo = QFile::encodeName(m_dir.filePath(u"fifo"_s));
    const QString deviceLink = m_dir.filePath(u"device-link"_s);
    // The rows share this layout, so the link and the FIFO are made only if they are not there
    // yet: making either a second time fails. `plain` is a regular file, which is why no folder
    // can be created below it.
    if (!plain.open(QIODevice::WriteOnly) || !QDir(m_dir.path()).mkpath(u"folder"_s)
        || (!QFileInfo::exists(deviceLink) && !QFile::link(u"/dev/null"_s, deviceLink))
        || (!QFileInfo::exists(m_dir.filePath(u"fifo"_s)) && ::mkfifo(fifo.constData(), 0600) != 0))
        qFatal("cannot lay out the test directory");
    const QString targetPath = m_dir.filePath(target);
    IniFile file(targetPath);
    try {
        file.writeString(u"S"_s, u"K"_s, u"v"_s);
        QFAIL("the file was written");
    } catch (const IniWriteError &error) {
        QCOMPARE(error.message(), u"Unable to write to "_s + QDir::toNativeSeparators(targetPath));
    }
    // After the failure the object must not report a value that never reached the disk.
    QCOMPARE(file.readString(u"S"_s, u"K"_s, u"none"_s), u"none"_s);
    // Neither the link, the device behind it nor the FIFO may have been replaced by a regular
    // file.
    QCOMPARE(QFileInfo(deviceLink).symLinkTarget(), u"/dev/null"_s);
    struct stat status
    {
    };
    QVERIFY(::stat("/dev/null", &status) == 0 && S_ISCHR(status.st_mode));
    QVERIFY(::stat(fifo.constData(), &status) == 0 && S_ISFIFO(status.st_mode));
}

void TestIniFileWrite::valueStaysOneLine_data()
{
    QTest::addColumn<QString>("value");

    // Line breaks are dropped and the pieces joined, so each of the three rows must end up as
    // a[T]L=1 on a single line.
    QTest::newRow("line feed started a line of its own") << u"a\n[T]\nL=1"_s;
    QTest::newRow("carriage return and line feed injected a section") << u"a\r\n[T]\r\nL=1"_s;
    QTest::newRow("carriage return started a line of its own") << u"a\r[T]\rL=1"_s;
}

void TestIniFileWrite::valueStaysOneLine()
{
    QFETCH(QString, value);

    QFile::remove(path());
    IniFile file(path());
    file.writeString(u"S"_s, u"K"_s, value);
    QCOMPARE(content(), "[S]\nK=a[T]L=1\n"_ba);
    // Read afresh from the disk, the value must not have turned into a section T with a key L.
    QCOMPARE(IniFile(path()).readString(u"T"_s, u"L"_s, u"none"_s), u"none"_s);
    QCOMPARE(file.readString(u"S"_s, u"K"_s, QString()), u"a[T]L=1"_s);
}

void TestIniFileWrite::writeProtectedFolder_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("fileMode");
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("after");

    // The folder admits no new file, so the write has to go into the existing one. The old value
    // is longer than the new, so a missing truncation would leave its tail behind.
    QTest::newRow("writable file not written in place")
        << "[S]\nK=a much longer value than the new one\n"_ba << 0666 << Written << "[S]\nK=v\n"_ba;
    // No file is created for this row, so its mode of 0 goes unused.
    QTest::newRow("missing file made") << "(missing)"_ba << 0 << Refused << "(missing)"_ba;
    QTest::newRow("write-protected file written") << "[S]\nK=old\n"_ba << 0444 << Refused << "[S]\nK=old\n"_ba;
}

void TestIniFileWrite::writeProtectedFolder()
{
    QFETCH(QByteArray, before);
    QFETCH(int, fileMode);
    QFETCH(int, result);
    QFETCH(QByteArray, after);

    // The child runs as another user, who must reach the folder.
    QVERIFY(QFile::setPermissions(m_dir.path(), QFile::permissions(m_dir.path()) | QFile::ReadOther | QFile::ExeOther));
    const QString folder = m_dir.filePath(u"protected"_s);
    QVERIFY(QDir().mkpath(folder));
    const QString target = folder + u"/SETTINGS.ini"_s;
    QFile::remove(target);
    if (before != "(missing)") {
        testfiles::writeFile(target, before);
        // chmod sets the mode exactly, whereas the mode of a newly created file is cut by the
        // process's umask.
        QVERIFY(::chmod(QFile::encodeName(target).constData(), mode_t(fileMode)) == 0);
    }
    // Without write permission on the folder no entry can be added, renamed or removed, which
    // rules out a temporary file beside the target.
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);
    const int written = inChild([&] { return writeValue(target, u"v"_s); }, true);
    // The mode is restored before the comparisons, since a failed QCOMPARE returns at once, and
    // the next row must be able to remove the file.
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);

    QCOMPARE(written, result);
    QCOMPARE(QFileInfo::exists(target) ? testfiles::readFile(target) : "(missing)"_ba, after);
    // Hidden files are listed as well, so a leftover temporary file would show up whatever its
    // name.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
             before == "(missing)" ? QStringList() : QStringList{u"SETTINGS.ini"_s});
}

void TestIniFileWrite::failedWritesSeen_data()
{
    QTest::addColumn<bool>("inPlace");

    QTest::newRow("full disk under the temporary file counted as written") << false;
    QTest::newRow("full disk in place counted as written") << true;
}

void TestIniFileWrite::failedWritesSeen()
{
    QFETCH(bool, inPlace);

    QVERIFY(QFile::setPermissions(m_dir.path(), QFile::permissions(m_dir.path()) | QFile::ReadOther | QFile::ExeOther));
    const QString folder = m_dir.filePath(u"full"_s);
    QVERIFY(QDir().mkpath(folder));
    const QString target = folder + u"/SETTINGS.ini"_s;
    const QByteArray before = "[S]\nK=old\n"_ba;
    testfiles::writeFile(target, before);
    QVERIFY(::chmod(QFile::encodeName(target).constData(), 0666) == 0);
    // Mode 0555 forces the write into the file itself; 0777 lets a temporary file be made next to
    // it.
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), inPlace ? 0555 : 0777) == 0);
    // The new content is 107 bytes: 4 for the header line, 2 for "K=", 100 for the value and 1 for
    // the break. Only 8 fit, so the write breaks off part way. The in-place case must drop root,
    // who would pass over the folder's mode.
    const int written = inChild([&] { return writeValue(target, QString(100, u'v')); }, inPlace, 8);
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);

    QCOMPARE(written, Refused);
    // A write in place may have damaged the old content before it failed, so only the route
    // through a temporary file is held to keeping it.
    if (!inPlace)
        QCOMPARE(testfiles::readFile(target), before);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{u"SETTINGS.ini"_s});
}

QTEST_GUILESS_MAIN(TestIniFileWrite)
#include "tst_inifilewrite.moc"
