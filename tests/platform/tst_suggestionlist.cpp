/*
 * Drives a popup list of suggestions, opened over a grid's in-place editor, with simulated keys
 * and clicks, and checks what it signals, where it opens, how its lines look and where the
 * keyboard focus goes when it closes. Tests that open the list build their own ListOverGrid, wait
 * until the grid's window is active and only then show lines, since keys are sent to the window
 * that has the focus. Signal spies in that fixture collect the indices of applied and refused
 * lines. The placement rule is also checked by itself, with plain rectangles and no window.
 */
#include "GridCellEditor.h"
#include "ScreenPlacement.h"
#include "StringGrid.h"
#include "SuggestionList.h"
#include "SystemColors.h"
#include "TestMain.h"

#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QTreeWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString NoSuggestions = u"No suggestions"_s;
const QString TooLong = u"too long"_s;

// The second line would not fit its slot; the others would.
std::vector<SuggestionLine> FourLines()
{
    return {
        {u"100 %"_s, u"Delete"_s, u"6 of 9"_s, u"ru.gz, item 17"_s, true},
        {u"100 %"_s, u"Delete everything"_s, u"17 of 9"_s, u"old, item 4"_s, false},
        {u"87 %"_s, u"Delete\nall"_s, u"10 of 12"_s, u"old, item 5"_s, true},
        {u"60 %"_s, u"Erase"_s, u"5 of 9"_s, u"old, item 9"_s, true},
    };
}

// A shown, active grid whose in-place editor has the keyboard, with a list over it that
// records what it signals and every key that reaches the grid beneath.
class ListOverGrid
{
public:
    // The list is handed the grid's address, so `grid` has to stay declared before `list`: members
    // are built in the order of declaration and destroyed in reverse.
    ListOverGrid() : list(&grid)
    {
        grid.resize(600, 300);
        grid.move(screenArea().topLeft());
        // Five rows, of which row 0 keeps an empty number. The third column is handed over empty,
        // so text found in a cell later would come from a key that went astray.
        StringTable::Column numbers(5), lengths(5, u"9"_s);
        for (int row = 1; row < 5; ++row)
            numbers[row] = QString::number(row);
        grid.table().replaceAll(5, {numbers, lengths, {}});
        QObject::connect(&grid, &StringGrid::keyPress, [this](char32_t &key) { keysInGrid.append(key); });
        grid.show();
        grid.activateWindow();
    }

    static QRect screenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    GridCellEditor *editor() const { return qobject_cast<GridCellEditor *>(grid.indexWidget(grid.currentIndex())); }
    QRect currentCell() const
    {
        // visualRect gives viewport coordinates, while the list is placed on the screen, so the
        // corner is mapped to global ones; the size is the same in both.
        const QRect cell = grid.visualRect(grid.currentIndex());
        return {grid.viewport()->mapToGlobal(cell.topLeft()), cell.size()};
    }
    QTreeWidget *lines() const { return list.findChild<QTreeWidget *>(); }

    // `settled`: what the desktop does with a new window has happened before the user's
    // next key; or else the user is quicker than the desktop.
    void showLines(const std::vector<SuggestionLine> &shown, bool settled = true)
    {
        list.showBelow(currentCell(), shown, NoSuggestions, TooLong);
        if (settled)
            QCoreApplication::processEvents();
    }

    StringGrid grid;
    SuggestionList list;
    // The spies are attached when the fixture is built and are not emptied between two showings,
    // so their entries add up over a whole test.
    QSignalSpy applied{&list, &SuggestionList::applied};
    QSignalSpy refused{&list, &SuggestionList::refused};
    QList<char32_t> keysInGrid;
};

