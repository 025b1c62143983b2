/*
 * Checks that an INI file is read and rewritten in the encoding its bytes are in, comparing raw
 * bytes as well as decoded text. One table spells the same words in each encoding, and both data
 * functions build whole files from it. The reading and writing slots put such bytes on disk and go
 * through IniFile, while the last two slots test fromAnsi and toAnsi without a file. A row's name
 * states what went wrong if that row fails.
 */
#include "AnsiText.h"
#include "IniFile.h"
#include "NeedsInstall.h"
#include "TestFiles.h"

#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace testfiles;

namespace {

// Utf8 and Utf8WithMark take the same path through ascii(); only the mark in Words tells their
// files apart.
enum class Bytes { Windows1251, Utf8, Utf8WithMark, Utf16LittleEndian, Utf16BigEndian };

// The bytes of a few words in every encoding, written out by hand.
struct Words
{
    const char *name;
    Bytes encoding;
    // Opens the file. It is empty where the encoding has no mark, so it can be put before the text
    // in each row without a special case.
    QByteArray mark;
    QByteArray yes;    // "Да"
    QByteArray no;     // "Нет"
    QByteArray numero; // "№"
};

const Words EveryEncoding[] = {
    {"Windows-1251", Bytes::Windows1251, ""_ba, "\xC4\xE0"_ba, "\xCD\xE5\xF2"_ba, "\xB9"_ba},
    {"UTF-8", Bytes::Utf8, ""_ba, "\xD0\x94\xD0\xB0"_ba, "\xD0\x9D\xD0\xB5\xD1\x82"_ba, "\xE2\x84\x96"_ba},
    {"UTF-8 with mark", Bytes::Utf8WithMark, "\xEF\xBB\xBF"_ba, "\xD0\x94\xD0\xB0"_ba, "\xD0\x9D\xD0\xB5\xD1\x82"_ba,
     "\xE2\x84\x96"_ba},
    {"UTF-16 LE", Bytes::Utf16LittleEndian, "\xFF\xFE"_ba, "\x14\x04\x30\x04"_ba, "\x1D\x04\x35\x04\x42\x04"_ba,
     "\x16\x21"_ba},
    {"UTF-16 BE", Bytes::Utf16BigEndian, "\xFE\xFF"_ba, "\x04\x14\x04\x30"_ba, "\x04\x1D\x04\x35\x04\x42"_ba,
     "\x21\x16"_ba},
};

// Plain ASCII text in the encoding: as it is in the 8-bit ones, each byte widened in UTF-16.
QByteArray ascii(Bytes encoding, QByteArrayView text)
{
    if (encoding != Bytes::Utf16LittleEndian && encoding != Bytes::Utf16BigEndian)
        return text.toByteArray();
    QByteArray wide;
    for (const char byte : text) {
        // The zero is the high half of the unit: 'A' becomes 00 41 in big-endian order and 41 00
        // in little-endian order.
        if (encoding == Bytes::Utf16BigEndian)
            wide.append('\0');
        wide.append(byte);
        if (encoding == Bytes::Utf16LittleEndian)
            wide.append('\0');
    }
    return wide;
}

} // namespace

class TestIniFileEncodings : public QObject
{
    Q_OBJECT

private slots:
    void reading_data();
    void reading();
    void writing_data();
    void writing();
    void codePageAgreesWithTheSystemTables();
    void codePageWritesWhatItLacksAsQuestionMarks();

private:
    QString path() const { return m_dir.filePath(u"test.ini"_s); }

    QTemporaryDir m_dir;
};

void TestIniFileEncodings::reading_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");

    for (const Words &w : EveryEncoding) {
        const auto text = [&w](QByteArrayView part) { return ascii(w.encoding, part); };
        QTest::addRow("%s read wrongly", w.name)
            << w.mark + text("[LANGUAGE]\r\nBTN2=") + w.yes + text(" ") + w.numero + text("1\r\n")
            << u"\u0414\u0430 \u21161"_s;
    }
    // The last D0 opens a two-byte sequence that never ends, so the bytes are not valid UTF-8 and
    // are read as Windows-1251: D0 94 D0 gives U+0420, U+201D, U+0420.
    QTest::newRow("UTF-8 cut off inside a character taken for UTF-8")
        << "[LANGUAGE]\nBTN2=\xD0\x94\xD0"_ba << u"\u0420\u201D\u0420"_s;
    // 3D D8 00 DE are the little-endian units D83D and DE00, the surrogate pair of U+1F600.
    QTest::newRow("character beyond the first plane of UTF-16 split")
        << "\xFF\xFE"_ba + ascii(Bytes::Utf16LittleEndian, "[LANGUAGE]\nBTN2=") + "\x3D\xD8\x00\xDE"_ba
        << u"\U0001F600"_s;
}

void TestIniFileEncodings::reading()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);

    writeFile(path(), content);
    QCOMPARE(IniFile(path()).readString(u"LANGUAGE"_s, u"BTN2"_s, u"OPEN"_s), expected);
}

