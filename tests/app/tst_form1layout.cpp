#include "DesignChecks.h"
#include "MainWindowFixture.h"
#include "TestMain.h"

#include <QListWidget>

#include <optional>

using namespace Qt::Literals::StringLiterals;

class TestForm1Layout : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void controls_data();
    void controls();
    void window();
    void fontsAndColours();
    void tabOrder();

private:
    std::optional<MainWindowFixture> m_fixture;
};

void TestForm1Layout::init()
{
    m_fixture.emplace();
    m_fixture->create();
}

void TestForm1Layout::cleanup()
{
    m_fixture.reset();
}

void TestForm1Layout::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");

    const QString dashes(24, u'-');
    const auto row = [](const char *name, const char *parent, QRect geometry, const QString &text, bool enabled) {
        QTest::addRow("%s misplaced, mislabelled or wrongly enabled", name)
            << QString::fromLatin1(name) << QString::fromLatin1(parent) << geometry << text << enabled;
    };
    row("grp3", "TForm1", {8, 8, 625, 81}, dashes, true);
    row("tntlbl1", "grp3", {16, 20, 89, 13}, u"---"_s, true);
    row("edt1", "grp3", {112, 16, 345, 21}, QString(), true);
    row("btn1", "grp3", {464, 16, 153, 21}, u"---"_s, true);
    row("bvl1", "grp3", {16, 42, 593, 2}, QString(), true);
    row("tntlbl2", "grp3", {16, 51, 89, 13}, u"---"_s, true);
    row("cbb1", "grp3", {112, 48, 345, 21}, u"Select directory with languages..."_s, false);
    row("btn2", "grp3", {464, 48, 73, 21}, u"---"_s, false);
    row("btn3", "grp3", {544, 48, 73, 21}, u"---"_s, false);
    row("grp1", "TForm1", {640, 8, 137, 81}, dashes, true);
    row("lbl_lang_info", "grp1", {8, 16, 121, 41}, QString(), true);
    row("grp2", "TForm1", {8, 96, 769, 521}, dashes, false);
    row("btn4", "grp2", {8, 16, 225, 25}, u"---"_s, true);
    row("grp4", "grp2", {240, 8, 337, 40}, u"Search"_s, true);
    row("tntdt1", "grp4", {8, 14, 209, 21}, u"Search"_s, true);
    row("btn7", "grp4", {224, 14, 49, 21}, u"---"_s, false);
    row("btn6", "grp4", {280, 14, 49, 21}, u"---"_s, false);
    row("lst1", "grp2", {384, 16, 49, 25}, QString(), true);
    row("tntstrngrd1", "grp2", {8, 48, 753, 465}, QString(), true);
    row("btn5", "TForm1", {696, 112, 75, 25}, u"---"_s, true);
    row("bvl2", "TForm1", {-25, 624, 842, 2}, QString(), true);
    row("lbl3", "TForm1", {8, 624, 75, 18}, u"Feed back"_s, true);
    row("lbl4", "TForm1", {128, 624, 653, 18}, u"Like KORVEX? Support its maker: donate@korvex.example (PayPal)"_s,
        true);
}

void TestForm1Layout::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(bool, enabled);

    const auto *control = m_fixture->form1->findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->parentWidget()->objectName(), parent);
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(shownText(*control), text);
    QCOMPARE(control->testAttribute(Qt::WA_ForceDisabled), !enabled);
}

void TestForm1Layout::window()
{
    TForm1 &form = *m_fixture->form1;
    form.show();
    QCOMPARE(form.size(), QSize(786, 641));
    QCOMPARE(form.minimumSize(), QSize(786, 641));
    QCOMPARE(form.maximumSize(), QSize(786, 641));
    const Qt::WindowFlags flags = form.windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(form.lst1->isHidden());
    QVERIFY(form.edt1->isReadOnly());
    QVERIFY(form.cbb1->isEditable());
    QCOMPARE(form.cbb1->insertPolicy(), QComboBox::NoInsert);
    QCOMPARE(form.btn3->toolTip(), u"Save language"_s);
    QCOMPARE(form.palette().color(QPalette::Window), QGuiApplication::palette().color(QPalette::Button));
}

void TestForm1Layout::fontsAndColours()
{
    TForm1 &form = *m_fixture->form1;
    QCOMPARE(form.font().family(), u"Tahoma"_s);
    QCOMPARE(form.font().pixelSize(), 11);
    QCOMPARE(form.btn1->font().pixelSize(), 11);

    QCOMPARE(form.lbl3->font().family(), u"Tahoma"_s);
    QCOMPARE(form.lbl3->font().pixelSize(), 15);
    QVERIFY(form.lbl3->font().bold());
    QCOMPARE(form.lbl3->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QCOMPARE(form.lbl4->font().pixelSize(), 15);
    QVERIFY(form.lbl4->font().bold());

    QCOMPARE(form.tntdt1->font().family(), u"Tahoma"_s);
    QCOMPARE(form.tntdt1->font().pixelSize(), 11);
    QVERIFY(form.tntdt1->font().italic());
    QCOMPARE(form.tntdt1->palette().color(QPalette::Text), QColor(128, 128, 128));

    QCOMPARE(form.tntstrngrd1->font().family(), u"Lucida Sans Unicode"_s);
    QCOMPARE(form.tntstrngrd1->font().pixelSize(), 13);
}

void TestForm1Layout::tabOrder()
{
    TForm1 &form = *m_fixture->form1;
    QCOMPARE(tabChain(*form.btn5), (QStringList{u"tntstrngrd1"_s, u"btn4"_s, u"lst1"_s, u"tntdt1"_s, u"btn7"_s,
                                                u"btn6"_s, u"cbb1"_s, u"edt1"_s, u"btn1"_s, u"btn2"_s, u"btn3"_s}));
}

KORVEX_TEST_MAIN(TestForm1Layout)
#include "tst_form1layout.moc"