// Sends the key as the desktop does: to the window that has the keyboard, which hands it
// to the open popup.
void press(Qt::Key key)
{
    // A check that fails here marks the test as failed but returns only from this helper; the
    // calling test runs on to its own checks.
    QWindow *window = QGuiApplication::focusWindow();
    QVERIFY(window);
    QTest::keyClick(window, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
}

QList<int> Signalled(const QSignalSpy &spy)
{
    QList<int> indices;
    for (const QList<QVariant> &arguments : spy)
        indices.append(arguments.at(0).toInt());
    return indices;
}

} // namespace

// Qt Test runs the private slots as tests and takes the rows of a test from the slot of the same
// name ending in _data. A test with rows runs once per row and builds its fixture anew, so no
// focus, spy entry or window position carries over.
class TestSuggestionList : public QObject
{
    Q_OBJECT

private slots:
    void keys_data();
    void keys();
    void doubleClick_data();
    void doubleClick();
    void emptyListClosesAtTheNextKeyOrClick_data();
    void emptyListClosesAtTheNextKeyOrClick();
    void focusGoesBackWhereItWas_data();
    void focusGoesBackWhereItWas();
    void placement_data();
    void placement();
    void opensBelowTheCellAndStaysOnTheScreen_data();
    void opensBelowTheCellAndStaysOnTheScreen();
    void linesShowLineBreaksAndTheMutedLook();
    void reopeningChoosesTheFirstAgain();
};

void TestSuggestionList::keys_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QList<int>>("applied");
    QTest::addColumn<QList<int>>("refused");
    QTest::addColumn<bool>("open");

    const QList<int> none;
    QTest::newRow("Enter applies the first, chosen at the start")
        << QList<int>{Qt::Key_Return} << QList<int>{0} << none << false;
    QTest::newRow("the keypad's Enter applies as Enter") << QList<int>{Qt::Key_Enter} << QList<int>{0} << none << false;
    // Each Down moves by one line, the muted one included: 0, 1, 2. The muted line can thus be
    // chosen, which the refusal rows below rely on.
    QTest::newRow("Down steps over the muted line to the next")
        << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return} << QList<int>{2} << none << false;
    QTest::newRow("Up at the first stays there")
        << QList<int>{Qt::Key_Up, Qt::Key_Return} << QList<int>{0} << none << false;
    QTest::newRow("Down at the last stays there")
        << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}
        << QList<int>{3} << none << false;
    QTest::newRow("End chooses the last") << QList<int>{Qt::Key_End, Qt::Key_Return} << QList<int>{3} << none << false;
    QTest::newRow("Home goes back to the first")
        << QList<int>{Qt::Key_End, Qt::Key_Home, Qt::Key_Return} << QList<int>{0} << none << false;
    QTest::newRow("PageDown reaches the last")
        << QList<int>{Qt::Key_PageDown, Qt::Key_Return} << QList<int>{3} << none << false;
    QTest::newRow("a muted line is refused and the list stays")
        << QList<int>{Qt::Key_Down, Qt::Key_Return} << none << QList<int>{1} << true;
    QTest::newRow("a usable line after a refused one applies")
        << QList<int>{Qt::Key_Down, Qt::Key_Enter, Qt::Key_Down, Qt::Key_Return} << QList<int>{2} << QList<int>{1}
        << false;
    QTest::newRow("Escape closes applying nothing")
        << QList<int>{Qt::Key_Down, Qt::Key_Escape} << none << none << false;
}

void TestSuggestionList::keys()
{
    QFETCH(QList<int>, keys);
    QFETCH(QList<int>, applied);
    QFETCH(QList<int>, refused);
    QFETCH(bool, open);

    ListOverGrid fixture;
    QVERIFY(QTest::qWaitForWindowActive(&fixture.grid));
    fixture.showLines(FourLines());
    QVERIFY(fixture.list.isVisible());
    // The opening itself must choose the first line, before a key is sent; the indices expected in
    // the rows count from there.
    QCOMPARE(fixture.list.currentIndex(), 0);
    for (int key : keys)
        press(static_cast<Qt::Key>(key));

    QCOMPARE(Signalled(fixture.applied), applied);
    QCOMPARE(Signalled(fixture.refused), refused);
    QCOMPARE(fixture.list.isVisible(), open);
    // The list's keys are its own: none reaches the grid beneath or types into the cell.
    QCOMPARE(fixture.keysInGrid, QList<char32_t>());
    QCOMPARE(fixture.grid.table().cell(StringTable::TextColumn, 1), QString());
}