void TestIniFileEncodings::writing_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    const QString yes = u"\u0414\u0430"_s;
    const QString no = u"\u041D\u0435\u0442"_s;
    for (const Words &w : EveryEncoding) {
        const auto text = [&w](QByteArrayView part) { return ascii(w.encoding, part); };
        // K and L hold the same word, so a row that changes K also shows that L keeps its bytes.
        // The comment line puts a non-ASCII character outside the written section.
        const QByteArray file =
            w.mark + text("; ") + w.numero + text("\r\n[S]\r\nK=") + w.yes + text("\r\nL=") + w.yes + text("\r\n");
        QTest::addRow("%s changed by an unchanged value", w.name) << file << u"S"_s << yes << file;
        QTest::addRow("%s not kept for a changed value", w.name)
            << file << u"S"_s << no
            << w.mark + text("; ") + w.numero + text("\r\n[S]\r\nK=") + w.no + text("\r\nL=") + w.yes + text("\r\n");
        QTest::addRow("%s not kept for a new section", w.name)
            << file << u"T"_s << no << file + text("[T]\r\nK=") + w.no + text("\r\n");
    }

    QByteArray everyUpperByte;
    // A run that starts with 0x80 cannot be UTF-8, so the file counts as Windows-1251. The run
    // includes 0x98, which has no character there and must survive all the same.
    for (int byte = 0x80; byte <= 0xFF; ++byte)
        everyUpperByte.append(char(byte));
    QTest::newRow("byte of Windows-1251 changed by writing another line")
        << "[S]\nL="_ba + everyUpperByte + "\nK=x\n"_ba << u"S"_s << yes
        << "[S]\nL="_ba + everyUpperByte + "\nK=\xC4\xE0\n"_ba;
    // 00 D8 is the unit D800, a high surrogate with a line feed after it instead of its partner.
    // Replacing it while decoding would change the line on writing.
    const QByteArray loneSurrogate = "\xFF\xFE"_ba + ascii(Bytes::Utf16LittleEndian, "[S]\nL=") + "\x00\xD8"_ba
                                     + ascii(Bytes::Utf16LittleEndian, "\nK=x\n");
    QTest::newRow("lone surrogate of UTF-16 lost") << loneSurrogate << u"S"_s << u"x"_s << loneSurrogate;
    // One question mark stands for one character, so the emoji, two UTF-16 units, gives one and
    // the blank before it stays.
    QTest::newRow("character missing from Windows-1251 not written as a question mark")
        << "[S]\nK=\xC4\xE0\n"_ba << u"S"_s << u"\u65E5\u672C \U0001F600"_s << "[S]\nK=?? ?\n"_ba;
    QTest::newRow("new file not UTF-8") << "(missing)"_ba << u"S"_s << yes << "[S]\nK=\xD0\x94\xD0\xB0\n"_ba;
    QTest::newRow("empty file with its mark lost the mark")
        << "\xEF\xBB\xBF"_ba << u"S"_s << yes << "\xEF\xBB\xBF[S]\nK=\xD0\x94\xD0\xB0\n"_ba;
}

void TestIniFileEncodings::writing()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);

    // The rows share one path, so a file left by the row before would spoil the "(missing)" case.
    QFile::remove(path());
    if (before != "(missing)")
        writeFile(path(), before);
    IniFile file(path());
    file.writeString(section, u"K"_s, value);
    QCOMPARE(readFile(path()), after);
    // The two readers are compared with each other, not with `value`, because a value that the
    // encoding lacks comes back as question marks.
    QCOMPARE(IniFile(path()).readString(section, u"K"_s, QString()), file.readString(section, u"K"_s, QString()));
}

void TestIniFileEncodings::codePageAgreesWithTheSystemTables()
{
    QStringDecoder system("windows-1251");
    if (!system.isValid())
        KORVEX_SKIP_UNINSTALLED("Qt's Windows-1251, from ICU (libqt6core6, libicu72)");
    for (int value = 0; value <= 0xFF; ++value) {
        const QByteArray byte(1, char(value));
        QCOMPARE(fromAnsi(byte), QString(system.decode(byte)));
        // The way back must give the same byte for all 256 values, or rewriting a file would alter
        // lines nobody touched.
        QCOMPARE(toAnsi(fromAnsi(byte)), byte);
    }
}

void TestIniFileEncodings::codePageWritesWhatItLacksAsQuestionMarks()
{
    // Of these, Windows-1251 has only U+0416, as C6, and the x. The surrogate pair and the lone
    // surrogate each give a single question mark.
    const QString text = u"\u00E9\u0416\U0001F600"_s + QChar(0xD800) + u'x';
    QCOMPARE(toAnsi(text), "?\xC6??x"_ba);
}

QTEST_GUILESS_MAIN(TestIniFileEncodings)
#include "tst_inifileencodings.moc"
