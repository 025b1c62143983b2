/*
 * Checks which folders the program picks for its settings, language files and state, depending on
 * whether its own folder is writable or already holds a settings file. Before each test or data
 * row, init builds a new prefix in a temporary folder and points the XDG variables and the program
 * directory into it; cleanup undoes this. Tests of the installed case first make the program
 * folder read-only, which has an effect only because initTestCase has given up root.
 */
#include "ProgramFolders.h"
#include "RuntimeErrors.h"
#include "SettingsFile.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopedPointer>
#include <QTemporaryDir>
#include <QTest>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

// Where the program keeps its files, for a copy in the bin folder of a prefix of its
// own: usr/bin, with the shipped languages in usr/share/korvex and the user's folders
// beside it.
class TestProgramFolders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void whereFilesAre_data();
    void whereFilesAre();
    void settingsFolderMadeOnlyForWriting();
    void userFoldersDefaultToHome();
    void failureNamesTheSettingsFileInUse();
    void namedLanguageFolder_data();
    void namedLanguageFolder();

private:
    // Turns a path relative to the test's own prefix into a full one, so data rows can be written
    // before their folder exists.
    QString path(const QString &relative) const { return m_dir->filePath(relative); }
    void makeProgramFolderReadOnly();

    // Held by pointer so that init can replace it for each row; resetting it deletes the whole
    // tree.
    QScopedPointer<QTemporaryDir> m_dir;
    QByteArray m_home;
};

// The supplementary groups and the group are changed before the user, because after setuid the
// process no longer has the right to change them.
void TestProgramFolders::initTestCase()
{
    // Root may write every folder, so a read-only program folder needs another user.
    if (::geteuid() == 0)
        QVERIFY(::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0);
    // Saved once, because userFoldersDefaultToHome replaces HOME and cleanup has to put it back
    // for the tests that follow.
    m_home = qgetenv("HOME");
}

void TestProgramFolders::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir().mkpath(path(u"usr/bin"_s)));
    QVERIFY(QDir().mkpath(path(u"usr/share/korvex"_s)));
    // These keep the tests away from the real user's folders. The folders are named but not
    // created, which settingsFolderMadeOnlyForWriting depends on.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(path(u"config"_s)));
    qputenv("XDG_DATA_HOME", QFile::encodeName(path(u"data"_s)));
    qputenv("XDG_STATE_HOME", QFile::encodeName(path(u"state"_s)));
    Application::instance()->setProgramDirectory(path(u"usr/bin"_s));
}

void TestProgramFolders::cleanup()
{
    // Write permission has to return before the temporary folder is deleted: entries such as
    // SETTINGS.ini cannot be removed from a folder that is read-only.
    QFile::setPermissions(path(u"usr/bin"_s), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("HOME", m_home);
    Application::instance()->setProgramDirectory(QString());
    m_dir.reset();
}

// A failed QVERIFY in here marks the test as failed but returns from this helper alone, so the
// calling test runs on.
void TestProgramFolders::makeProgramFolderReadOnly()
{
    QVERIFY(::chmod(QFile::encodeName(path(u"usr/bin"_s)).constData(), 0555) == 0);
    // Catches a process whose privileges still let it write in spite of the mode.
    QVERIFY(!QFileInfo(path(u"usr/bin"_s)).isWritable());
}

void TestProgramFolders::whereFilesAre_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("holdsSettings");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QStringList>("languageFolders");
    QTest::addColumn<QString>("state");

    const QStringList besideProgram = {u"usr/bin"_s, u"usr/share/korvex"_s};
    QTest::newRow("portable copy left for the user's folders")
        << false << false << u"usr/bin/SETTINGS.ini"_s << besideProgram << u"usr/bin/state"_s;
    // A settings file beside the program decides for the portable layout, even where the folder
    // cannot be written.
    QTest::newRow("read-only copy with its settings left for the user's folders")
        << true << true << u"usr/bin/SETTINGS.ini"_s << besideProgram << u"usr/bin/state"_s;
    // Without that file a read-only folder moves all three to the user's folders, and usr/bin
    // drops out of the language folders while the shipped usr/share/korvex stays last.
    QTest::newRow("installed copy writing beside the program")
        << true << false << u"config/korvex/SETTINGS.ini"_s << QStringList{u"data/korvex"_s, u"usr/share/korvex"_s}
        << u"state/korvex"_s;
}

void TestProgramFolders::whereFilesAre()
{
    QFETCH(bool, readOnly);
    QFETCH(bool, holdsSettings);
    QFETCH(QString, settings);
    QFETCH(QStringList, languageFolders);
    QFETCH(QString, state);

    // This must come before the folder is made read-only, as no file could be created in it
    // afterwards. Opening for writing is enough to create the file, and it stays empty.
    if (holdsSettings)
        QVERIFY(QFile(path(u"usr/bin/SETTINGS.ini"_s)).open(QIODevice::WriteOnly));
    if (readOnly)
        makeProgramFolderReadOnly();

    QCOMPARE(SettingsFilePath(), path(settings));
    QStringList expectedFolders;
    // The order counts, since it is the order of search; folders are returned with a trailing
    // slash.
    for (const QString &folder : languageFolders)
        expectedFolders.append(path(folder) + u'/');
    QCOMPARE(InterfaceLanguageFolders(), expectedFolders);
    QCOMPARE(StateFolder(), path(state) + u'/');
}

