/*
 * Checks the two windows of the fixture against a fixed design: geometry, captions, fonts,
 * colours, icon and tab order. QtTest runs init() and cleanup() around every test function and
 * data row, so a test may change texts, load a language or show a form without disturbing the
 * next. Whether a text fits is measured by helpers that return a description of the fault, or an
 * empty string when there is none. The tests gather these descriptions in a list and fail once
 * with the whole list, so one run reports all the captions that are too long.
 */
#include "DesignChecks.h"
#include "EditorTexts.h"
#include "IndexFile.h"
#include "Label.h"
#include "MainWindowFixture.h"
#include "TestMain.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QIcon>
#include <QListWidget>
#include <QStyle>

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
    void labelsSizeToTheirText();
    void defaultTextsShowWhole();
    void shippedTextsShowWhole_data();
    void shippedTextsShowWhole();
    void windowIcon();
    void tabOrder();

private:
    // Reads through m_fixture, so it may be called only between init() and cleanup(); the pointers
    // must not be kept beyond that.
    QList<const QWidget *> bothWindows() const { return {m_fixture->form1, m_fixture->form2}; }

    // Held in an optional because the test object outlives a single test, while the windows have
    // to be built anew for the next one.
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

    // The group boxes carry a caption of 24 dashes in the design; plain controls carry three.
    const QString dashes(24, u'-');
    // The row name reads as the failure itself, for example "btn1 misplaced, mislabelled or
    // wrongly enabled". The values must be streamed in the order of the columns above.
    const auto row = [](const char *name, const char *parent, QRect geometry, const QString &text, bool enabled) {
        QTest::addRow("%s misplaced, mislabelled or wrongly enabled", name)
            << QString::fromLatin1(name) << QString::fromLatin1(parent) << geometry << text << enabled;
    };
    // A geometry is left, top, width and height relative to the named parent. btn1 at {464, 16,
    // 153, 21} thus covers x 464 to 616 inside grp3, which is 625 wide.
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
    // grp2 is disabled while btn4, grp4 and others inside it are listed as enabled: the flag is
    // the control's own state, not the one it inherits from its parent.
    row("grp2", "TForm1", {8, 96, 769, 521}, dashes, false);
    row("btn4", "grp2", {8, 16, 225, 25}, u"---"_s, true);
    row("grp4", "grp2", {240, 8, 337, 40}, u"Search"_s, true);
    row("tntdt1", "grp4", {8, 14, 209, 21}, u"Search"_s, true);
    row("btn7", "grp4", {224, 14, 49, 21}, u"---"_s, false);
    row("btn6", "grp4", {280, 14, 49, 21}, u"---"_s, false);
    row("lst1", "grp2", {384, 16, 49, 25}, QString(), true);
    row("tntstrngrd1", "grp2", {8, 48, 753, 465}, QString(), true);
    row("btn5", "TForm1", {696, 112, 75, 25}, u"---"_s, true);
    // Starts left of the form and ends at -25 + 842 = 817, past the form's width of 786, so the
    // line runs from edge to edge. It shares its top of 624 with lbl3 and lbl4.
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

    // The search by object name goes through all levels of children, which is why the parent is
    // compared separately.
    const auto *control = m_fixture->form1->findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->parentWidget()->objectName(), parent);
    QCOMPARE(shownText(*control), text);
    // WA_ForceDisabled is set when the widget itself was disabled. isEnabled() would also be false
    // for btn4, just because grp2 around it is disabled.
    QCOMPARE(control->testAttribute(Qt::WA_ForceDisabled), !enabled);
    // A label that sizes itself keeps the design's left, top and height only.
    if (const auto *label = qobject_cast<const Label *>(control); label && label->autoSize())
        geometry.setWidth(label->textWidth());
    QCOMPARE(control->geometry(), geometry);
}

