/*
 * Builds the TForm2 dialog and compares it with a fixed design: the place and text of its
 * controls, the window's own settings and the Tab order. The controls test runs once per row of
 * its data table, while the other tests look at the form as a whole. Each run makes its own host
 * and form, so no state passes between them.
 */
#include "DesignChecks.h"
#include "DialogHost.h"
#include "Label.h"
#include "TestMain.h"
#include "Unit2.h"

using namespace Qt::Literals::StringLiterals;

class TestUnit2 : public QObject
{
    Q_OBJECT

private slots:
    void controls_data();
    void controls();
    void window();
    void tabOrder();
};

void TestUnit2::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");

    // The name is both the object name to look up and part of the row's tag, so a failure tells
    // which control is wrong.
    const auto row = [](const char *name, const char *parent, QRect geometry, const QString &text) {
        QTest::addRow("%s misplaced or mislabelled", name)
            << QString::fromLatin1(name) << QString::fromLatin1(parent) << geometry << text;
    };
    row("grp2", "TForm2", {8, 8, 241, 97}, u"Colors"_s);
    row("lbl1", "grp2", {8, 19, 82, 13}, u"String grid color 1"_s);
    row("clrbx1", "grp2", {96, 16, 137, 22}, u"clBtnShadow"_s);
    row("lbl2", "grp2", {8, 43, 82, 13}, u"String grid color 2"_s);
    row("clrbx2", "grp2", {96, 40, 137, 22}, u"clWindow"_s);
    row("lbl4", "grp2", {8, 67, 54, 13}, u"Forms color"_s);
    row("clrbx3", "grp2", {96, 64, 137, 22}, u"clBtnFace"_s);
    row("grp1", "TForm2", {8, 112, 241, 65}, u"Fonts"_s);
    row("lbl3", "grp1", {8, 16, 208, 13}, u"---"_s);
    // Positions are relative to the parent: this button lies over grp1, which spans 112 to 176
    // down the form, but belongs to the form, so its top is 144 and not 32.
    row("btn1", "TForm2", {24, 144, 97, 25}, u"---"_s);
    row("btn3", "TForm2", {136, 144, 97, 25}, u"---"_s);
    row("grp3", "TForm2", {8, 176, 241, 49}, u"Language"_s);
    row("cbb1", "grp3", {8, 20, 225, 21}, u"Select application language"_s);
    row("btn2", "TForm2", {80, 232, 97, 25}, u"---"_s);
}

void TestUnit2::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);

    DialogHost host;
    TForm2 form(host);
    const auto *control = form.findChild<QWidget *>(name);
    // Leaves the test when the lookup finds nothing, before the pointer is used below.
    QVERIFY(control);
    QCOMPARE(control->parentWidget()->objectName(), parent);
    QCOMPARE(shownText(*control), text);
    // The labels size themselves to their text from the design's left and top.
    if (const auto *label = qobject_cast<const Label *>(control)) {
        QVERIFY(label->autoSize());
        // The table's width for a label, such as 82 for lbl1, is thus never compared; left, top
        // and height still are.
        geometry.setWidth(label->textWidth());
    }
    QCOMPARE(control->geometry(), geometry);
}

void TestUnit2::window()
{
    DialogHost host;
    TForm2 form(host);
    QCOMPARE(form.size(), QSize(259, 264));
    // Equal limits mean that the user cannot resize the window.
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QCOMPARE(form.font().family(), u"MS Sans Serif"_s);
    QCOMPARE(form.font().pixelSize(), 11);
    QVERIFY(form.cbb1->isEditable());
    // Text typed into the box and confirmed with Enter does not become a new list entry.
    QCOMPARE(form.cbb1->insertPolicy(), QComboBox::NoInsert);
    QVERIFY(form.isHidden());
}

void TestUnit2::tabOrder()
{
    DialogHost host;
    TForm2 form(host);
    // The walk starts from btn2, which the expected list leaves out.
    QCOMPARE(tabChain(*form.btn2),
             (QStringList{u"clrbx1"_s, u"clrbx2"_s, u"clrbx3"_s, u"btn1"_s, u"btn3"_s, u"cbb1"_s}));
}

KORVEX_TEST_MAIN(TestUnit2)
#include "tst_unit2.moc"
