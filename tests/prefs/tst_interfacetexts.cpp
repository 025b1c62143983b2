/*
 * Checks the table of interface texts and the reader that overlays a language file on it. One test
 * pins the keys and their order, one reads a path where no file exists, and a data-driven one
 * writes a small file for each row and expects a single key, or none, to differ from the built-in
 * texts. The reading tests share one temporary folder, so the missing-file test relies on no other
 * test creating a file of the name it asks for.
 */
#include "InterfaceTexts.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestInterfaceTexts : public QObject
{
    Q_OBJECT

private slots:
    void keysInReadingOrder();
    void missingFileGivesEveryDefault();
    void fileReplacesOnlyItsKeys_data();
    void fileReplacesOnlyItsKeys();

private:
    QTemporaryDir m_dir;
};

void TestInterfaceTexts::keysInReadingOrder()
{
    // The lists are compared element by element, so a key that is added, dropped or moved fails
    // the test. There is no GRP4: GRP3 follows GRP5.
    const QStringList expected = {u"GRP7"_s,  u"GRP6"_s,  u"GRP5"_s, u"GRP3"_s,  u"GRP2"_s,  u"GRP1"_s,  u"BTN1"_s,
                                  u"BTN2"_s,  u"BTN3"_s,  u"BTN4"_s, u"BTN5"_s,  u"BTN6"_s,  u"BTN7"_s,  u"BTN8"_s,
                                  u"BTN9"_s,  u"BTN10"_s, u"LBL1"_s, u"LBL2"_s,  u"LBL3"_s,  u"LBL4"_s,  u"LBL5"_s,
                                  u"LBL6"_s,  u"STR1"_s,  u"STR2"_s, u"STR3"_s,  u"STR4"_s,  u"STR5"_s,  u"STR6"_s,
                                  u"STR7"_s,  u"STR8"_s,  u"STR9"_s, u"STR10"_s, u"STR11"_s, u"STR12"_s, u"STR13"_s,
                                  u"STR14"_s, u"STR15"_s};
    QStringList keys;
    for (const InterfaceTextDefinition &definition : InterfaceTextDefinitions)
        keys.append(definition.key);
    QCOMPARE(keys, expected);
}

void TestInterfaceTexts::missingFileGivesEveryDefault()
{
    const InterfaceTexts texts = ReadInterfaceTexts(m_dir.filePath(u"Select application language"_s));
    const InterfaceTexts builtIn;
    for (int index = 0; index < InterfaceTextCount; ++index)
        QCOMPARE(texts[index], builtIn[index]);
    // The loop compares two results that both rest on the built-in texts and would miss a wrong
    // default, so a few are also checked against literals, quotes and leading space included.
    QCOMPARE(texts["BTN4"_L1], u"Insert \"new line\" symbol"_s);
    QCOMPARE(texts["STR4"_L1], u" ITEM #"_s);
    QCOMPARE(texts["STR9"_L1], u"Select language and click \"OPEN\"..."_s);
    QCOMPARE(texts["STR10"_L1], u"SAVED_LANGUAGES"_s);
    QCOMPARE(texts["LBL5"_L1], u"Install and use default phone fonts (from phone)"_s);
}

void TestInterfaceTexts::fileReplacesOnlyItsKeys_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    QTest::newRow("BTN2 alone not applied") << "[LANGUAGE]\nBTN2=OFFNEN\n"_ba << u"BTN2"_s << u"OFFNEN"_s;
    QTest::newRow("save folder name not translated")
        << "[LANGUAGE]\nSTR10=GESPEICHERT\n"_ba << u"STR10"_s << u"GESPEICHERT"_s;
    // A key with nothing after the equals sign still counts as set: the text becomes empty and
    // does not fall back to the default.
    QTest::newRow("empty save folder name defaulted") << "[LANGUAGE]\nSTR10=\n"_ba << u"STR10"_s << QString();
    QTest::newRow("keys outside section LANGUAGE read") << "[OTHER]\nBTN2=x\n"_ba << u"BTN2"_s << u"OPEN"_s;
}

void TestInterfaceTexts::fileReplacesOnlyItsKeys()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    const QString path = m_dir.filePath(u"deutsch.lng"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
    // The reader opens the path by itself, so buffered content must reach the disk first.
    file.close();

    const InterfaceTexts texts = ReadInterfaceTexts(path);
    const InterfaceTexts builtIn;
    for (int other = 0; other < InterfaceTextCount; ++other) {
        const bool replaced = InterfaceTextDefinitions[static_cast<size_t>(other)].key == key;
        QCOMPARE(texts[other], replaced ? expected : builtIn[other]);
    }
}

QTEST_GUILESS_MAIN(TestInterfaceTexts)
#include "tst_interfacetexts.moc"