void TestForm1Layout::window()
{
    TForm1 &form = *m_fixture->form1;
    form.show();
    // Size, minimum and maximum being equal is what keeps the window from being resized.
    QCOMPARE(form.size(), QSize(786, 641));
    QCOMPARE(form.minimumSize(), QSize(786, 641));
    QCOMPARE(form.maximumSize(), QSize(786, 641));
    const Qt::WindowFlags flags = form.windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    // isHidden() tells that lst1 was hidden on purpose, which showing the form must not undo.
    QVERIFY(form.lst1->isHidden());
    QVERIFY(form.edt1->isReadOnly());
    QVERIFY(form.cbb1->isEditable());
    QCOMPARE(form.cbb1->insertPolicy(), QComboBox::NoInsert);
    QCOMPARE(form.btn3->toolTip(), u"Save language"_s);
    // The form is painted in the application's button colour instead of its window colour.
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

void TestForm1Layout::labelsSizeToTheirText()
{
    // findChildren() returns the labels in the order of the object tree, so the names are sorted
    // to make the comparison independent of the order of creation. The expected lists have to be
    // alphabetical too.
    const auto autoSized = [](const QWidget &window) {
        QStringList names;
        for (const Label *label : window.findChildren<Label *>()) {
            if (label->autoSize())
                names.append(label->objectName());
        }
        names.sort();
        return names;
    };
    QCOMPARE(autoSized(*m_fixture->form1), (QStringList{u"lbl3"_s, u"lbl4"_s}));
    QCOMPARE(autoSized(*m_fixture->form2), (QStringList{u"lbl1"_s, u"lbl2"_s, u"lbl3"_s, u"lbl4"_s}));

    // A longer text may move the right edge only: the width follows textWidth(), while left, top
    // and height stay as designed.
    Label &lbl3 = *m_fixture->form1->lbl3;
    const QPoint topLeft = lbl3.pos();
    const int height = lbl3.height();
    const int before = lbl3.width();
    lbl3.setText(u"Feed back, please"_s);
    QVERIFY(lbl3.width() > before);
    QCOMPARE(lbl3.width(), lbl3.textWidth());
    QCOMPARE(lbl3.pos(), topLeft);
    QCOMPARE(lbl3.height(), height);

    // The counterpart: a label without auto size keeps its 89 x 13 even when the text is far too
    // long for it.
    Label &fixed = *m_fixture->form1->tntlbl1;
    fixed.setText(u"A work directory named at length"_s);
    QCOMPARE(fixed.size(), QSize(89, 13));
}

namespace {

// Why the control's text does not show whole; empty when it does. A label must
// hold its text, stay inside its parent and keep clear of the controls beside it;
// a button and a group box must hold their text within their margins.
QString cutText(const QWidget &control)
{
    const QString text = shownText(control);
    // TextShowMnemonic leaves the ampersand of a shortcut out of the width, so "&Save" measures as
    // "Save".
    const int width = control.fontMetrics().size(Qt::TextShowMnemonic, text).width();
    // Gives both the needed and the available width, for example: btn2: "Open file" is cut (80 px
    // in 73).
    const auto fault = [&](const char *what) {
        return control.objectName() + u": \""_s + text + u"\" "_s + QLatin1StringView(what) + u" ("_s
               + QString::number(width) + u" px in "_s + QString::number(control.width()) + u')';
    };
    if (const auto *label = qobject_cast<const QLabel *>(&control)) {
        if (width > label->width())
            return fault("is cut by its label");
        // QRect::right() is left + width - 1, hence the >=. lbl4 at 128 with a width of 653 ends
        // at 780 and fits a parent 786 wide; a right edge of 786 would be one pixel out.
        if (label->geometry().right() >= label->parentWidget()->width())
            return fault("reaches out of its parent");
        // Direct children only, as geometry() is relative to the parent and comparable just
        // between siblings. The class name must match exactly: QLabel derives from QFrame, so a
        // cast would exempt labels as well. isHidden() also works for a window not shown yet,
        // where isVisible() would be false for its children.
        for (const QWidget *sibling : label->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            // Bevel lines are bare frames and may cross a label.
            const bool bevel = QLatin1StringView(sibling->metaObject()->className()) == "QFrame"_L1;
            if (sibling != label && !sibling->isHidden() && !bevel && sibling->geometry().intersects(label->geometry()))
                return fault("runs under ").append(sibling->objectName());
        }
        return {};
    }
    // A group box gets a flat 16 px, which leaves a caption in grp4 337 - 16 = 321 px. A button
    // gets the style's margin twice, so with a margin of 6 a 73 px button has 61 px for its text.
    const int margins = qobject_cast<const QGroupBox *>(&control)
                            ? 16
                            : 2 * control.style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &control);
    return width + margins > control.width() ? fault("is cut") : QString();
}

// Every fault of a caption of both windows, one a line.
QStringList cutTexts(const QList<const QWidget *> &windows)
{
    QStringList faults;
    for (const QWidget *window : windows) {
        for (const QWidget *control : window->findChildren<QWidget *>()) {
            if (!qobject_cast<const QLabel *>(control) && !qobject_cast<const QAbstractButton *>(control)
                && !qobject_cast<const QGroupBox *>(control))
                continue;
            if (const QString fault = cutText(*control); !fault.isEmpty())
                faults.append(fault);
        }
    }
    return faults;
}

// Why a heading of the grid does not show whole, as GridHeaderRow draws it; empty when
// it does.
QString cutHeading(const StringGrid &grid, int column)
{
    const QHeaderView &header = *grid.horizontalHeader();
    const QString text = grid.model()->headerData(column, Qt::Horizontal).toString();
    // The margin applies on both sides. With a frame margin of 2 it is 3, so a section of 89 px
    // holds a heading of up to 83 px.
    const int margin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
    const int width = header.fontMetrics().horizontalAdvance(text);
    if (width + 2 * margin <= header.sectionSize(column))
        return {};
    return u"heading \""_s + text + u"\" is cut ("_s + QString::number(width) + u" px in "_s
           + QString::number(header.sectionSize(column)) + u')';
}

} // namespace