void TestSuggestionList::doubleClick_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<bool>("usable");

    QTest::newRow("a usable line applies") << 2 << true;
    QTest::newRow("a muted line is refused") << 1 << false;
}

void TestSuggestionList::doubleClick()
{
    QFETCH(int, line);
    QFETCH(bool, usable);

    ListOverGrid fixture;
    QVERIFY(QTest::qWaitForWindowActive(&fixture.grid));
    fixture.showLines(FourLines());
    QTreeWidget *lines = fixture.lines();
    QVERIFY(lines);
    const QPoint centre = lines->visualItemRect(lines->topLevelItem(line)).center();
    // As the desktop sends it: a click, then a second press that makes it a double click.
    QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(lines->viewport(), Qt::LeftButton, {}, centre);

    // One entry is expected for the whole double click, so a list that also signalled at the
    // single click would fail here.
    QCOMPARE(Signalled(fixture.applied), usable ? QList<int>{line} : QList<int>());
    QCOMPARE(Signalled(fixture.refused), usable ? QList<int>() : QList<int>{line});
    QCOMPARE(fixture.list.isVisible(), !usable);
}

void TestSuggestionList::emptyListClosesAtTheNextKeyOrClick_data()
{
    QTest::addColumn<int>("key"); // none: a click into the list
    QTest::newRow("a letter") << int(Qt::Key_A);
    QTest::newRow("Down") << int(Qt::Key_Down);
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("a click into the list") << int(Qt::Key_unknown);
}

void TestSuggestionList::emptyListClosesAtTheNextKeyOrClick()
{
    QFETCH(int, key);

    ListOverGrid fixture;
    QVERIFY(QTest::qWaitForWindowActive(&fixture.grid));
    fixture.showLines({});
    QVERIFY(fixture.list.isVisible());
    QCOMPARE(fixture.list.currentIndex(), -1);
    QVERIFY(fixture.list.findChild<QLabel *>());
    QCOMPARE(fixture.list.findChild<QLabel *>()->text(), NoSuggestions);
    QVERIFY(fixture.list.findChild<QLabel *>()->isVisible());
    QVERIFY(!fixture.lines()->isVisible());

    if (key == Qt::Key_unknown)
        QTest::mouseClick(fixture.list.findChild<QLabel *>(), Qt::LeftButton);
    else
        press(static_cast<Qt::Key>(key));

    QVERIFY(!fixture.list.isVisible());
    QVERIFY(fixture.applied.isEmpty());
    QVERIFY(fixture.refused.isEmpty());
    // The key that closes the message does nothing else.
    QCOMPARE(fixture.keysInGrid, QList<char32_t>());
    // The focus may come back only once pending window events have been handled, so the check is
    // repeated until it holds or times out.
    QTRY_COMPARE(QApplication::focusWidget(), fixture.editor());
}

void TestSuggestionList::focusGoesBackWhereItWas_data()
{
    QTest::addColumn<bool>("inEditor");
    QTest::addColumn<int>("key"); // none: a click outside the list
    QTest::addColumn<bool>("settled");

    QTest::newRow("Escape, to the editor") << true << int(Qt::Key_Escape) << true;
    QTest::newRow("Enter, to the editor") << true << int(Qt::Key_Return) << true;
    QTest::newRow("a click outside, to the editor") << true << int(Qt::Key_unknown) << true;
    QTest::newRow("Escape, to the grid") << false << int(Qt::Key_Escape) << true;
    QTest::newRow("Enter, to the grid") << false << int(Qt::Key_Return) << true;
    // With `settled` false the test handles no events between the opening and the key or click, so
    // the list has to close and give the focus back while the events of its own opening may still
    // be waiting.
    QTest::newRow("Escape quicker than the desktop showed the list") << true << int(Qt::Key_Escape) << false;
    QTest::newRow("a click quicker than the desktop showed the list") << true << int(Qt::Key_unknown) << false;
}

