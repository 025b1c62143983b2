#include "FontDialog.h"
#include "NeedsInstall.h"
#include "TestMain.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontDialog>
#include <QListView>
#include <QTimer>
#include <QtEndian>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString SerifFile = u"/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"_s;

// The faces that the rows below pass through, by the package that brings them. Without
// them the dialog finds other families and styles, and a row no longer shows its fault.
struct NeededFace
{
    QString file;
    const char *package;
};
const NeededFace NeededFaces[] = {
    {SerifFile, "fonts-dejavu-core"},
    {u"/usr/share/fonts/truetype/dejavu/DejaVuSerif-BoldItalic.ttf"_s, "fonts-dejavu-extra"},
    {u"/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf"_s, "fonts-dejavu-extra"},
    {u"/usr/share/fonts/truetype/dejavu/DejaVuMathTeXGyre.ttf"_s, "fonts-dejavu-extra"},
    {u"/usr/share/wine/fonts/tahomabd.ttf"_s, "fonts-wine"},
};

// The font file with another maker's id in its OS/2 table: to the font database the
// same family from a second foundry.
QByteArray fromAnotherFoundry(QByteArray font)
{
    const int tableCount = qFromBigEndian<quint16>(font.constData() + 4);
    for (int table = 0; table < tableCount; ++table) {
        const char *record = font.constData() + 12 + 16 * table;
        if (QByteArrayView(record, 4) == "OS/2") {
            constexpr int VendorIdOffset = 58;
            font.replace(qFromBigEndian<quint32>(record + 8) + VendorIdOffset, 4, "KRVX", 4);
        }
    }
    return font;
}

FontValue startFont(const QString &name, FontStyles style)
{
    FontValue font;
    font.setName(name);
    font.setStyle(style);
    return font;
}

// Runs `step` in the open dialog, then confirms it with OK.
bool execute(FontDialog &dialog, const std::function<void(QFontDialog &, QListView &families)> &step)
{
    bool ran = false;
    QTimer::singleShot(0, [&] {
        auto *open = qobject_cast<QFontDialog *>(QApplication::activeModalWidget());
        QVERIFY(open);
        ran = true;
        step(*open, *open->findChildren<QListView *>().at(0));
        open->accept();
    });
    const bool confirmed = dialog.execute();
    return ran && confirmed;
}

} // namespace

class TestFontDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void faceIsTheFamilyAlone();
    void typedFamilyKeepsTheStyle_data();
    void typedFamilyKeepsTheStyle();
};

void TestFontDialog::initTestCase()
{
    for (const NeededFace &face : NeededFaces) {
        if (!QFile::exists(face.file))
            KORVEX_SKIP_UNINSTALLED(face.package);
    }
    QFile serif(SerifFile);
    QVERIFY(serif.open(QIODevice::ReadOnly));
    QVERIFY(QFontDatabase::addApplicationFontFromData(fromAnotherFoundry(serif.readAll())) >= 0);
}

// The dialog lists a family of two foundries as "DejaVu Serif [foundry]"; the face
// that it gives is the family name the user knows, whichever of them was picked.
void TestFontDialog::faceIsTheFamilyAlone()
{
    const QStringList listed = QFontDatabase::families().filter(u"DejaVu Serif ["_s);
    QCOMPARE(listed.size(), 2);
    for (const QString &entry : listed) {
        FontDialog dialog(startFont(u"DejaVu Sans"_s, {}), nullptr);
        QVERIFY(execute(dialog, [&](QFontDialog &, QListView &families) {
            const QModelIndexList found =
                families.model()->match(families.model()->index(0, 0), Qt::DisplayRole, entry, 1, Qt::MatchExactly);
            QCOMPARE(found.size(), 1);
            families.setCurrentIndex(found.first());
        }));
        QCOMPARE(dialog.font().name(), u"DejaVu Serif"_s);
    }
}

void TestFontDialog::typedFamilyKeepsTheStyle_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<FontStyles>("style");
    QTest::addColumn<QString>("typed");

    // From Tahoma the search for "DejaVu Sans" passes "DejaVu Math TeX Gyre", which
    // has neither bold nor a slant.
    QTest::newRow("bold lost to a family without it") << u"Tahoma"_s << FontStyles(FontStyle::Bold) << u"DejaVu Sans"_s;
    // DejaVu Serif slants as "Italic", DejaVu Sans as "Oblique".
    QTest::newRow("bold slant lost to another style name")
        << u"DejaVu Serif"_s << (FontStyle::Bold | FontStyle::Italic) << u"DejaVu Sans"_s;
}

void TestFontDialog::typedFamilyKeepsTheStyle()
{
    QFETCH(QString, start);
    QFETCH(FontStyles, style);
    QFETCH(QString, typed);

    FontDialog dialog(startFont(start, style), nullptr);
    QVERIFY(execute(dialog, [&](QFontDialog &, QListView &families) {
        families.setFocus();
        QTest::keyClicks(&families, typed);
    }));
    QCOMPARE(dialog.font().name(), typed);
    QCOMPARE(dialog.font().style(), style);
}

KORVEX_TEST_MAIN(TestFontDialog)
#include "tst_fontdialog.moc"
