#include "EditorTexts.h"
#include "IniFile.h"
#include "InterfaceTexts.h"
#include "NeedsInstall.h"
#include "TextEncoding.h"

#include <QFile>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// A single "&" in a caption underlines the next letter and is not shown itself.
bool hasLoneAmpersand(const QString &text)
{
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text[at] != u'&')
            continue;
        if (at + 1 == text.size() || text[at + 1] != u'&')
            return true;
        ++at;
    }
    return false;
}

// The placeholders of a text, %1 to %99, sorted: a translation may order them anew.
QStringList placeholders(const QString &text)
{
    QStringList found;
    static const QRegularExpression placeholder(u"%[0-9]{1,2}"_s);
    for (const QRegularExpressionMatch &match : placeholder.globalMatch(text))
        found.append(match.captured());
    found.sort();
    return found;
}

} // namespace

// The interface languages that ship with the program translate every text, and keep
// what the program and its users rely on.
class TestShippedLanguages : public QObject
{
    Q_OBJECT

private slots:
    void everyTextTranslated_data();
    void everyTextTranslated();
    void everyEditorTextTranslated_data();
    void everyEditorTextTranslated();
};

void TestShippedLanguages::everyTextTranslated_data()
{
    QTest::addColumn<QString>("path");
    for (const char *name : {"German.lng", "Russian.lng"})
        QTest::newRow(name) << QStringLiteral(KORVEX_SHIPPED_LANGUAGES) + u'/' + QLatin1StringView(name);
}

void TestShippedLanguages::everyTextTranslated()
{
    QFETCH(QString, path);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Read as the ANSI code page, a file that is meant as UTF-8 shows mojibake.
    QCOMPARE(decodeText(file.readAll()).encoding, TextEncoding::Utf8);

    const IniFile ini(path);
    const QString section = InterfaceLanguageSection;
    const QString missing = u"<missing>"_s;
    for (const InterfaceTextDefinition &definition : InterfaceTextDefinitions) {
        const QString key = definition.key;
        const QString english = definition.defaultText;
        const QString text = ini.readString(section, key, missing);
        QVERIFY2(text != missing, qPrintable(key + u" is missing"_s));
        QVERIFY2(!text.trimmed().isEmpty(), qPrintable(key + u" is empty"_s));
        // Blanks around a value are dropped unless the value is quoted.
        QVERIFY2(text.startsWith(u' ') == english.startsWith(u' '), qPrintable(key + u": "_s + text));
        QVERIFY2(!hasLoneAmpersand(text), qPrintable(key + u": "_s + text));
        // Users of a pack expect its saves in SAVED_LANGUAGES whatever the language.
        if (key == u"STR10")
            QCOMPARE(text, english);
        else
            QVERIFY2(text != english, qPrintable(key + u" is not translated"_s));
    }
}

void TestShippedLanguages::everyEditorTextTranslated_data()
{
    everyTextTranslated_data();
}

void TestShippedLanguages::everyEditorTextTranslated()
{
    QFETCH(QString, path);

    const IniFile ini(path);
    const QString section = EditorTextSection;
    const QString missing = u"<missing>"_s;
    for (const EditorTextDefinition &definition : EditorTextDefinitions) {
        const QString key = definition.key;
        const QString english = definition.defaultText;
        const QString text = ini.readString(section, key, missing);
        QVERIFY2(text != missing, qPrintable(key + u" is missing"_s));
        QVERIFY2(text != english, qPrintable(key + u" is not translated"_s));
        QVERIFY2(!text.trimmed().isEmpty(), qPrintable(key + u" is empty"_s));
        QVERIFY2(placeholders(text) == placeholders(english), qPrintable(key + u": "_s + text));
        // A menu entry keeps its key letter; a text that is no entry shows no "&".
        QVERIFY2(hasLoneAmpersand(text) == hasLoneAmpersand(english), qPrintable(key + u": "_s + text));
    }

    // Qt's own texts come in the file's locale: Qt has a translation for it.
    const QString locale = ini.readString(section, QtLocaleKey, QString());
    QVERIFY(!locale.isEmpty());
    const QString translations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFile::exists(translations + u"/qtbase_de.qm"_s))
        KORVEX_SKIP_UNINSTALLED("qt6-translations-l10n");
    QVERIFY2(QFile::exists(translations + u"/qtbase_"_s + locale + u".qm"_s), qPrintable(locale));
}

QTEST_GUILESS_MAIN(TestShippedLanguages)
#include "tst_shippedlanguages.moc"