void TestForm1Layout::defaultTextsShowWhole()
{
    // Called directly instead of waiting for the timer. The caption compared next shows that the
    // default texts are in place; measuring the short dashes of the design would prove little.
    m_fixture->form1->tmr1Timer();
    QCOMPARE(m_fixture->form2->lbl3->text(), u"Install and use default phone fonts (from phone)"_s);
    const QStringList faults = cutTexts(bothWindows());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

void TestForm1Layout::shippedTextsShowWhole_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("German text cut") << u"German.lng"_s;
    QTest::newRow("Russian text cut") << u"Russian.lng"_s;
}

// The captions of both windows and the grid's headings in each shipped language, and
// the search's caption in each of its forms.
void TestForm1Layout::shippedTextsShowWhole()
{
    QFETCH(QString, language);
    TForm1 &form = *m_fixture->form1;
    // The file has to be in the fixture's directory, and its name chosen in form2, before
    // tmr1Timer() runs. QFile::copy() does not overwrite and returns false if the target exists.
    QVERIFY(QFile::copy(QStringLiteral(KORVEX_SHIPPED_LANGUAGES) + u'/' + language,
                        m_fixture->directory.filePath(language)));
    m_fixture->form2->cbb1->setCurrentText(language);
    form.tmr1Timer();
    // A button still reading OPEN is taken as the sign that the language was not applied; without
    // this check the default texts would be measured instead.
    QVERIFY(form.btn2->text() != u"OPEN"_s);

    const QString pack = m_fixture->directory.filePath(u"pack"_s);
    QVERIFY(QDir().mkpath(pack));
    QVERIFY(QFile::copy(QStringLiteral(KORVEX_SAMPLE_PACK "/") + QString::fromUtf16(IndexFileName),
                        pack + u'/' + QString::fromUtf16(IndexFileName)));
    // Set before btn1Click(), which is to open this folder; the pack in it consists of the index
    // file alone.
    m_fixture->prompts.folders = {pack};
    form.btn1Click();
    // Makes sure the grid has its translated heading before the headings are measured.
    QCOMPARE(form.tntstrngrd1->model()->headerData(0, Qt::Horizontal).toString(), STR4);

    // Measured before the loop over the search captions, because that loop overwrites the title of
    // grp4.
    QStringList faults = cutTexts(bothWindows());
    for (int column = 0; column < StringTable::ColumnCount; ++column) {
        if (const QString fault = cutHeading(*form.tntstrngrd1, column); !fault.isEmpty())
            faults.append(fault);
    }
    // Five digits in both places stand for a wide hit count. The titles are set directly, so no
    // search has to run.
    for (const QString &caption :
         {EditorString(EditorText::SearchNotFound), EditorString(EditorText::SearchHit).arg(99999).arg(99999)}) {
        form.grp4->setTitle(caption);
        if (const QString fault = cutText(*form.grp4); !fault.isEmpty())
            faults.append(fault);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

// The program's own icon, which the desktop shows for both windows.
void TestForm1Layout::windowIcon()
{
    for (const QWidget *window : bothWindows()) {
        const QIcon icon = window->windowIcon();
        QVERIFY(!icon.isNull());
        // The sizes are looked up in the list because pixmap() may scale another size and so would
        // hide a gap.
        for (const int size : {16, 32, 48, 256})
            QVERIFY2(icon.availableSizes().contains(QSize(size, size)), qPrintable(QString::number(size)));
        // A visible centre and a clear corner rule out both an empty image and one with a filled
        // background.
        const QImage image = icon.pixmap(QSize(32, 32)).toImage();
        QVERIFY(image.pixelColor(16, 16).alpha() > 0);
        QVERIFY(image.pixelColor(0, 0).alpha() == 0);
    }
}

void TestForm1Layout::tabOrder()
{
    TForm1 &form = *m_fixture->form1;
    // The walk starts at btn5, which is itself not in the list. The hidden lst1 and the disabled
    // btn7 and btn6 are in it, so this is the order as set up, not the stops a user reaches with
    // Tab.
    QCOMPARE(tabChain(*form.btn5), (QStringList{u"tntstrngrd1"_s, u"btn4"_s, u"lst1"_s, u"tntdt1"_s, u"btn7"_s,
                                                u"btn6"_s, u"cbb1"_s, u"edt1"_s, u"btn1"_s, u"btn2"_s, u"btn3"_s}));
}

// The class is declared in a source file, so its moc output has to be included below for Q_OBJECT
// to link.
KORVEX_TEST_MAIN(TestForm1Layout)
#include "tst_form1layout.moc"