void TestSuggestionList::focusGoesBackWhereItWas()
{
    QFETCH(bool, inEditor);
    QFETCH(int, key);
    QFETCH(bool, settled);

    ListOverGrid fixture;
    QVERIFY(QTest::qWaitForWindowActive(&fixture.grid));
    // The cast gives both branches of the conditional one type. A null editor stays null, so the
    // next check stops the test before setFocus is called on it.
    QWidget *before = inEditor ? static_cast<QWidget *>(fixture.editor()) : &fixture.grid;
    QVERIFY(before);
    before->setFocus();
    QCOMPARE(QApplication::focusWidget(), before);

    fixture.showLines(FourLines(), settled);
    // Without this the last check could pass though the list had never taken the focus.
    QVERIFY(QApplication::focusWidget() != before);
    // The click's point is in the list's own coordinates, ten pixels left of and above its corner.
    // An open popup receives the mouse presses outside it too, which is why the list is the target
    // of this one.
    if (key == Qt::Key_unknown)
        QTest::mouseClick(&fixture.list, Qt::LeftButton, {}, QPoint(-10, -10));
    else
        press(static_cast<Qt::Key>(key));

    QVERIFY(!fixture.list.isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), before);
}

void TestSuggestionList::placement_data()
{
    QTest::addColumn<QRect>("anchor");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QPoint>("place");

    const QRect screen(0, 0, 800, 600);
    QTest::newRow("room below: just below the anchor, at its left")
        << QRect(100, 200, 300, 20) << QSize(400, 100) << screen << QPoint(100, 220);
    // The anchor takes up y 480 to 499, so a list 100 high placed at 500 ends exactly at the
    // area's 600 and still fits.
    QTest::newRow("exactly the room below")
        << QRect(100, 480, 300, 20) << QSize(400, 100) << screen << QPoint(100, 500);
    // The list would now start at 501 and end at 601, one past the area, so it goes above: 481 -
    // 100 = 381.
    QTest::newRow("a unit too little room below: above the anchor")
        << QRect(100, 481, 300, 20) << QSize(400, 100) << screen << QPoint(100, 381);
    // Below, the list would end at 270 + 500 = 770; above, it would start at 250 - 500 = -250. It
    // is pushed up to 600 - 500 = 100 instead and covers the anchor.
    QTest::newRow("no room above or below: kept in at the bottom")
        << QRect(100, 250, 300, 20) << QSize(400, 500) << screen << QPoint(100, 100);
    QTest::newRow("past the right edge: moved in")
        << QRect(700, 200, 300, 20) << QSize(400, 100) << screen << QPoint(400, 220);
    QTest::newRow("an anchor left of the area: moved in")
        << QRect(-50, 200, 300, 20) << QSize(400, 100) << screen << QPoint(0, 220);
    // Fitting the right and bottom edges would give 800 - 900 = -100 and 600 - 700 = -100; the
    // left and top edges win, which gives 0, 0.
    QTest::newRow("larger than the area: its top left stays in")
        << QRect(100, 200, 300, 20) << QSize(900, 700) << screen << QPoint(0, 0);
    // The area need not start at 0: the left edge 1900 is raised to 1920, and 1170 + 100 is past
    // 1200, so the list goes above, at 1150 - 100 = 1050.
    QTest::newRow("a second screen, right of the first")
        << QRect(1900, 1150, 100, 20) << QSize(400, 100) << QRect(1920, 0, 1920, 1200) << QPoint(1920, 1050);
}

