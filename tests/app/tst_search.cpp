/*
 * Tests the search over the string table, first the row matching of FindRowsContaining alone, then
 * the search box, buttons and grid of a real main window. Each test gets a fresh fixture from
 * init(), fills column 2 with fill() and types through search(). Typing builds a list of hit rows
 * and selects the first; btn6 and btn7 then step through that list while the title of grp4 shows
 * the position. The list is a snapshot of row numbers, and the last two tests pin what happens
 * when the table changes under it.
 */
#include "Application.h"
#include "MainWindowFixture.h"
#include "TableSearch.h"
#include "TestMain.h"

#include <QImage>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// A table of `rows` strings with "needle" in the given rows and "hay" in the others.
void fill(StringTable &table, int rows, std::initializer_list<int> needles, const QString &needle = u"a needle"_s)
{
    // Row 0 is the header, hence one entry more than `rows`. Its text stays empty, and so do the
    // other columns; a test that needs row numbers in column 0 sets them itself.
    std::array<StringTable::Column, StringTable::ColumnCount> columns;
    columns[2].resize(static_cast<size_t>(rows) + 1);
    for (int row = 1; row <= rows; ++row)
        columns[2][row] = u"hay %1"_s.arg(row);
    // Needles overwrite the filler, and their rows must lie in 1 to `rows`, since the index is not
    // checked. An empty list gives a table without hits.
    for (const int row : needles)
        columns[2][row] = needle;
    table.replaceAll(rows + 1, std::move(columns));
}

} // namespace

class TestSearch : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void findRows_data();
    void findRows();
    void steppingThroughHits();
    void focusStaysWithTheGridAtTheEnds_data();
    void focusStaysWithTheGridAtTheEnds();
    void singleHitEnablesNoButton();
    void noHitThenEmptiedBox();
    void placeholderClick();
    void markOnCurrentHitNumberOnly();
    void hitsOutliveTheTable();
    void staleHitRaisesError();

private:
    // Valid only between init() and cleanup(), while m_fixture holds a value.
    TForm1 &form() { return *m_fixture->form1; }
    void search(const QString &text);
    std::optional<MainWindowFixture> m_fixture;
};

void TestSearch::init()
{
    // A new window for each test and each data row, so that no hit list, focus or placeholder
    // state carries over.
    m_fixture.emplace();
    m_fixture->create();
    form().show();
    form().grp2->setEnabled(true); // as after a language was chosen
}

void TestSearch::cleanup()
{
    m_fixture.reset();
}

void TestSearch::search(const QString &text)
{
    // The click comes first because it empties a box that still shows its placeholder. Selecting
    // everything then lets the first typed key replace an earlier query. The keys arrive one by
    // one, so the text passes through each prefix of the query before the state that the tests
    // check.
    QTest::mouseClick(form().tntdt1, Qt::LeftButton);
    form().tntdt1->selectAll();
    QTest::keyClicks(form().tntdt1, text);
}

void TestSearch::findRows_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("query");
    QTest::addColumn<std::vector<int>>("rows");
    const QStringList texts{u"abc"_s, u"ABC"_s, u"xabcx"_s, u"ab"_s, QString(), u"a\u0416bc"_s};
    QTest::newRow("found anywhere in the text") << texts << u"abc"_s << std::vector<int>{1, 3};
    QTest::newRow("letter case counts") << texts << u"ABC"_s << std::vector<int>{2};
    QTest::newRow("empty query finds nothing") << texts << QString() << std::vector<int>{};
    QTest::newRow("longer than the texts") << texts << u"abcdefgh"_s << std::vector<int>{};
    QTest::newRow("code units beyond ASCII") << texts << u"\u0416b"_s << std::vector<int>{6};
    // Only row 1 contains the ten characters of "in a hayst"; row 2 breaks off after "hay" and row
    // 3 is upper case.
    const QStringList long_{u"a needle in a haystack"_s, u"needle in a hay"_s, u"NEEDLE IN A HAYSTACK"_s};
    QTest::newRow("long query found") << long_ << u"in a hayst"_s << std::vector<int>{1};
    QTest::newRow("long query, letter case counts") << long_ << u"IN A HAYST"_s << std::vector<int>{3};
    QTest::newRow("line break in the query") << QStringList{u"a\rb"_s, u"a\nb"_s} << u"\r"_s << std::vector<int>{1};
}