void TestProgramFolders::settingsFolderMadeOnlyForWriting()
{
    makeProgramFolderReadOnly();
    const QString settings = path(u"config/korvex/SETTINGS.ini"_s);

    QCOMPARE(SettingsFilePath(), settings);
    // Asking for the path must leave the disk alone. SettingsFileToWrite returns the same path but
    // creates the folder, though not the file.
    QVERIFY(!QFileInfo::exists(path(u"config"_s)));
    QCOMPARE(SettingsFileToWrite(), settings);
    QVERIFY(QFileInfo(path(u"config/korvex"_s)).isDir());
    QVERIFY(!QFileInfo::exists(settings));
}

void TestProgramFolders::userFoldersDefaultToHome()
{
    makeProgramFolderReadOnly();
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_STATE_HOME");
    qputenv("HOME", QFile::encodeName(path(u"home"_s)));

    QCOMPARE(SettingsFilePath(), path(u"home/.config/korvex/SETTINGS.ini"_s));
    QCOMPARE(InterfaceLanguageFolders().first(), path(u"home/.local/share/korvex"_s) + u'/');
    QCOMPARE(StateFolder(), path(u"home/.local/state/korvex"_s) + u'/');
    // A relative state home is none, as the desktop's rules have it.
    qputenv("XDG_STATE_HOME", "relative/state");
    QCOMPARE(StateFolder(), path(u"home/.local/state/korvex"_s) + u'/');
}

void TestProgramFolders::failureNamesTheSettingsFileInUse()
{
    makeProgramFolderReadOnly();
    // A folder below a regular file cannot be made.
    QVERIFY(QFile(path(u"plain"_s)).open(QIODevice::WriteOnly));
    // The program folder is read-only, so the write goes to the user's folder, whose parent here
    // is the regular file.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(path(u"plain/config"_s)));

    try {
        // The failure to make the folder must surface as IniWriteError, with the full path of the
        // settings file actually chosen.
        SettingsFile().write(SettingsValues{});
        QFAIL("the settings were written");
    } catch (const IniWriteError &error) {
        QCOMPARE(error.message(),
                 u"Unable to write to "_s + QDir::toNativeSeparators(path(u"plain/config/korvex/SETTINGS.ini"_s)));
    }
}

void TestProgramFolders::namedLanguageFolder_data()
{
    QTest::addColumn<QStringList>("userFiles");
    QTest::addColumn<QStringList>("userFolders");
    QTest::addColumn<QStringList>("installedFiles");
    QTest::addColumn<QString>("expected");

    const QString user = u"data/korvex"_s;
    const QString installed = u"usr/share/korvex"_s;
    QTest::newRow("installed file hiding the user's own")
        << QStringList{u"German.lng"_s} << QStringList() << QStringList{u"German.lng"_s} << user;
    // A file present in just the later folder is found there; the search does not end at the
    // user's folder.
    QTest::newRow("installed file not found past the user's folder")
        << QStringList{u"Russian.lng"_s} << QStringList() << QStringList{u"German.lng"_s} << installed;
    // When no folder has the file, the answer is the first folder searched, here the user's.
    QTest::newRow("name of no file read from a later folder")
        << QStringList() << QStringList() << QStringList{u"Russian.lng"_s} << user;
    // A directory called German.lng does not count as the file, so the search goes on to the
    // installed one.
    QTest::newRow("folder of that name hiding the file")
        << QStringList() << QStringList{u"German.lng"_s} << QStringList{u"German.lng"_s} << installed;
}

void TestProgramFolders::namedLanguageFolder()
{
    QFETCH(QStringList, userFiles);
    QFETCH(QStringList, userFolders);
    QFETCH(QStringList, installedFiles);
    QFETCH(QString, expected);

    makeProgramFolderReadOnly();
    QVERIFY(QDir().mkpath(path(u"data/korvex"_s)));
    for (const QString &name : userFiles)
        QVERIFY(QFile(path(u"data/korvex/"_s + name)).open(QIODevice::WriteOnly));
    for (const QString &name : userFolders)
        QVERIFY(QDir().mkpath(path(u"data/korvex/"_s + name)));
    for (const QString &name : installedFiles)
        QVERIFY(QFile(path(u"usr/share/korvex/"_s + name)).open(QIODevice::WriteOnly));

    QCOMPARE(InterfaceLanguageFolder(u"German.lng"_s), path(expected) + u'/');
}

KORVEX_TEST_MAIN(TestProgramFolders)
#include "tst_programfolders.moc"