void TestSuggestionList::placement()
{
    QFETCH(QRect, anchor);
    QFETCH(QSize, size);
    QFETCH(QRect, area);
    QFETCH(QPoint, place);
    QCOMPARE(PlaceBelow(anchor, size, area), place);
}

void TestSuggestionList::opensBelowTheCellAndStaysOnTheScreen_data()
{
    QTest::addColumn<bool>("atTheBottom");
    QTest::addColumn<int>("textLength");

    QTest::newRow("below the cell") << false << 20;
    QTest::newRow("a cell at the foot of the screen: above it") << true << 20;
    QTest::newRow("a translation wider than the screen") << false << 2000;
}

void TestSuggestionList::opensBelowTheCellAndStaysOnTheScreen()
{
    QFETCH(bool, atTheBottom);
    QFETCH(int, textLength);

    ListOverGrid fixture;
    const QRect screen = ListOverGrid::screenArea();
    QVERIFY(QTest::qWaitForWindowActive(&fixture.grid));
    fixture.grid.setCurrentIndex(fixture.grid.model()->index(atTheBottom ? 4 : 1, StringTable::TextColumn));
    if (atTheBottom) {
        // The cell a few pixels above the foot of the screen, the grid's lower part past it.
        fixture.grid.move(fixture.grid.pos() + QPoint(0, screen.bottom() - 4 - fixture.currentCell().bottom()));
        // The move may take effect only after some events, so it is awaited. With the screen's
        // bottom at 1079 and the cell's at 299, the grid goes down by 1079 - 4 - 299 = 776 and the
        // cell ends at 1075.
        QTRY_COMPARE(fixture.currentCell().bottom(), screen.bottom() - 4);
    }
    const QRect cell = fixture.currentCell();
    QVERIFY(screen.contains(cell));

    std::vector<SuggestionLine> shownLines = FourLines();
    shownLines[0].text = QString(textLength, u'W');
    fixture.showLines(shownLines);

    const QRect shown = fixture.list.frameGeometry();
    QVERIFY2(screen.contains(shown),
             qPrintable(u"%1,%2 %3x%4"_s.arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())));
    // QRect's bottom() is the last row inside, so touching rectangles differ by one: for a cell
    // from y 200 to 219 the list starts at 220 or, placed above, ends at 199.
    if (atTheBottom)
        QCOMPARE(shown.bottom(), cell.top() - 1);
    else
        QCOMPARE(shown.top(), cell.bottom() + 1);
    // Together with the screen check this bounds the width: even with 2000 letters the list has to
    // fit between the cell's left edge and the screen's right edge, and may not gain room by
    // moving left.
    QCOMPARE(shown.left(), cell.left());
    // Every line is in view, none behind a scroll bar.
    QTreeWidget *lines = fixture.lines();
    for (int line = 0; line < 4; ++line)
        QVERIFY(lines->viewport()->rect().contains(lines->visualItemRect(lines->topLevelItem(line))));
    // The room and the origin stay in view however long the translation.
    const QHeaderView *header = lines->header();
    QVERIFY(header->sectionPosition(3) + header->sectionSize(3) <= lines->viewport()->width());
}

namespace {

// The colours drawn in the middle band of a line of the list: the band holds the line's
// ground and the stems of its glyphs.
QSet<QRgb> ColoursOfLine(const QImage &image, const QRect &line)
{
    QSet<QRgb> colours;
    const int y = line.center().y();
    // Both ends count, as QRect's right() is the last column inside. The alpha byte is set to full
    // so that colours are told apart by red, green and blue alone.
    for (int x = line.left(); x <= line.right(); ++x)
        colours.insert(image.pixel(x, y) | 0xff000000u);
    return colours;
}

// Whether `colours` hold `colour` or one within a small step of it, as an antialiased
// glyph draws its pen.
bool HoldsNear(const QSet<QRgb> &colours, const QColor &colour)
{
    // The distance is the sum over red, green and blue: (4, 4, 4) is 12 away from black and counts
    // as near, (5, 4, 4) is 13 away and does not.
    for (QRgb each : colours)
        if (std::abs(qRed(each) - colour.red()) + std::abs(qGreen(each) - colour.green())
                + std::abs(qBlue(each) - colour.blue())
            <= 12)
            return true;
    return false;
}

} // namespace