void TestSearch::findRows()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, query);
    QFETCH(std::vector<int>, rows);
    MemoryStringTable table(int(texts.size()) + 1);
    for (int row = 1; row <= texts.size(); ++row)
        table.setCell(2, row, texts[row - 1]);
    // The text contains "abc", so a scan starting at row 0 would add 0 to the result of the first
    // case.
    table.setCell(2, 0, u"abc header"_s); // the header row is never searched
    QCOMPARE(FindRowsContaining(table, query), rows);
}

void TestSearch::steppingThroughHits()
{
    fill(form().tntstrngrd1->table(), 45, {3, 17, 40});
    search(u"needle"_s);
    QCOMPARE(form().tntstrngrd1->currentIndex().row(), 3);
    QCOMPARE(form().tntstrngrd1->currentIndex().column(), 2);
    QCOMPARE(form().grp4->title(), u"Search - 1/3"_s);
    QVERIFY(form().btn6->isEnabled());
    QVERIFY(!form().btn7->isEnabled());
    QCOMPARE(form().lst1->count(), 3);
    // lst1 holds the hit rows as text, counted from 0, so item 1 is the second hit.
    QCOMPARE(form().lst1->itemText(1), u"17"_s);

    QTest::mouseClick(form().btn6, Qt::LeftButton);
    QCOMPARE(form().tntstrngrd1->currentIndex().row(), 17);
    QCOMPARE(form().grp4->title(), u"Search - 2/3"_s);
    QTest::mouseClick(form().btn6, Qt::LeftButton);
    QCOMPARE(form().tntstrngrd1->currentIndex().row(), 40);
    QCOMPARE(form().grp4->title(), u"Search - 3/3"_s);
    QVERIFY(!form().btn6->isEnabled());
    QVERIFY(form().btn7->isEnabled());

    QTest::mouseClick(form().btn7, Qt::LeftButton);
    QCOMPARE(form().tntstrngrd1->currentIndex().row(), 17);
    QCOMPARE(form().grp4->title(), u"Search - 2/3"_s);
    QVERIFY(form().btn6->isEnabled());
    QVERIFY(form().btn7->isEnabled());
    QTest::mouseClick(form().btn7, Qt::LeftButton);
    QCOMPARE(form().grp4->title(), u"Search - 1/3"_s);
    QVERIFY(!form().btn7->isEnabled());
}

// The user steps with the keyboard's focus on the button; once it disables itself,
// the next key must not land in the language box.
void TestSearch::focusStaysWithTheGridAtTheEnds_data()
{
    QTest::addColumn<bool>("forward");
    QTest::newRow("Next at the last hit") << true;
    QTest::newRow("Prev at the first hit") << false;
}

void TestSearch::focusStaysWithTheGridAtTheEnds()
{
    QFETCH(bool, forward);
    // QApplication::focusWidget() is null unless a window of the program is active.
    form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form()));
    // The language box has to be enabled and editable here, or it could not receive a stray key or
    // focus at all.
    form().cbb1->setEnabled(true);
    form().cbb1->setEditText(u"de.gz"_s);
    fill(form().tntstrngrd1->table(), 10, {3, 7});
    search(u"needle"_s);
    QPushButton *button = form().btn6;
    // With two hits, one step forward reaches the last. The backward case makes that step first,
    // so that btn7 is enabled and its single click returns to the first hit.
    if (!forward) {
        QTest::mouseClick(form().btn6, Qt::LeftButton);
        button = form().btn7;
    }
    button->setFocus();
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!button->isEnabled());
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    // Focus may sit on the grid itself or on a child widget inside it.
    QVERIFY2(focus == form().tntstrngrd1 || form().tntstrngrd1->isAncestorOf(focus), qPrintable(focus->objectName()));
    QCOMPARE(form().cbb1->currentText(), u"de.gz"_s);
}

void TestSearch::singleHitEnablesNoButton()
{
    // The only hit is first and last at once, which leaves no direction to step in.
    fill(form().tntstrngrd1->table(), 10, {7});
    search(u"needle"_s);
    QCOMPARE(form().grp4->title(), u"Search - 1/1"_s);
    QCOMPARE(form().tntstrngrd1->currentIndex().row(), 7);
    QVERIFY(!form().btn6->isEnabled());
    QVERIFY(!form().btn7->isEnabled());
}

void TestSearch::noHitThenEmptiedBox()
{
    // Letter case is the only difference between the table's text and the query, so a search
    // ignoring case would find row 7.
    fill(form().tntstrngrd1->table(), 10, {7}, u"ABC"_s);
    search(u"abc"_s);
    QCOMPARE(form().grp4->title(), u"Search - not found"_s);
    QVERIFY(!form().btn6->isEnabled());
    QCOMPARE(form().lst1->count(), 0);
    form().tntdt1->selectAll();
    QTest::keyClick(form().tntdt1, Qt::Key_Backspace);
    QCOMPARE(form().grp4->title(), u"Search"_s);
}

