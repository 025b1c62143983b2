/*
 * Writes small language files into a temporary folder, reads them through the functions under test
 * and compares the result with the built-in texts. The names of the rows state the failure that a
 * row would reveal, not the behaviour expected.
 */
#include "EditorTexts.h"
#include "InterfaceTexts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The editor texts of an interface language file: its section EDITOR gives each key it
// holds, and nothing else touches them or the design's texts.
class TestEditorTexts : public QObject
{
    Q_OBJECT

private slots:
    void fileGivesOnlyItsKeys_data();
    void fileGivesOnlyItsKeys();
    void nameOfNoOneFileGivesBuiltInTexts_data();
    void nameOfNoOneFileGivesBuiltInTexts();

private:
    QString write(const QString &name, const QByteArray &content);

    QTemporaryDir m_dir;
};

// Gives the path, or an empty string when the file cannot be opened or takes fewer bytes than
// given, which the callers check. The file is closed as the function returns, so its content is
// written out before a reader opens it.
QString TestEditorTexts::write(const QString &name, const QByteArray &content)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        return {};
    return path;
}

void TestEditorTexts::fileGivesOnlyItsKeys_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("key"); // the one editor text replaced; empty for none
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("locale");

    QTest::newRow("key of section EDITOR not read")
        << "[EDITOR]\nGoToItem=&Springen\n"_ba << u"GoToItem"_s << u"&Springen"_s << QString();
    QTest::newRow("key of section LANGUAGE read as an editor text")
        << "[LANGUAGE]\nGoToItem=x\nBTN2=AUF\n"_ba << QString() << QString() << QString();
    QTest::newRow("editor key read as a design text")
        << "[EDITOR]\nBTN2=x\nSTR4=y\n"_ba << QString() << QString() << QString();
    QTest::newRow("key letter case mattered")
        << "[editor]\nsearchnotfound=Nichts\n"_ba << u"SearchNotFound"_s << u"Nichts"_s << QString();
    QTest::newRow("empty value defaulted") << "[EDITOR]\nSearch=\n"_ba << u"Search"_s << QString() << QString();
    QTest::newRow("locale not read") << "[EDITOR]\nLocale=ru\n"_ba << QString() << QString() << u"ru"_s;
    QTest::newRow("locale of section LANGUAGE read")
        << "[LANGUAGE]\nLocale=ru\n"_ba << QString() << QString() << QString();
}

void TestEditorTexts::fileGivesOnlyItsKeys()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QFETCH(QString, locale);

    const QString path = write(u"deutsch.lng"_s, content);
    QVERIFY(!path.isEmpty());
    const EditorTexts texts = ReadEditorTexts(path);
    const EditorTexts builtIn;
    // Going through the whole table also finds a value that landed under a wrong key: in the first
    // row GoToItem must be &Springen and the other texts built in.
    for (const EditorTextDefinition &definition : EditorTextDefinitions) {
        const QString shownKey = definition.key;
        QCOMPARE(texts[definition.text], shownKey == key ? expected : builtIn[definition.text]);
    }
    QCOMPARE(texts.qtLocale, locale);
    // The design's texts stay as the section LANGUAGE gives them.
    const InterfaceTexts design = ReadInterfaceTexts(path);
    // No row sets STR4 under LANGUAGE, so the built-in text is expected even where the section
    // EDITOR holds STR4=y.
    QCOMPARE(design["STR4"_L1], u" ITEM #"_s);
}

void TestEditorTexts::nameOfNoOneFileGivesBuiltInTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("path into a subfolder read") << u"sub/de.lng"_s;
    QTest::newRow("backslash path read") << u"sub\\de.lng"_s;
    QTest::newRow("parent folder read") << u".."_s;
}

void TestEditorTexts::nameOfNoOneFileGivesBuiltInTexts()
{
    QFETCH(QString, name);
    QVERIFY(m_dir.path().size() > 0);
    // From the second row on the folder is already there and mkdir fails, so its result is not
    // checked; the write below shows whether the folder can be used.
    QDir(m_dir.path()).mkdir(u"sub"_s);
    QVERIFY(!write(u"sub/de.lng"_s, "[EDITOR]\nSearch=Suche\nLocale=de\n"_ba).isEmpty());
    const EditorTexts texts = ReadEditorLanguage(m_dir.path() + u'/', name);
    QCOMPARE(texts[EditorText::Search], u"Search"_s);
    QVERIFY(texts.qtLocale.isEmpty());
    // The same file, named plainly within its own folder, does give its texts. The built-in ones
    // above therefore come from the form of the name and not from an unreadable file.
    QCOMPARE(ReadEditorLanguage(m_dir.path() + u"/sub/"_s, u"de.lng"_s)[EditorText::Search], u"Suche"_s);
}

QTEST_GUILESS_MAIN(TestEditorTexts)
#include "tst_editortexts.moc"
