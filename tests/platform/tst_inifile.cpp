/*
 * Checks which value IniFile finds for a key and when readString() falls back to the default it is
 * given. The table test writes each row's content with write() and asks for BTN2 in the section
 * LANGUAGE. The others hand over paths that are no plain file, such as a directory, a FIFO or a
 * device, where the default must come back promptly. Rows are mostly named after the fault they
 * catch: "double quotes kept" expects the quotes to be gone.
 */
#include "IniFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

class TestIniFile : public QObject
{
    Q_OBJECT

private slots:
    void readString_data();
    void readString();
    void missingFileGivesDefaults();
    void directoryReadsAsMissingFile();
    void onlyRegularFilesRead_data();
    void onlyRegularFilesRead();

private:
    QString write(const QByteArray &content);

    QTemporaryDir m_dir;
};

QString TestIniFile::write(const QByteArray &content)
{
    const QString path = m_dir.filePath(u"test.ini"_s);
    QFile file(path);
    // QVERIFY would return without a value, which a function giving a QString cannot do, so a
    // failure ends the whole run.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        qFatal("cannot write the test file");
    // The file is closed as the function returns, so its content is on disk before the caller
    // opens the path. Each call replaces the content of the one before.
    return path;
}

void TestIniFile::readString_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("defaultValue");
    QTest::addColumn<QString>("expected");

    const QString fallback = u"fallback"_s;
    QTest::newRow("section name matched case-sensitively") << "[language]\nBTN2=Open\n"_ba << fallback << u"Open"_s;
    QTest::newRow("key name matched case-sensitively") << "[LANGUAGE]\nbtn2=Open\n"_ba << fallback << u"Open"_s;
    QTest::newRow("blanks around key and value kept")
        << "[LANGUAGE]\n  BTN2 \t=  Open it \t\n"_ba << fallback << u"Open it"_s;
    QTest::newRow("double quotes kept") << "[LANGUAGE]\nBTN2=\"  Open  \"\n"_ba << fallback << u"  Open  "_s;
    QTest::newRow("single quotes kept") << "[LANGUAGE]\nBTN2='Open'\n"_ba << fallback << u"Open"_s;
    // Only the outermost pair goes: ""Open"" becomes "Open", still quoted.
    QTest::newRow("more than one pair of quotes stripped")
        << "[LANGUAGE]\nBTN2=\"\"Open\"\"\n"_ba << fallback << u"\"Open\""_s;
    QTest::newRow("unmatched quote stripped") << "[LANGUAGE]\nBTN2=\"Open\n"_ba << fallback << u"\"Open"_s;
    QTest::newRow("different quotes stripped") << "[LANGUAGE]\nBTN2=\"Open'\n"_ba << fallback << u"\"Open'"_s;
    // A single character is both first and last, so comparing the two ends is not enough to find a
    // pair.
    QTest::newRow("lone quote taken for a pair") << "[LANGUAGE]\nBTN2=\"\n"_ba << fallback << u"\""_s;
    // A key that is there with nothing after the equals sign counts as found and gives an empty
    // text, not the default.
    QTest::newRow("empty value taken for missing") << "[LANGUAGE]\nBTN2=\n"_ba << fallback << QString();
    QTest::newRow("missing key not defaulted") << "[LANGUAGE]\nBTN3=Save\n"_ba << fallback << fallback;
    QTest::newRow("key of another section found") << "[OTHER]\nBTN2=x\n[LANGUAGE]\nBTN3=y\n"_ba << fallback << fallback;
    QTest::newRow("key before every section found") << "BTN2=x\n[LANGUAGE]\nBTN3=y\n"_ba << fallback << fallback;
    QTest::newRow("value cut at a later equals sign") << "[LANGUAGE]\nBTN2=a = b\n"_ba << fallback << u"a = b"_s;
    QTest::newRow("later key of a name wins") << "[LANGUAGE]\nBTN2=first\nBTN2=second\n"_ba << fallback << u"first"_s;
    // The first section of a name decides, even when only the second one holds the key.
    QTest::newRow("later section of a name searched")
        << "[LANGUAGE]\nBTN3=x\n[LANGUAGE]\nBTN2=second\n"_ba << fallback << fallback;
    QTest::newRow("carriage return kept in value") << "[LANGUAGE]\r\nBTN2=Open\r\n"_ba << fallback << u"Open"_s;
    QTest::newRow("commented line taken for the key") << "[LANGUAGE]\n;BTN2=x\n"_ba << fallback << fallback;
    // The bytes C3 96 are U+00D6 in UTF-8. The literal is split after them because the letters
    // "ff" would be read as more digits of the escape \x96.
    QTest::newRow("system encoding not used") << "[LANGUAGE]\nBTN2=\xc3\x96"
                                                 "ffnen\n"_ba
                                              << fallback << u"\u00d6ffnen"_s;
    QTest::newRow("trailing blanks of the default kept") << "[LANGUAGE]\n"_ba << u" Open  "_s << u" Open"_s;
    QTest::newRow("value longer than the room not cut") << "[LANGUAGE]\nBTN2=" + QByteArray(3000, 'a') + '\n'
                                                        << fallback << QString(IniFile::MaxValueLength, u'a');
    // The last character takes two UTF-16 units, the 2047th and 2048th. The cut falls between
    // them, so the whole character goes and 2046 letters stay.
    QTest::newRow("surrogate pair split at the cut")
        << "[LANGUAGE]\nBTN2=" + QByteArray(2046, 'a') + "\xf0\x9f\x98\x80\n"
        << fallback << QString(2046, u'a');
}

