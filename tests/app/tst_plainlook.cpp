// The main window as it looked before the translation aids came: with the room left
// turned off and no reference language, every pixel of the rendered window is the one
// of the golden images, which were made by the editor that had no aids at all.
// KORVEX_WRITE_GOLDEN=1 writes the images anew instead of comparing; only do that for
// a change that means to change the plain look.

#include "MainWindowFixture.h"
#include "TestFiles.h"
#include "TestMain.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString GoldenFolder = QStringLiteral(KORVEX_GOLDEN_FOLDER);

void copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QString &name : QDir(from).entryList(QDir::Files))
        QFile::copy(from + u'/' + name, to + u'/' + name);
}

// The pixels of two images where they differ, for the failure message.
int differingPixels(const QImage &a, const QImage &b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    }
    return count;
}

} // namespace

class TestPlainLook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void windowAsBefore_data();
    void windowAsBefore();

private:
    TForm1 &form() { return *m_fixture->form1; }
    void openSampleLanguage();
    void typeInRow(int row, const QString &text);

    std::optional<MainWindowFixture> m_fixture;
    QTemporaryDir m_pack;
};

void TestPlainLook::initTestCase()
{
    // A caret that blinks would be in one grab and not in the next.
    QApplication::setCursorFlashTime(0);
}

void TestPlainLook::init()
{
    m_fixture.emplace();
    m_fixture->settings.editor.showRoomLeft = false;
    m_fixture->create();
    form().tmr2Timer();
    form().tmr1Timer();
    form().show();
    QVERIFY(QTest::qWaitForWindowExposed(&form()));
}

void TestPlainLook::cleanup()
{
    // Nothing asks when the fixture closes the window.
    form().document().markSaved(form().document().historyIndex());
    m_fixture.reset();
}

void TestPlainLook::openSampleLanguage()
{
    const QString pack = m_pack.filePath(u"pack"_s);
    QDir(pack).removeRecursively();
    copyFolder(QStringLiteral(KORVEX_SAMPLE_PACK), pack);
    m_fixture->prompts.folders = {pack};
    form().btn1Click();
    form().cbb1->setCurrentText(u"ru.gz"_s);
    form().cbb1Change();
    form().btn2Click();
    QCoreApplication::processEvents();
}

void TestPlainLook::typeInRow(int row, const QString &text)
{
    StringGrid &grid = *form().tntstrngrd1;
    grid.setFocus();
    grid.setCurrentIndex(grid.model()->index(row, StringTable::TextColumn));
    QWidget *editor = grid.indexWidget(grid.currentIndex());
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, text);
}

void TestPlainLook::windowAsBefore_data()
{
    QTest::addColumn<QString>("scene");
    QTest::newRow("fresh window changed") << u"fresh"_s;
    QTest::newRow("opened language changed") << u"opened"_s;
    QTest::newRow("edited rows and a search hit changed") << u"edited"_s;
    QTest::newRow("last rows changed") << u"end"_s;
}

void TestPlainLook::windowAsBefore()
{
    QFETCH(QString, scene);
    if (scene != u"fresh")
        openSampleLanguage();
    StringGrid &grid = *form().tntstrngrd1;
    if (scene == u"edited") {
        typeInRow(3, u"x"_s);
        typeInRow(12, u"!!!!!!!!!!"_s); // past its slot
        QTest::mouseClick(form().tntdt1, Qt::LeftButton);
        QTest::keyClicks(form().tntdt1, u"PIN"_s);
        form().btn6Click();
    } else if (scene == u"end") {
        typeInRow(ItemCount, u"+"_s);
        grid.scrollToBottom();
    }
    QCoreApplication::processEvents();

    QImage shown = form().grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The work directory is a temporary folder whose name changes with every run.
    QPainter(&shown).fillRect(QRect(form().edt1->mapTo(&form(), QPoint()), form().edt1->size()), Qt::black);
    const QString golden = GoldenFolder + u'/' + scene + u".png"_s;
    if (qEnvironmentVariableIntValue("KORVEX_WRITE_GOLDEN") == 1) {
        QVERIFY(shown.save(golden));
        QSKIP("golden image written");
    }
    const QImage expected = QImage(golden).convertToFormat(QImage::Format_RGB32);
    QVERIFY2(!expected.isNull(), qPrintable(u"no golden image "_s + golden));
    QCOMPARE(shown.size(), expected.size());
    if (shown != expected) {
        const QString failed = QDir::temp().filePath(u"korvex-plainlook-"_s + scene + u".png"_s);
        shown.save(failed);
        QFAIL(
            qPrintable(u"%1 pixels differ from %2; the window as drawn is in %3"_s.arg(differingPixels(shown, expected))
                           .arg(golden, failed)));
    }
}

KORVEX_TEST_MAIN(TestPlainLook)
#include "tst_plainlook.moc"