void TestSearch::placeholderClick()
{
    // Italic marks the untouched placeholder. The first click empties the box and gives it the
    // font of grp4.
    QVERIFY(form().tntdt1->font().italic());
    QTest::mouseClick(form().tntdt1, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(form().tntdt1->text(), QString());
    QCOMPARE(form().grp4->title(), u"Search"_s);
    QVERIFY(!form().tntdt1->font().italic());
    QCOMPARE(form().tntdt1->font(), form().grp4->font());

    QTest::keyClicks(form().tntdt1, u"Search"_s);
    QCOMPARE(form().grp4->title(), u"Search - not found"_s);
    QTest::mouseClick(form().tntdt1, Qt::LeftButton);
    QCOMPARE(form().tntdt1->text(), QString()); // the design text empties the box once more
    QCOMPARE(form().grp4->title(), u"Search"_s);
    // Only the complete design text is taken for the placeholder; a part of it survives the click
    // as the user's own input.
    QTest::keyClicks(form().tntdt1, u"Sear"_s);
    QTest::mouseClick(form().tntdt1, Qt::LeftButton);
    QCOMPARE(form().tntdt1->text(), u"Sear"_s);
}

// The colour inside a cell as the grid paints it, away from its text and edges.
static QColor cellColour(StringGrid &grid, int column, int row)
{
    // visualRect() answers in viewport coordinates, so the picture is taken of the viewport and
    // not of the whole grid. The model takes the row first, while this helper takes the column
    // first, as setCell() does.
    const QImage image = grid.viewport()->grab().toImage();
    const QRect cell = grid.visualRect(grid.model()->index(row, column));
    return image.pixelColor(cell.right() - 4, cell.bottom() - 4);
}

void TestSearch::markOnCurrentHitNumberOnly()
{
    const QColor mark(0x00, 0x55, 0x00);
    StringGrid &grid = *form().tntstrngrd1;
    fill(grid.table(), 45, {3, 17, 40});
    // fill() leaves column 0 empty, so the numbers are put in here.
    for (int row = 1; row <= 45; ++row)
        grid.table().setCell(0, row, QString::number(row));
    QCOMPARE(cellColour(grid, 0, 3) == mark, false);

    search(u"needle"_s);
    QCOMPARE(cellColour(grid, 0, 3), mark);
    QVERIFY(cellColour(grid, 2, 3) != mark);  // the hit's text cell looks like the others
    QVERIFY(cellColour(grid, 0, 17) != mark); // only the current hit
    QVERIFY(cellColour(grid, 1, 3) != mark);

    QTest::mouseClick(form().btn6, Qt::LeftButton);
    QVERIFY(cellColour(grid, 0, 3) != mark);
    QCOMPARE(cellColour(grid, 0, 17), mark);

    // A search without hits has no current hit, so the mark must go as well.
    search(u"nothing like it"_s);
    QVERIFY(cellColour(grid, 0, 17) != mark);
}

void TestSearch::hitsOutliveTheTable()
{
    // Only a change of the search text searches again: edits do not.
    fill(form().tntstrngrd1->table(), 45, {3, 17, 40});
    search(u"needle"_s);
    // Row 17 no longer contains the query, yet it stays the second hit.
    form().tntstrngrd1->table().setCell(2, 17, u"edited"_s);
    QTest::mouseClick(form().btn6, Qt::LeftButton);
    QCOMPARE(form().tntstrngrd1->currentIndex().row(), 17);
    QCOMPARE(form().grp4->title(), u"Search - 2/3"_s);
}

void TestSearch::staleHitRaisesError()
{
    fill(form().tntstrngrd1->table(), 45, {3, 17, 40});
    search(u"needle"_s);
    fill(form().tntstrngrd1->table(), 20, {}); // a smaller pack was read
    QTest::mouseClick(form().btn6, Qt::LeftButton);
    // Row 17 still exists in the table of 20 rows, so this step succeeds. The next hit, row 40,
    // does not, and the step to it ends in one error prompt.
    QCOMPARE(form().grp4->title(), u"Search - 2/3"_s);
    QTest::mouseClick(form().btn6, Qt::LeftButton);
    QCOMPARE(m_fixture->prompts.prompts.size(), 1);
    QCOMPARE(m_fixture->prompts.prompts[0].text, u"Application error: Grid index out of range"_s);
}

KORVEX_TEST_MAIN(TestSearch)
#include "tst_search.moc"