void TestIniFile::readString()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, defaultValue);
    QFETCH(QString, expected);

    const IniFile file(write(content));
    QCOMPARE(file.readString(u"LANGUAGE"_s, u"BTN2"_s, defaultValue), expected);
}

void TestIniFile::missingFileGivesDefaults()
{
    const IniFile file(m_dir.filePath(u"missing.ini"_s));
    QCOMPARE(file.readString(u"LANGUAGE"_s, u"BTN2"_s, u"OPEN"_s), u"OPEN"_s);
}

void TestIniFile::directoryReadsAsMissingFile()
{
    // Unlike the path in the test before, this one exists, so checking for existence alone would
    // not do.
    const IniFile file(m_dir.path() + u'/');
    QCOMPARE(file.readString(u"LANGUAGE"_s, u"BTN2"_s, u"OPEN"_s), u"OPEN"_s);
}

void TestIniFile::onlyRegularFilesRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("expected");

    // Opening a FIFO for reading normally blocks until someone opens it for writing, which nobody
    // does here.
    QTest::newRow("FIFO waited on for a writer") << u"fifo"_s << u"OPEN"_s;
    QTest::newRow("link to /dev/zero read without end") << u"zero"_s << u"OPEN"_s;
    QTest::newRow("device read") << u"device"_s << u"OPEN"_s;
    // The file says "Open" and the default is "OPEN", so the case of the letters tells where the
    // answer came from.
    QTest::newRow("link to a regular file not followed") << u"link"_s << u"Open"_s;
}

void TestIniFile::onlyRegularFilesRead()
{
    QFETCH(QString, kind);
    QFETCH(QString, expected);

    const QString path = m_dir.filePath(u"only-regular.ini"_s);
    // The rows share this name, and neither mkfifo() nor link() replaces an existing entry.
    QFile::remove(path);
    if (kind == u"fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == u"zero")
        QVERIFY(QFile::link(u"/dev/zero"_s, path));
    else if (kind == u"link")
        QVERIFY(QFile::link(write("[LANGUAGE]\nBTN2=Open\n"), path));
    QElapsedTimer clock;
    // Started before the IniFile is made, so that time spent in its constructor counts as well.
    clock.start();
    const IniFile file(kind == u"device" ? u"/dev/zero"_s : path);
    QCOMPARE(file.readString(u"LANGUAGE"_s, u"BTN2"_s, u"OPEN"_s), expected);
    QCOMPARE_LT(clock.elapsed(), 1000);
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
