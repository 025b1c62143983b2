#include "ListFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

class TestListFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void namesMatchingTheMask_data();
    void namesMatchingTheMask();
    void namesInOrderWithLetterCaseIgnored();
    void listIsNotCleared();
    void missingDirectoryAddsNothing();
    void pendingEventsRunDuringTheListing();

private:
    QTemporaryDir m_dir;
};

void TestListFiles::initTestCase()
{
    for (const QString &name :
         {u"deutsch.lng"_s, u"POLSKI.LNG"_s, u".hidden.lng"_s, u"notes.txt"_s, u"old.lngx"_s, u"README"_s}) {
        QFile file(m_dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir(m_dir.path()).mkdir(u"folder.lng"_s));
    QCOMPARE(::mkfifo(QFile::encodeName(m_dir.filePath(u"pipe.lng"_s)).constData(), 0600), 0);
}

void TestListFiles::namesMatchingTheMask_data()
{
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QStringList>("expected");

    const QString directory = m_dir.path();
    const QStringList languages = {u".hidden.lng"_s, u"deutsch.lng"_s, u"pipe.lng"_s, u"POLSKI.LNG"_s};
    QTest::newRow("mask letter case, hidden files, FIFOs or directories mishandled")
        << directory << u"*.lng"_s << languages;
    QTest::newRow("directory with its trailing separator not read") << directory + u'/' << u"*.LNG"_s << languages;
    QTest::newRow("empty mask not taken for every name")
        << directory << QString() << QStringList{u".hidden.lng"_s, u"deutsch.lng"_s, u"notes.txt"_s, u"old.lngx"_s,
                                                 u"pipe.lng"_s,    u"POLSKI.LNG"_s,  u"README"_s};
    QTest::newRow("mask *.* left out names without a dot")
        << directory << u"*.*"_s << QStringList{u".hidden.lng"_s, u"deutsch.lng"_s, u"notes.txt"_s, u"old.lngx"_s,
                                                u"pipe.lng"_s,    u"POLSKI.LNG"_s,  u"README"_s};
}

void TestListFiles::namesMatchingTheMask()
{
    QFETCH(QString, directory);
    QFETCH(QString, mask);
    QFETCH(QStringList, expected);

    QStringList names;
    ListFiles(directory, mask, names);
    QCOMPARE(names, expected);
}

void TestListFiles::namesInOrderWithLetterCaseIgnored()
{
    // Enough names that the file system's own order is unlikely to be this one.
    const QStringList expected = {u"A.GZ"_s,   u"a.gz"_s,       u"a1.gz"_s,      u"B.gz"_s,       u"b2.gz"_s,
                                  u"C10.gz"_s, u"c2.gz"_s,      u"deutsch.gz"_s, u"English.gz"_s, u"fr.gz"_s,
                                  u"JA.gz"_s,  u"russian.gz"_s, u"Z.gz"_s,       u"_last.gz"_s};
    QTemporaryDir dir;
    for (const QString &name : expected) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QStringList names{u"kept.gz"_s};
    ListFiles(dir.path(), u"*.gz"_s, names);
    QCOMPARE(names, QStringList{u"kept.gz"_s} + expected);
}

void TestListFiles::listIsNotCleared()
{
    QStringList names{u"kept.lng"_s};
    ListFiles(m_dir.path(), u"deutsch.lng"_s, names);
    QCOMPARE(names, (QStringList{u"kept.lng"_s, u"deutsch.lng"_s}));
}

void TestListFiles::missingDirectoryAddsNothing()
{
    QStringList names{u"kept.lng"_s};
    ListFiles(m_dir.filePath(u"missing"_s), u"*.lng"_s, names);
    QCOMPARE(names, QStringList{u"kept.lng"_s});
}

void TestListFiles::pendingEventsRunDuringTheListing()
{
    bool ran = false;
    QTimer::singleShot(0, this, [&ran] { ran = true; });
    QStringList names;
    ListFiles(m_dir.path(), u"*.lng"_s, names);
    QVERIFY(ran);
}

QTEST_GUILESS_MAIN(TestListFiles)
#include "tst_listfiles.moc"
