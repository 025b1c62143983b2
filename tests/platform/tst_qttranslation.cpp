/*
 * Checks that UseQtTranslation switches Qt's own texts, using the label of a Cancel button as the
 * probe. Each row first loads another language, then the one under test, so a failed switch cannot
 * go unnoticed. cleanup() returns to English after every row, because the translation applies to
 * the whole application.
 */
#include "NeedsInstall.h"
#include "QtTranslation.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

QString cancelButtonText()
{
    // A new box is built for each call, so its label comes from the translation in use at that
    // moment.
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    return box.button(QDialogButtonBox::Cancel)->text();
}

} // namespace

// Qt's own texts in the locale that an interface language names.
class TestQtTranslation : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void locales_data();
    void locales();
};

void TestQtTranslation::cleanup()
{
    UseQtTranslation({});
}

void TestQtTranslation::locales_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("cancel");

    QTest::newRow("Russian not shown") << u"ru"_s << true << u"Отмена"_s;
    QTest::newRow("German not shown") << u"de"_s << true << u"Abbrechen"_s;
    // With no file for de_AT, the lookup has to fall back to plain German.
    QTest::newRow("a country's German missed the language's") << u"de_AT"_s << true << u"Abbrechen"_s;
    QTest::newRow("no locale not English") << QString() << false << u"Cancel"_s;
    QTest::newRow("unknown locale not English") << u"tlh"_s << false << u"Cancel"_s;
    QTest::newRow("locale taken as a path") << u"../translations/qtbase_ru"_s << false << u"Cancel"_s;
}

void TestQtTranslation::locales()
{
    QFETCH(QString, locale);
    QFETCH(bool, found);
    QFETCH(QString, cancel);

    // Another translation first: the new one replaces it, or English comes back.
    UseQtTranslation(u"ru"_s == locale ? u"de"_s : u"ru"_s);
    const bool shown = UseQtTranslation(locale);
    // A known locale that cannot be loaded means the package is not installed, so the row is
    // skipped, not failed.
    if (found && !shown)
        KORVEX_SKIP_UNINSTALLED("qt6-translations-l10n");
    QCOMPARE(shown, found);
    QCOMPARE(cancelButtonText().remove(u'&'), cancel);
}

QTEST_MAIN(TestQtTranslation)
#include "tst_qttranslation.moc"
