#include "IniFile.h"
#include "RuntimeErrors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestIniFileWrite : public QObject
{
    Q_OBJECT

private slots:
    void writeString_data();
    void writeString();
    void writesFollowOneAnother();
    void unwritableFile_data();
    void unwritableFile();

private:
    QString path() const { return m_dir.filePath(u"test.ini"_s); }
    QByteArray content() const;

    QTemporaryDir m_dir;
};

QByteArray TestIniFileWrite::content() const
{
    QFile file(path());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void TestIniFileWrite::writeString_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");

    // Every row writes K=v into section S.
    QTest::newRow("missing file not made") << "(missing)"_ba << "[S]\nK=v\n"_ba;
    QTest::newRow("empty file not written") << ""_ba << "[S]\nK=v\n"_ba;
    QTest::newRow("key not replaced where it stands") << "[S]\nA=1\nK=old\nB=2\n"_ba << "[S]\nA=1\nK=v\nB=2\n"_ba;
    QTest::newRow("names of another letter case not matched") << "[s]\n  k = old \n"_ba << "[s]\nk=v\n"_ba;
    QTest::newRow("key without equals sign not replaced") << "[S]\nK\n"_ba << "[S]\nK=v\n"_ba;
    QTest::newRow("new key not at the end of its section")
        << "[S]\nA=1\n\n[T]\nB=2\n"_ba << "[S]\nA=1\nK=v\n\n[T]\nB=2\n"_ba;
    QTest::newRow("new key not after the last line of the file") << "[T]\nB=2\n[S]\nA=1"_ba
                                                                 << "[T]\nB=2\n[S]\nA=1\nK=v\n"_ba;
    QTest::newRow("empty section not given the key") << "[S]\n[T]\n"_ba << "[S]\nK=v\n[T]\n"_ba;
    QTest::newRow("missing section not appended") << "[T]\nB=2\n"_ba << "[T]\nB=2\n[S]\nK=v\n"_ba;
    QTest::newRow("last line without break run together") << "[T]\nB=2"_ba << "[T]\nB=2\n[S]\nK=v\n"_ba;
    QTest::newRow("carriage returns not kept") << "[S]\r\nA=1\r\nK=old\r\n"_ba << "[S]\r\nA=1\r\nK=v\r\n"_ba;
    QTest::newRow("new lines without the file's carriage returns") << "[T]\r\nB=2\r\n"_ba
                                                                    << "[T]\r\nB=2\r\n[S]\r\nK=v\r\n"_ba;
    QTest::newRow("later section of a name written")
        << "[S]\nA=1\n[T]\n[S]\nK=old\n"_ba << "[S]\nA=1\nK=v\n[T]\n[S]\nK=old\n"_ba;
    QTest::newRow("key before every section taken") << "K=old\n[S]\n"_ba << "K=old\n[S]\nK=v\n"_ba;
    QTest::newRow("commented key taken") << "[S]\n;K=old\n"_ba << "[S]\n;K=old\nK=v\n"_ba;
    QTest::newRow("other lines not kept byte for byte")
        << "; \xff\xfe comment\n[S]\n  A = \"1\"  \n\n"_ba << "; \xff\xfe comment\n[S]\n  A = \"1\"  \nK=v\n\n"_ba;
    QTest::newRow("blanks of a section header not ignored") << "[ S ]\nA=1\n"_ba << "[ S ]\nA=1\nK=v\n"_ba;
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
    QFile::remove(path());
    IniFile file(path());
    file.writeString(u"Fonts"_s, u"Form"_s, u"a"_s);
    file.writeString(u"Colors"_s, u"Form_color"_s, u"1"_s);
    file.writeString(u"Fonts"_s, u"String_grid"_s, u"b"_s);
    file.writeString(u"Fonts"_s, u"Form"_s, u"c"_s);
    QCOMPARE(content(), "[Fonts]\nForm=c\nString_grid=b\n[Colors]\nForm_color=1\n"_ba);
    QCOMPARE(file.readString(u"Fonts"_s, u"Form"_s, QString()), u"c"_s);
    QCOMPARE(IniFile(path()).readString(u"Colors"_s, u"Form_color"_s, QString()), u"1"_s);
}

void TestIniFileWrite::unwritableFile_data()
{
    QTest::addColumn<QString>("target");
    // Tests may run as root, whom no permission stops.
    QTest::newRow("directory below a regular file written") << u"plain/program/SETTINGS.ini"_s;
    QTest::newRow("directory of the name written over") << u"folder"_s;
}

void TestIniFileWrite::unwritableFile()
{
    QFETCH(QString, target);

    QFile plain(m_dir.filePath(u"plain"_s));
    if (!plain.open(QIODevice::WriteOnly) || !QDir(m_dir.path()).mkpath(u"folder"_s))
        qFatal("cannot lay out the test directory");
    const QString targetPath = m_dir.filePath(target);
    IniFile file(targetPath);
    try {
        file.writeString(u"S"_s, u"K"_s, u"v"_s);
        QFAIL("the file was written");
    } catch (const IniWriteError &error) {
        QCOMPARE(error.message(), u"Unable to write to "_s + QDir::toNativeSeparators(targetPath));
    }
    QCOMPARE(file.readString(u"S"_s, u"K"_s, u"none"_s), u"none"_s);
}

QTEST_GUILESS_MAIN(TestIniFileWrite)
#include "tst_inifilewrite.moc"