void TestSuggestionList::linesShowLineBreaksAndTheMutedLook()
{
    ListOverGrid fixture;
    QVERIFY(QTest::qWaitForWindowActive(&fixture.grid));
    fixture.showLines(FourLines());
    QTreeWidget *lines = fixture.lines();

    QCOMPARE(lines->topLevelItem(2)->text(1), u"Delete\u21B5all"_s);
    QCOMPARE(lines->topLevelItem(1)->text(2), u"17 of 9  too long"_s);
    QCOMPARE(lines->topLevelItem(0)->text(2), u"6 of 9"_s);

    const QPalette palette = lines->palette();
    const QColor text = palette.color(QPalette::Active, QPalette::Text);
    const QColor mutedText = palette.color(QPalette::Disabled, QPalette::Text);
    // If the palette had one colour for both, the pixel checks below could not tell a muted line
    // from a usable one.
    QVERIFY(text != mutedText);
    const auto lineRect = [lines](int line) {
        const QRect rect = lines->visualItemRect(lines->topLevelItem(line));
        return QRect(0, rect.top(), lines->viewport()->width(), rect.height());
    };

    const QImage first = lines->viewport()->grab().toImage();
    QVERIFY(HoldsNear(ColoursOfLine(first, lineRect(3)), text));
    QVERIFY(!HoldsNear(ColoursOfLine(first, lineRect(1)), text));
    QVERIFY(HoldsNear(ColoursOfLine(first, lineRect(1)), mutedText));

    // Chosen, the muted line keeps the disabled look: a grey ground, not the highlight of
    // a line that can be applied.
    const auto groundOfLine = [&](int line) {
        // The list is grabbed afresh at each call, since a key changes the look. The pixel lies
        // near the right edge, to meet the ground and not a letter.
        const QImage image = lines->viewport()->grab().toImage();
        return QColor(image.pixel(lines->viewport()->width() - 2, lineRect(line).center().y()));
    };
    press(Qt::Key_Down);
    QCOMPARE(fixture.list.currentIndex(), 1);
    const QColor mutedGround = groundOfLine(1);
    press(Qt::Key_Down);
    const QColor ground = groundOfLine(2);
    QVERIFY2(HoldsNear({ground.rgb()}, palette.color(QPalette::Active, QPalette::Highlight)),
             qPrintable(ground.name()));
    // A highlight with saturation 200 demands less than 100 of the muted ground; a pure grey has
    // 0.
    QVERIFY2(mutedGround.hsvSaturation() < ground.hsvSaturation() / 2, qPrintable(mutedGround.name()));
}

void TestSuggestionList::reopeningChoosesTheFirstAgain()
{
    ListOverGrid fixture;
    QVERIFY(QTest::qWaitForWindowActive(&fixture.grid));
    fixture.showLines(FourLines());
    press(Qt::Key_End);
    press(Qt::Key_Escape);
    // The editor must have the focus again before the list is reopened, or the second round would
    // not start from the same state as the first.
    QTRY_COMPARE(QApplication::focusWidget(), fixture.editor());

    std::vector<SuggestionLine> two = FourLines();
    two.resize(2);
    fixture.showLines(two);
    QCOMPARE(fixture.list.currentIndex(), 0);
    QCOMPARE(fixture.lines()->topLevelItemCount(), 2);
    press(Qt::Key_End);
    press(Qt::Key_Return);
    QCOMPARE(Signalled(fixture.refused), QList<int>{1});
    press(Qt::Key_Escape);
    QTRY_COMPARE(QApplication::focusWidget(), fixture.editor());
}

KORVEX_TEST_MAIN(TestSuggestionList)
#include "tst_suggestionlist.moc"
