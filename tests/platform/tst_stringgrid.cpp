/*
 * Checks the string grid: its model, the look of its cells, and above all the editor that lies
 * over the current text cell. Tests that type build a KeyedGrid, send keys to whichever widget has
 * the focus, and then compare the characters the keyPress hook saw, the edits handed on and the
 * text in the table. The table is the only holder of the text, so many tests compare it with the
 * editor after a change. Tests that need the focus first wait for the window to become active.
 */
#include "GridCellEditor.h"
#include "RuntimeErrors.h"
#include "StringGrid.h"
#include "TestMain.h"
#include "TypedCharacter.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProxyStyle>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>

#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// A shown, active grid of `rows` rows whose slot lengths are all 9, with every
// character its key hook sees recorded along with the row current at that moment.
class KeyedGrid
{
public:
    explicit KeyedGrid(int rows)
    {
        grid.resize(760, 300);
        // Row 0 is the header, so numbering starts at row 1 and cell 0 of the numbers stays empty.
        // The third column is passed empty, which leaves the text cells blank.
        StringTable::Column numbers(rows), lengths(rows, u"9"_s);
        for (int row = 1; row < rows; ++row)
            numbers[row] = QString::number(row);
        grid.table().replaceAll(rows, {numbers, lengths, {}});
        // The hook gets the character by reference, and setting it to 0 discards it. The row is
        // noted here because Tab moves the current cell before its character arrives.
        QObject::connect(&grid, &StringGrid::keyPress, [this](char32_t &key) {
            keys.append(key);
            rowsAtKey.append(grid.Row());
            if (discard)
                key = 0;
        });
        // Showing and activating only asks for the focus; a test has to wait with
        // qWaitForWindowActive before it can count on it.
        grid.show();
        grid.activateWindow();
    }

    // Looked up afresh on each call, since the current cell changes. The result is null where no
    // GridCellEditor lies over that cell.
    GridCellEditor *editor() const { return qobject_cast<GridCellEditor *>(grid.indexWidget(grid.currentIndex())); }
    // Every change the editor hands on, which the table then takes, as a window's
    // handler would.
    void recordEdits()
    {
        // The handler stores the text itself. Tests that don't call this, such as
        // everyCharacterPassesTheHookOnce, still find the typed text in the table.
        grid.setEditHandler([this](int column, int row, const QString &text, TextEditKind kind) {
            edits.append({column, row, text, kind});
            grid.table().setCell(column, row, text);
        });
    }
    QString text(int row) const { return grid.table().cell(StringTable::TextColumn, row); }
    void setCurrentRow(int row) { grid.setCurrentIndex(grid.model()->index(row, StringTable::TextColumn)); }

    StringGrid grid;
    QList<char32_t> keys;
    QList<int> rowsAtKey;
    // While this is true the hook refuses every character, though it still records it.
    bool discard = false;
    struct Edit
    {
        int column;
        int row;
        QString text;
        TextEditKind kind;
        // Compares all four fields, so a list of edits also fails to match when only the kind is
        // wrong.
        bool operator==(const Edit &) const = default;
    };
    QList<Edit> edits;
};

// Sends the key as the desktop does: to whichever widget has the focus.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = QString())
{
    // With no focused widget the check fails and returns from this helper alone; the calling test
    // runs on with the failure recorded.
    QWidget *target = QApplication::focusWidget();
    QVERIFY(target);
    // A null text lets keyClick work out the text from the key. Passing it explicitly serves
    // characters without a key code, such as an emoji.
    if (text.isNull())
        QTest::keyClick(target, key, modifiers);
    else
        QTest::sendKeyEvent(QTest::Click, target, key, text, modifiers);
}

// Records the longest text that the grid asks it to draw or to measure in a cell.
class CellTextStyle : public QProxyStyle
{
public:
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        // The option is inspected and then handed on, so drawing goes on as usual.
        record(element == CE_ItemViewItem, option);
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override
    {
        record(type == CT_ItemViewItem, option);
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }

    // Mutable because the style functions that record into it are const.
    mutable QString longestDrawn;

private:
    void record(bool cell, const QStyleOption *option) const
    {
        const auto *item = qstyleoption_cast<const QStyleOptionViewItem *>(option);
        // Other controls and option types pass through here too; only item cells count, and only a
        // longer text replaces the one kept.
        if (cell && item && item->text.size() > longestDrawn.size())
            longestDrawn = item->text;
    }
};

// How the cell of `row` in the text column looks.
QImage cellImage(const StringGrid &grid, const QImage &viewport, int row)
{
    return viewport.copy(grid.visualRect(grid.model()->index(row, StringTable::TextColumn)));
}

} // namespace

class TestStringGrid : public QObject
{
    Q_OBJECT

private slots:
    void modelStaysConsistent();
    void replaceAllIsOneReset();
    void layOutIsOneReset();
    void replaceCellsIsOneChange();
    void replaceCellsPastLastRowChangesNothing();
    void designState();
    void fixedCellsDrawnInFixedColour();
    void lineBreaksDrawnAsMarks_data();
    void lineBreaksDrawnAsMarks();
    void hugeTextDrawnOnlyFromItsStart();
    void editorOnAHugeTextShowsItsStartOnly();
    void editorTakesTheGridsFontAndColour();
    void headerRowStaysInViewWithRowZero();
    void columnsResizedOnTheHeaderRow();
    void layoutAndCurrentRowSurviveReset();
    void typedCharacter_data();
    void typedCharacter();
    void everyCharacterPassesTheHookOnce_data();
    void everyCharacterPassesTheHookOnce();
    void discardedCharacterIsNotInserted_data();
    void discardedCharacterIsNotInserted();
    void keysThatTypeNothingSkipTheHook();
    void historyKeysReachNeitherHookNorEditor_data();
    void historyKeysReachNeitherHookNorEditor();
    void editsTellHowTheyCame_data();
    void editsTellHowTheyCame();
    void editorMenuHasNoHistoryOfItsOwn();
    void inputMethodTextPassesTheHookPerCharacter_data();
    void inputMethodTextPassesTheHookPerCharacter();
    void editorAndTableAreOneCopy();
    void tabRunsThroughTheRows();
    void currentCellStaysInTheTextColumn();
    void editorKeepsTheCellsLineBreaks_data();
    void editorKeepsTheCellsLineBreaks();
    void whatLeavesTheEditorIsTheCellsText_data();
    void whatLeavesTheEditorIsTheCellsText();
    void clickPlacesTheCaretAndKeysSelect_data();
    void clickPlacesTheCaretAndKeysSelect();
};

void TestStringGrid::modelStaysConsistent()
{
    StringGridModel model;
    // The tester checks the model on each signal it sends, so the calls below need hardly any
    // comparisons of their own.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The columns are shorter than the five rows on purpose: the rows they don't reach must read
    // as empty.
    model.replaceAll(
        5, {StringTable::Column{u""_s, u"1"_s, u"2"_s}, StringTable::Column{u""_s, u"4"_s}, StringTable::Column{}});
    // Four texts from row 1 on fill the table exactly to its last row, 4.
    model.replaceCells(StringTable::TextColumn, 1, {u"a"_s, u"b"_s, u"c"_s, u"d"_s});
    model.setCell(StringTable::ItemNumberColumn, 0, u" ITEM #"_s);
    // Shrinks the table with no columns given at all; the rows that vanish must be announced
    // correctly.
    model.replaceAll(2, {});
    QCOMPARE(model.rowCount(QModelIndex()), 2);
}

void TestStringGrid::replaceAllIsOneReset()
{
    StringGridModel model;
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    // Four rows, but the columns hold two, none and one cell, so most positions have to be filled
    // in as empty.
    model.replaceAll(4, {StringTable::Column{u"h"_s, u"1"_s}, {}, StringTable::Column{u"t"_s}});
    QCOMPARE(resets.size(), 1);
    QCOMPARE(changes.size(), 0);
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(model.cell(0, 1), u"1"_s);
    QCOMPARE(model.cell(0, 3), QString());
    QCOMPARE(model.cell(2, 0), u"t"_s);
    // cell() takes the column first and index() the row first: both this and cell(0, 1) mean row 1
    // of column 0.
    QCOMPARE(model.data(model.index(1, 0)).toString(), u"1"_s);
    // Reading outside the table, here column 3 and below row 4, gives an empty text. Writing
    // outside it throws, as replaceCellsPastLastRowChangesNothing shows.
    QCOMPARE(model.cell(3, 0), QString());
    QCOMPARE(model.cell(0, 4), QString());
}

void TestStringGrid::layOutIsOneReset()
{
    StringGridModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    // Three slot lengths and the header make four rows, and slot n lands in row n: 7 in row 1, -2
    // in row 2, 0 in row 3. The sign of -2 must be kept.
    model.layOut({u" ITEM #"_s, u"max len"_s, u" STRING"_s}, {7, -2, 0});
    QCOMPARE(resets.size(), 1);
    QCOMPARE(changes.size(), 0);
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), u"max len"_s);
    QCOMPARE(model.data(model.index(3, StringTable::ItemNumberColumn)).toString(), u"3"_s);
    QCOMPARE(model.data(model.index(2, StringTable::SlotLengthColumn)).toString(), u"-2"_s);
    QCOMPARE(model.data(model.index(1, StringTable::TextColumn)).toString(), QString());
    // cell() and data() have to agree on the numbers too, whichever of them is asked.
    QCOMPARE(model.cell(StringTable::SlotLengthColumn, 1), u"7"_s);

    // A fixed cell that holds no number is shown as it is.
    model.setCell(StringTable::SlotLengthColumn, 1, u"07"_s);
    // "07" would turn into "7" if it were kept as a number, so the text itself has to be stored.
    QCOMPARE(model.data(model.index(1, StringTable::SlotLengthColumn)).toString(), u"07"_s);
    QCOMPARE(changes.size(), 1);
}

void TestStringGrid::replaceCellsIsOneChange()
{
    StringGridModel model;
    model.replaceAll(6, {});
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    model.replaceCells(StringTable::TextColumn, 2, {u"x"_s, u"y"_s, u"z"_s});
    QCOMPARE(changes.size(), 1);
    // Three texts from row 2 on touch rows 2 to 4, and a single signal covers exactly that span.
    QCOMPARE(changes[0][0].toModelIndex(), model.index(2, 2));
    QCOMPARE(changes[0][1].toModelIndex(), model.index(4, 2));
    QCOMPARE(model.cell(2, 4), u"z"_s);
    QCOMPARE(model.cell(2, 5), QString());

    // Row 6 lies just past the last row, 5. Writing nothing there is allowed and sends no signal.
    model.replaceCells(StringTable::TextColumn, 6, {});
    QCOMPARE(changes.size(), 1);
}

void TestStringGrid::replaceCellsPastLastRowChangesNothing()
{
    StringGridModel model;
    model.replaceAll(3, {StringTable::Column{}, StringTable::Column{}, StringTable::Column{u"a"_s, u"b"_s, u"c"_s}});
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    // Rows 1 to 3 are asked for, but the last row is 2. The range must be checked before the first
    // cell is written, or "b" in row 1 would already be gone.
    QVERIFY_THROWS_EXCEPTION(GridError, model.replaceCells(StringTable::TextColumn, 1, {u"x"_s, u"y"_s, u"z"_s}));
    QVERIFY_THROWS_EXCEPTION(GridError, model.setCell(StringTable::TextColumn, 3, u"x"_s));
    QCOMPARE(changes.size(), 0);
    QCOMPARE(model.cell(2, 1), u"b"_s);
}

void TestStringGrid::designState()
{
    StringGrid grid;
    // A new grid already has its header row and one row below it, so it has a text cell to make
    // current.
    QCOMPARE(grid.table().rowCount(), 2);
    QCOMPARE(grid.model()->columnCount(), 3);
    QCOMPARE(grid.columnWidth(0), 65);
    QCOMPARE(grid.columnWidth(1), 65);
    QCOMPARE(grid.columnWidth(2), 599);
    QCOMPARE(grid.horizontalHeader()->height(), 20);
    // Row 1 is 18 high although the header's default is 20; layoutAndCurrentRowSurviveReset checks
    // that this height outlasts a reset.
    QCOMPARE(grid.rowHeight(1), 18);
    QCOMPARE(grid.verticalHeader()->defaultSectionSize(), 20);
    QVERIFY(grid.showGrid());
    QCOMPARE(grid.font().family(), u"Lucida Sans Unicode"_s);
    QCOMPARE(grid.font().pixelSize(), 13);
    QCOMPARE(grid.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(grid.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QVERIFY(grid.tabKeyNavigation());
    QCOMPARE(grid.fixedColor(), QGuiApplication::palette().color(QPalette::Dark));
    QCOMPARE(grid.color(), QGuiApplication::palette().color(QPalette::Base));

    QCOMPARE(grid.Col(), 2);
    QCOMPARE(grid.Row(), 1);
    // The editor is open from the start, before the grid is ever shown.
    QVERIFY(qobject_cast<QLineEdit *>(grid.indexWidget(grid.currentIndex())));
    const QAbstractItemModel &model = *grid.model();
    // Only these three flags are compared. The header row and the two left columns must have none
    // of them, a text cell all three.
    const Qt::ItemFlags fixedUse = Qt::ItemIsEditable | Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    QCOMPARE(model.flags(model.index(0, 2)) & fixedUse, Qt::ItemFlags());
    QCOMPARE(model.flags(model.index(1, 0)) & fixedUse, Qt::ItemFlags());
    QCOMPARE(model.flags(model.index(1, 1)) & fixedUse, Qt::ItemFlags());
    QCOMPARE(model.flags(model.index(1, 2)) & fixedUse, fixedUse);
}

void TestStringGrid::fixedCellsDrawnInFixedColour()
{
    StringGrid grid;
    grid.resize(760, 200);
    grid.table().replaceAll(3, {});
    grid.show();
    grid.setFixedColor(QColor(0x10, 0x20, 0x30));
    grid.setColor(QColor(0xF0, 0xE0, 0xD0));
    const QImage image = grid.viewport()->grab().toImage();
    const auto colourAt = [&](int row, int column) {
        // The cells are empty, so the pixel in the middle is background and never part of a
        // letter.
        const QRect cell = grid.visualRect(grid.model()->index(row, column));
        // The image counts device pixels and the cell's rectangle logical ones, hence the factor.
        return image.pixelColor(cell.center() * image.devicePixelRatio());
    };
    const QImage header = grid.horizontalHeader()->viewport()->grab().toImage();
    // The header row is not drawn among the cells but by the horizontal header, so its colour is
    // sampled there.
    const QPoint headerCell(grid.columnViewportPosition(2) + 40, grid.horizontalHeader()->height() / 2);
    QCOMPARE(header.pixelColor(headerCell * header.devicePixelRatio()), QColor(0x10, 0x20, 0x30));
    QCOMPARE(colourAt(1, 0), QColor(0x10, 0x20, 0x30));
    QCOMPARE(colourAt(2, 1), QColor(0x10, 0x20, 0x30));
    // Row 1 is current, so this pixel belongs to the editor over the cell. The one in row 2 is
    // drawn by the grid, and both must have the same colour.
    QCOMPARE(colourAt(1, 2), QColor(0xF0, 0xE0, 0xD0));
    QCOMPARE(colourAt(2, 2), QColor(0xF0, 0xE0, 0xD0));
}

// A cell shows its whole text on one line, each line break (a carriage return from
// the line-break button, a line feed from a language file) as one mark, so a
// multi-line text looks like the same text with marks in place of its breaks.
void TestStringGrid::lineBreaksDrawnAsMarks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("carriage return cut the text after its first line") << u"ab\rcd"_s << u"ab\u21B5cd"_s;
    QTest::newRow("line feed cut the text after its first line") << u"ab\ncd"_s << u"ab\u21B5cd"_s;
    // CR LF shows as two marks, one per character, because both are stored in the cell.
    QTest::newRow("CR LF became one break") << u"ab\r\ncd\nef"_s << u"ab\u21B5\u21B5cd\u21B5ef"_s;
    QTest::newRow("break at the end vanished") << u"abcd\r"_s << u"abcd\u21B5"_s;
}

void TestStringGrid::lineBreaksDrawnAsMarks()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    StringGrid grid;
    grid.resize(760, 200);
    // Row 1 is current and has the editor over it; rows 2 to 4 are drawn by the grid.
    grid.table().replaceAll(5, {StringTable::Column(), {}, StringTable::Column{{}, {}, text, shown, text.first(2)}});
    grid.show();
    const QImage viewport = grid.viewport()->grab().toImage();
    // Row 3 holds the marks as real characters, so equal pictures mean that the breaks in row 2
    // were drawn as marks.
    QCOMPARE(cellImage(grid, viewport, 2), cellImage(grid, viewport, 3));
    // Row 4 holds only the first two characters, which is what a text cut at its break would look
    // like. The difference also proves that the pictures show the text at all.
    QVERIFY(cellImage(grid, viewport, 2) != cellImage(grid, viewport, 4));
    // The marks are for display only and must not get into the table.
    QCOMPARE(grid.table().cell(StringTable::TextColumn, 2), text);
}

// A slot may hold many millions of units; drawing or measuring all of them would
// stall the window. A cell draws the start of its text, never half a character.
void TestStringGrid::hugeTextDrawnOnlyFromItsStart()
{
    // Declared before the grid so that it is destroyed after it: setStyle does not take ownership.
    CellTextStyle style;
    StringGrid grid;
    grid.setStyle(&style);
    grid.resize(760, 200);
    // Each emoji is two UTF-16 units, so this is 5,000,000 units, and a cut at an odd position
    // would split a character.
    const QString huge = u"\U0001F600"_s.repeated(2'500'000);
    grid.table().replaceAll(4, {StringTable::Column(), {}, StringTable::Column{{}, {}, huge}});
    grid.show();
    grid.viewport()->grab();
    QStyleOptionViewItem option;
    option.initFrom(&grid);
    // Grabbing the picture draws but need not measure, so the size is asked for directly to bring
    // in sizeFromContents.
    grid.itemDelegate()->sizeHint(option, grid.model()->index(2, StringTable::TextColumn));

    const QString &drawn = style.longestDrawn;
    // The lower bound also keeps the later checks meaningful: an empty text would pass startsWith,
    // and back() needs at least one unit.
    QVERIFY(drawn.size() >= 1000);
    QVERIFY2(drawn.size() <= 10'000, qPrintable(QString::number(drawn.size())));
    QVERIFY(huge.startsWith(drawn));
    QVERIFY(!drawn.back().isHighSurrogate());
}

// The editor lays out its whole text at every change: on a text of millions of
// units it would stall the window, so it shows the start of it and edits nothing.
void TestStringGrid::editorOnAHugeTextShowsItsStartOnly()
{
    KeyedGrid keyed(3);
    const QString huge = u"\U0001F600"_s.repeated(2'500'000);
    keyed.grid.table().setCell(StringTable::TextColumn, 1, huge);
    QLineEdit *editor = keyed.editor();
    // Read-only, because the editor holds only the start of the text, and an edit written back
    // from it would lose the rest.
    QVERIFY(editor->isReadOnly());
    // 65,536 units at most, out of 5,000,000 in the cell.
    QVERIFY(editor->text().size() <= 64 * 1024);
    QVERIFY(huge.startsWith(editor->text()));
    QVERIFY(!editor->text().back().isHighSurrogate());
    // A text that fits again must give editing back, in the same editor.
    keyed.grid.table().setCell(StringTable::TextColumn, 1, u"short"_s);
    QVERIFY(!editor->isReadOnly());
    QCOMPARE(editor->text(), u"short"_s);
    QCOMPARE(keyed.text(1), u"short"_s);
}

// The settings set the grid's font and colour; the editor must show them too.
void TestStringGrid::editorTakesTheGridsFontAndColour()
{
    StringGrid grid;
    QFont font(u"DejaVu Serif"_s);
    font.setPixelSize(17);
    grid.setFont(font);
    grid.setColor(QColor(0xF0, 0xE0, 0xD0));
    // The editor was open before the font and colour were set, so they have to reach one that
    // already exists.
    QWidget *editor = grid.indexWidget(grid.currentIndex());
    QVERIFY(editor);
    QCOMPARE(editor->font().family(), u"DejaVu Serif"_s);
    QCOMPARE(editor->font().pixelSize(), 17);
    QCOMPARE(editor->palette().color(QPalette::Base), QColor(0xF0, 0xE0, 0xD0));
    QCOMPARE(grid.horizontalHeader()->font().pixelSize(), 17);
}

// Row 0 is the header that stays above the rows however far they scroll.
void TestStringGrid::headerRowStaysInViewWithRowZero()
{
    StringGrid grid;
    grid.resize(760, 200);
    grid.table().replaceAll(1000, {StringTable::Column{u" ITEM #"_s}, StringTable::Column{u"max len"_s},
                                   StringTable::Column{u" STRING"_s}});
    grid.show();
    // The horizontal header draws row 0, so the row is hidden among the others; otherwise it would
    // appear twice.
    QVERIFY(grid.isRowHidden(0));
    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
    QVERIFY(grid.horizontalHeader()->isVisible());
    QCOMPARE(grid.model()->headerData(1, Qt::Horizontal).toString(), u"max len"_s);

    // A write to row 0 must also be announced as a change of the header, or the header would go on
    // showing the old title.
    QSignalSpy headerChanges(grid.model(), &QAbstractItemModel::headerDataChanged);
    grid.table().setCell(StringTable::TextColumn, 0, u"TEXT"_s);
    QCOMPARE(headerChanges.size(), 1);
    QCOMPARE(grid.model()->headerData(2, Qt::Horizontal).toString(), u"TEXT"_s);
}

void TestStringGrid::columnsResizedOnTheHeaderRow()
{
    StringGrid grid;
    grid.resize(760, 200);
    grid.show();
    QWidget *header = grid.horizontalHeader()->viewport();
    const int y = grid.horizontalHeader()->height() / 2;
    // Mouse events go to the header's viewport, since that is the widget that receives them from a
    // real pointer.
    const auto mouse = [&](QEvent::Type type, int x, Qt::MouseButtons buttons) {
        const QPointF position(x, y);
        QMouseEvent event(type, position, header->mapToGlobal(position), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(header, &event);
    };
    // The last pixel of column 1, inside the strip where the header takes hold of a border.
    const int edge = grid.columnViewportPosition(1) + grid.columnWidth(1) - 1;
    mouse(QEvent::MouseButtonPress, edge, Qt::LeftButton);
    mouse(QEvent::MouseMove, edge + 40, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, edge + 40, Qt::NoButton);
    // The border was dragged by 40 pixels, so 65 becomes 105, and the column to the left keeps its
    // width.
    QCOMPARE(grid.columnWidth(1), 105);
    QCOMPARE(grid.columnWidth(0), 65);
}

// Laying out a new index file resets the model: the user's column widths, the row
// heights and the current row must not go with it.
void TestStringGrid::layoutAndCurrentRowSurviveReset()
{
    StringGrid grid;
    grid.resize(760, 200);
    grid.show();
    grid.table().replaceAll(10, {});
    grid.setColumnWidth(2, 300);
    grid.setCurrentIndex(grid.model()->index(7, 2));

    grid.table().replaceAll(10, {});
    QCOMPARE(grid.columnWidth(2), 300);
    QCOMPARE(grid.rowHeight(1), 18);
    QVERIFY(grid.isRowHidden(0));
    QCOMPARE(grid.Row(), 7);
    // The reset takes away the widget over the cell, so the editor has to be put back along with
    // the current cell.
    QVERIFY(grid.indexWidget(grid.currentIndex()));

    // Row 7 no longer exists in a table of five, so the current row falls back to the last one, 4.
    grid.table().replaceAll(5, {});
    QCOMPARE(grid.Row(), 4);
    QCOMPARE(grid.Col(), 2);
    QVERIFY(grid.indexWidget(grid.currentIndex()));
}

void TestStringGrid::typedCharacter_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("character");

    // The character is an int here so that -1 can stand for "no character".
    const auto row = [](const char *name, int key, Qt::KeyboardModifiers modifiers, const QString &text,
                        int character) { QTest::newRow(name) << key << modifiers << text << character; };
    row("letter", Qt::Key_A, Qt::NoModifier, u"a"_s, 'a');
    row("capital", Qt::Key_A, Qt::ShiftModifier, u"A"_s, 'A');
    // A synthesised event carries the letter and one from an X server the control code. Both must
    // give 3, as C is the third letter; in the same way W gives 23.
    row("Ctrl+C synthesised with its letter", Qt::Key_C, Qt::ControlModifier, u"c"_s, 3);
    row("Ctrl+C from an X server", Qt::Key_C, Qt::ControlModifier, u"\x03"_s, 3);
    row("Ctrl+X", Qt::Key_X, Qt::ControlModifier, u"x"_s, 24);
    row("Ctrl+V", Qt::Key_V, Qt::ControlModifier, u"v"_s, 22);
    row("Ctrl+Z is the window's undo, no character", Qt::Key_Z, Qt::ControlModifier, u"z"_s, -1);
    row("Ctrl+Y is the window's redo, no character", Qt::Key_Y, Qt::ControlModifier, u"y"_s, -1);
    row("Ctrl+Shift+Z is the window's redo, no character", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, u"Z"_s,
        -1);
    // This event has the same text as Backspace, so the key has to decide, not the text.
    row("Ctrl+H is the window's find and replace, not Backspace", Qt::Key_H, Qt::ControlModifier, u"\b"_s, -1);
    row("Ctrl+F is the window's search box, no character", Qt::Key_F, Qt::ControlModifier, u"f"_s, -1);
    row("Ctrl+Space is the window's suggestions, no blank", Qt::Key_Space, Qt::ControlModifier, u" "_s, -1);
    row("Ctrl+W", Qt::Key_W, Qt::ControlModifier, u"w"_s, 23);
    // AltGr arrives as Ctrl and Alt together; the text is then a typed character and must not be
    // turned into a control code.
    row("AltGr letter types its character", Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier, u"@"_s, '@');
    row("Backspace", Qt::Key_Backspace, Qt::NoModifier, u"\b"_s, 8);
    // These two rows have no text, so the 9 has to come from the key.
    row("Tab", Qt::Key_Tab, Qt::NoModifier, QString(), 9);
    row("Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, QString(), 9);
    row("Return", Qt::Key_Return, Qt::NoModifier, u"\r"_s, 13);
    row("keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, u"\r"_s, 13);
    row("Escape", Qt::Key_Escape, Qt::NoModifier, u"\x1b"_s, 27);
    // Two UTF-16 units have to come out as the single character 1F600.
    row("beyond the BMP", 0, Qt::NoModifier, u"\U0001F600"_s, 0x1F600);
    row("Delete types nothing though X gives it text", Qt::Key_Delete, Qt::NoModifier, u"\x7f"_s, -1);
    row("arrow types nothing", Qt::Key_Left, Qt::NoModifier, QString(), -1);
    row("Shift alone types nothing", Qt::Key_Shift, Qt::ShiftModifier, QString(), -1);
}

void TestStringGrid::typedCharacter()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, text);
    QFETCH(int, character);
    // The leading colons pick the free function; without them the name would mean this slot.
    const std::optional<char32_t> typed = ::typedCharacter(QKeyEvent(QEvent::KeyPress, key, modifiers, text));
    QCOMPARE(typed ? int(*typed) : -1, character);
}

void TestStringGrid::everyCharacterPassesTheHookOnce_data()
{
    QTest::addColumn<bool>("gridHasFocus");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("keyText");
    QTest::addColumn<int>("character");
    QTest::addColumn<QString>("textAfter");
    QTest::addColumn<int>("rowAtKey");

    const QString none;
    // Each row runs twice, since a key that reaches the grid must end up in the editor just as if
    // it had been focused.
    for (const bool gridHasFocus : {false, true}) {
        const auto row = [&](const char *name, int key, Qt::KeyboardModifiers modifiers, const QString &keyText,
                             int character, const QString &textAfter, int rowAtKey) {
            QTest::addRow("%s, %s", gridHasFocus ? "grid" : "editor", name)
                << gridHasFocus << key << modifiers << keyText << character << textAfter << rowAtKey;
        };
        // The cell starts as "ab" with the caret at its end, so a letter that got in twice would
        // show as "abxx".
        row("letter inserted once", Qt::Key_X, Qt::NoModifier, u"x"_s, 'x', u"abx"_s, 1);
        row("beyond the BMP inserted whole", 0, Qt::NoModifier, u"\U0001F600"_s, 0x1F600, u"ab\U0001F600"_s, 1);
        row("Backspace", Qt::Key_Backspace, Qt::NoModifier, none, 8, u"a"_s, 1);
        row("Enter leaves the text", Qt::Key_Return, Qt::NoModifier, none, 13, u"ab"_s, 1);
        row("Escape leaves the text", Qt::Key_Escape, Qt::NoModifier, none, 27, u"ab"_s, 1);
        row("Ctrl+C", Qt::Key_C, Qt::ControlModifier, none, 3, u"ab"_s, 1);
        // Nothing is selected, so Ctrl+X passes the hook but has nothing to cut.
        row("Ctrl+X", Qt::Key_X, Qt::ControlModifier, none, 24, u"ab"_s, 1);
        row("Ctrl+V", Qt::Key_V, Qt::ControlModifier, none, 22, u"abzz"_s, 1);
        row("Ctrl+B that the editor has no use for", Qt::Key_B, Qt::ControlModifier, u"\x02"_s, 2, u"ab"_s, 1);
        // Tab moves first and reports afterwards: the hook sees 9 with row 2 current, and the text
        // of row 1 stays as it was.
        row("Tab after the move", Qt::Key_Tab, Qt::NoModifier, none, 9, u"ab"_s, 2);
    }
}

void TestStringGrid::everyCharacterPassesTheHookOnce()
{
    QFETCH(bool, gridHasFocus);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, keyText);
    QFETCH(int, character);
    QFETCH(QString, textAfter);
    QFETCH(int, rowAtKey);

    // The text that the Ctrl+V row pastes; it is put back for each row because copying and cutting
    // could change it.
    QGuiApplication::clipboard()->setText(u"zz"_s);
    KeyedGrid keyed(4);
    QVERIFY(QTest::qWaitForWindowActive(&keyed.grid));
    keyed.grid.table().setCell(StringTable::TextColumn, 1, u"ab"_s);
    if (gridHasFocus)
        keyed.grid.setFocus();
    else
        keyed.editor()->setFocus();
    QCOMPARE(QApplication::focusWidget(), gridHasFocus ? static_cast<QWidget *>(&keyed.grid) : keyed.editor());

    press(Qt::Key(key), modifiers, keyText);
    // The list must hold exactly one character. Two would mean that the editor and the grid both
    // reported the same key.
    QCOMPARE(keyed.keys, QList<char32_t>{char32_t(character)});
    QCOMPARE(keyed.rowsAtKey, QList<int>{rowAtKey});
    QCOMPARE(keyed.text(1), textAfter);
    QCOMPARE(keyed.grid.Row(), rowAtKey);
    // Whichever widget had the focus before, the editor over the current cell has it afterwards.
    QCOMPARE(QApplication::focusWidget(), keyed.editor());
}

void TestStringGrid::discardedCharacterIsNotInserted_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("textAfter");

    QTest::newRow("letter") << int(Qt::Key_X) << Qt::KeyboardModifiers() << u"ab"_s;
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << Qt::KeyboardModifiers() << u"ab"_s;
    QTest::newRow("Ctrl+V pastes nothing") << int(Qt::Key_V) << Qt::KeyboardModifiers(Qt::ControlModifier) << u"ab"_s;
    QTest::newRow("Ctrl+X cuts nothing") << int(Qt::Key_X) << Qt::KeyboardModifiers(Qt::ControlModifier) << u"ab"_s;
}

void TestStringGrid::discardedCharacterIsNotInserted()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, textAfter);

    QGuiApplication::clipboard()->setText(u"zz"_s);
    KeyedGrid keyed(3);
    QVERIFY(QTest::qWaitForWindowActive(&keyed.grid));
    keyed.grid.table().setCell(StringTable::TextColumn, 1, u"ab"_s);
    keyed.editor()->setFocus();
    // With everything selected, a letter, Backspace, paste or cut that slipped through would be
    // sure to change "ab".
    keyed.editor()->selectAll();
    keyed.discard = true;
    press(Qt::Key(key), modifiers);
    QCOMPARE(keyed.keys.size(), 1);
    QCOMPARE(keyed.text(1), textAfter);
    QCOMPARE(keyed.editor()->text(), textAfter);
    // The clipboard still holds its old text, so a refused Ctrl+X must not have copied the
    // selection either.
    QCOMPARE(QGuiApplication::clipboard()->text(), u"zz"_s);
}

void TestStringGrid::keysThatTypeNothingSkipTheHook()
{
    KeyedGrid keyed(3);
    QVERIFY(QTest::qWaitForWindowActive(&keyed.grid));
    keyed.grid.table().setCell(StringTable::TextColumn, 1, u"abc"_s);
    keyed.editor()->setFocus();
    keyed.editor()->setCursorPosition(0);
    keyed.recordEdits();
    // Right moves the caret from 0 to 1 and Delete then removes the b. Neither gives a character,
    // so the hook sees nothing, yet the deletion is still handed on as one edit.
    press(Qt::Key_Right);
    press(Qt::Key_Delete);
    QCOMPARE(keyed.keys, QList<char32_t>());
    QCOMPARE(keyed.text(1), u"ac"_s);
    QCOMPARE(keyed.edits, (QList<KeyedGrid::Edit>{{2, 1, u"ac"_s, TextEditKind::Typing}}));
}

void TestStringGrid::historyKeysReachNeitherHookNorEditor_data()
{
    QTest::addColumn<bool>("gridHasFocus");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    for (const bool grid : {false, true}) {
        const char *where = grid ? "grid" : "editor";
        QTest::addRow("%s: Ctrl+Z undid the editor's own typing", where)
            << grid << int(Qt::Key_Z) << Qt::KeyboardModifiers(Qt::ControlModifier);
        QTest::addRow("%s: Ctrl+Y", where) << grid << int(Qt::Key_Y) << Qt::KeyboardModifiers(Qt::ControlModifier);
        QTest::addRow("%s: Ctrl+Shift+Z", where)
            << grid << int(Qt::Key_Z) << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier);
    }
}

// Undo and redo are the window's; without a window's command for them the keys do
// nothing at all: no character for the typing rule, no undo step of the line edit's.
void TestStringGrid::historyKeysReachNeitherHookNorEditor()
{
    QFETCH(bool, gridHasFocus);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    KeyedGrid keyed(3);
    QVERIFY(QTest::qWaitForWindowActive(&keyed.grid));
    keyed.editor()->setFocus();
    // Typing first gives the line edit a step of its own to undo; without it, an undo that got
    // through would go unnoticed.
    press(Qt::Key_X, Qt::NoModifier, u"x"_s);
    // Forgets the x, so that what is recorded from here on can only come from the history key.
    keyed.keys.clear();
    if (gridHasFocus)
        keyed.grid.setFocus();
    press(Qt::Key(key), modifiers);
    QCOMPARE(keyed.keys, QList<char32_t>());
    QCOMPARE(keyed.text(1), u"x"_s);
    QCOMPARE(keyed.editor()->text(), u"x"_s);
}

void TestStringGrid::editsTellHowTheyCame_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<TextEditKind>("kind");
    QTest::newRow("key") << u"key"_s << TextEditKind::Typing;
    QTest::newRow("input method") << u"input method"_s << TextEditKind::Typing;
    QTest::newRow("Ctrl+V") << u"Ctrl+V"_s << TextEditKind::Paste;
    QTest::newRow("drop") << u"drop"_s << TextEditKind::Drop;
}

// The window's history makes a step of each paste and each drop, and joins keys.
void TestStringGrid::editsTellHowTheyCame()
{
    QFETCH(QString, way);
    QFETCH(TextEditKind, kind);
    // Each way puts in the same letter, so the resulting edits differ in nothing but their kind.
    QGuiApplication::clipboard()->setText(u"z"_s);
    KeyedGrid keyed(3);
    QVERIFY(QTest::qWaitForWindowActive(&keyed.grid));
    keyed.recordEdits();
    keyed.editor()->setFocus();
    if (way == u"key"_s) {
        press(Qt::Key_Z, Qt::NoModifier, u"z"_s);
    } else if (way == u"input method"_s) {
        QInputMethodEvent input;
        input.setCommitString(u"z"_s);
        QApplication::sendEvent(keyed.editor(), &input);
    } else if (way == u"Ctrl+V"_s) {
        press(Qt::Key_V, Qt::ControlModifier);
    } else {
        // The drag events don't take ownership of the data, so it has to live through both and is
        // deleted here.
        auto *data = new QMimeData;
        data->setText(u"z"_s);
        // The enter event comes before the drop, as it does in a real drag.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(keyed.editor(), &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(keyed.editor(), &drop);
        delete data;
    }
    // Exactly one edit is expected, in column 2 of row 1; a paste reported in several pieces would
    // become several steps of history.
    QCOMPARE(keyed.edits, (QList<KeyedGrid::Edit>{{2, 1, u"z"_s, kind}}));
    QCOMPARE(keyed.text(1), u"z"_s);
}

void TestStringGrid::editorMenuHasNoHistoryOfItsOwn()
{
    KeyedGrid keyed(3);
    QVERIFY(QTest::qWaitForWindowActive(&keyed.grid));
    QStringList entries;
    QObject::connect(&keyed.grid, &StringGrid::contextMenu, [&entries](QMenu &menu) {
        // What follows the tab in an entry is its shortcut, and the ampersand marks its letter;
        // both are removed to compare plain names.
        for (const QAction *action : menu.actions())
            entries.append(action->isSeparator() ? u"-"_s : action->text().section(u'\t', 0, 0).remove(u'&'));
        // The menu is closed from a timer, which fires once events are handled again, so it does
        // not stay open and block the test.
        QTimer::singleShot(0, &menu, &QMenu::close);
    });
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), keyed.editor()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(keyed.editor(), &event);
    QVERIFY(!entries.isEmpty());
    QVERIFY(!entries.contains(u"Undo"_s));
    QVERIFY(!entries.contains(u"Redo"_s));
    // Undo and Redo would head the menu, so the separator after them has to go too.
    QVERIFY(entries.first() != u"-"_s);
}

void TestStringGrid::inputMethodTextPassesTheHookPerCharacter_data()
{
    QTest::addColumn<bool>("discard");
    QTest::addColumn<QList<char32_t>>("keys");
    QTest::addColumn<QString>("textAfter");

    // Three characters in four UTF-16 units: the emoji must reach the hook whole, not as two
    // halves.
    QTest::newRow("passed characters go in")
        << false << QList<char32_t>{U'x', U'\U0001F600', U'y'} << u"abx\U0001F600y"_s;
    // The text is cut at the first character refused; none after it is looked at.
    QTest::newRow("discarded characters stay out") << true << QList<char32_t>{U'x'} << u"ab"_s;
}

void TestStringGrid::inputMethodTextPassesTheHookPerCharacter()
{
    QFETCH(bool, discard);
    QFETCH(QList<char32_t>, keys);
    QFETCH(QString, textAfter);

    KeyedGrid keyed(3);
    QVERIFY(QTest::qWaitForWindowActive(&keyed.grid));
    keyed.grid.table().setCell(StringTable::TextColumn, 1, u"ab"_s);
    keyed.editor()->setFocus();
    // Puts the caret after "ab" without selecting, so the committed text is appended and replaces
    // nothing.
    keyed.editor()->end(false);
    keyed.discard = discard;
    // The "p" is text still being composed. It must appear neither at the hook nor in the cell;
    // only the committed text counts.
    QInputMethodEvent input(u"p"_s, {});
    input.setCommitString(u"x\U0001F600y"_s);
    QApplication::sendEvent(keyed.editor(), &input);
    QCOMPARE(keyed.keys, keys);
    QCOMPARE(keyed.text(1), textAfter);
    QCOMPARE(keyed.editor()->text(), textAfter);
}

// The table is the only copy: each change in the editor is in the table at once, and
// a change of the table shows in the editor without moving the caret needlessly.
void TestStringGrid::editorAndTableAreOneCopy()
{
    KeyedGrid keyed(3);
    QVERIFY(QTest::qWaitForWindowActive(&keyed.grid));
    keyed.recordEdits();
    keyed.editor()->setFocus();
    press(Qt::Key_A, Qt::NoModifier, u"a"_s);
    press(Qt::Key_B, Qt::NoModifier, u"b"_s);
    QCOMPARE(keyed.text(1), u"ab"_s);
    // One edit per key, each with the whole text of the cell at that moment.
    QCOMPARE(keyed.edits.size(), 2);

    keyed.editor()->setCursorPosition(1);
    // Writing the same text again must not set it in the editor, which would move the caret from 1
    // to the end.
    keyed.grid.table().setCell(StringTable::TextColumn, 1, u"ab"_s);
    QCOMPARE(keyed.editor()->cursorPosition(), 1);
    keyed.grid.table().setCell(StringTable::TextColumn, 1, u"ab\r"_s);
    // cellText() gives the real line break, where text() would show its mark.
    QCOMPARE(keyed.editor()->cellText(), u"ab\r"_s);
    // Changes that come from the table must not be handed back as edits, or the two would keep
    // answering each other.
    QCOMPARE(keyed.edits.size(), 2);

    // Longer than the 32,767 characters a QLineEdit takes by default, so the editor needs a higher
    // limit or it would cut the text.
    const QString longText(40000, u'x');
    keyed.grid.table().setCell(StringTable::TextColumn, 1, longText);
    QCOMPARE(keyed.editor()->text(), longText);
}

void TestStringGrid::tabRunsThroughTheRows()
{
    KeyedGrid keyed(4);
    QVERIFY(QTest::qWaitForWindowActive(&keyed.grid));
    // Starts on the last row to test the wrap: Tab goes on to row 1, not to the header row 0, and
    // Shift+Tab returns from there to row 3.
    keyed.setCurrentRow(3);
    keyed.editor()->setFocus();
    press(Qt::Key_Tab);
    QCOMPARE(keyed.grid.Row(), 1);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(keyed.grid.Row(), 3);
    // Both times the hook ran after the move, so it saw the row arrived at.
    QCOMPARE(keyed.rowsAtKey, (QList<int>{1, 3}));
    QCOMPARE(QApplication::focusWidget(), keyed.editor());
}

void TestStringGrid::currentCellStaysInTheTextColumn()
{
    KeyedGrid keyed(4);
    QVERIFY(QTest::qWaitForWindowActive(&keyed.grid));
    keyed.editor()->setFocus();
    // Row 1 is the topmost row that can be current, as row 0 is the header, so Up changes nothing.
    press(Qt::Key_Up);
    QCOMPARE(keyed.grid.Row(), 1);
    press(Qt::Key_Down);
    QCOMPARE(keyed.grid.Row(), 2);
    QCOMPARE(QApplication::focusWidget(), keyed.editor());
    // With the focus in the editor, Left would only move the caret; here it reaches the grid,
    // which must not leave the text column.
    keyed.grid.setFocus();
    press(Qt::Key_Left);
    QCOMPARE(keyed.grid.Col(), 2);

    // A click on a fixed cell leaves the current row at 2, whereas the click on the text cell of
    // the same row below moves it to 3.
    const QRect fixedCell = keyed.grid.visualRect(keyed.grid.model()->index(3, 0));
    QTest::mouseClick(keyed.grid.viewport(), Qt::LeftButton, Qt::NoModifier, fixedCell.center());
    QCOMPARE(keyed.grid.Row(), 2);
    const QRect textCell = keyed.grid.visualRect(keyed.grid.model()->index(3, 2));
    QTest::mouseClick(keyed.grid.viewport(), Qt::LeftButton, Qt::NoModifier, textCell.center());
    QCOMPARE(keyed.grid.Row(), 3);
    QCOMPARE(keyed.keys, QList<char32_t>());
}

void TestStringGrid::editorKeepsTheCellsLineBreaks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("refuseLineBreak");
    QTest::addColumn<QString>("textAfter");

    // `start` is the caret or, if `length` is above 0, the start of a selection, both counted in
    // units of the cell's text.
    const auto row = [](const char *name, const QString &text, int start, int length, const QString &action,
                        const QString &textAfter, bool refuse = false) {
        QTest::newRow(name) << text << start << length << action << refuse << textAfter;
    };
    row("a key after a line break made it a blank", u"ab\r"_s, 3, 0, u"type x"_s, u"ab\rx"_s);
    row("Backspace after a mark left the line break", u"ab\rc"_s, 3, 0, u"Backspace"_s, u"abc"_s);
    // The caret stands between two marks that look the same, so the editor has to know by position
    // which one is the CR and which the LF.
    row("Backspace between CR and LF took the CR", u"a\r\nb"_s, 2, 0, u"Backspace"_s, u"a\nb"_s);
    row("Delete between CR and LF took the LF", u"a\r\nb"_s, 2, 0, u"Delete"_s, u"a\rb"_s);
    // The arrow is also the character that marks a break. Typed by the user it must stay an arrow,
    // so the marks can't simply be turned back into breaks by their look.
    row("a typed arrow became a line break", u"a\r"_s, 2, 0, u"type \u21B5"_s, u"a\r\u21B5"_s);
    row("a key over a selected line break kept it", u"a\rb"_s, 1, 1, u"type x"_s, u"axb"_s);
    row("a pasted line feed became a carriage return", u"ab"_s, 1, 0, u"paste \n"_s, u"a\nb"_s);
    row("an arrow pasted over a line break stayed a line break", u"a\rb"_s, 1, 1, u"paste \u21B5"_s, u"a\u21B5b"_s);
    row("Shift+Enter appended instead of at the caret", u"abc"_s, 1, 0, u"Shift+Enter"_s, u"a\rbc"_s);
    row("Shift+Enter left the selection", u"abc"_s, 1, 1, u"Shift+Enter"_s, u"a\rc"_s);
    row("Shift+Enter of the keypad typed a character", u"ab"_s, 1, 0, u"keypad Shift+Enter"_s, u"a\rb"_s);
    // The window refuses the break, so the text stays as it was and no edit is expected.
    row("a refused Shift+Enter went in", u"ab"_s, 1, 0, u"Shift+Enter"_s, u"ab"_s, true);
}

// The editor shows each line break as a mark, as the grid does, and the cell keeps
// its own line breaks through every change, however alike they look.
void TestStringGrid::editorKeepsTheCellsLineBreaks()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, action);
    QFETCH(bool, refuseLineBreak);
    QFETCH(QString, textAfter);

    KeyedGrid keyed(3);
    QVERIFY(QTest::qWaitForWindowActive(&keyed.grid));
    keyed.recordEdits();
    // Shift+Enter asks through this signal, by reference, whether a break may go in; it does not
    // go through keyPress.
    QObject::connect(&keyed.grid, &StringGrid::lineBreakKey,
                     [refuseLineBreak](bool &allowed) { allowed = !refuseLineBreak; });
    keyed.grid.table().setCell(StringTable::TextColumn, 1, text);
    GridCellEditor &editor = *keyed.editor();
    // One mark replaces one break character, so a position in the editor is the same position in
    // the cell.
    QCOMPARE(editor.text(), QString(text).replace(u'\r', u'\u21B5').replace(u'\n', u'\u21B5'));
    editor.setFocus();
    if (length > 0)
        editor.setSelection(start, length);
    else
        editor.setCursorPosition(start);
    if (action.startsWith(u"type "_s)) {
        const QString typed = action.mid(5);
        // The key is left unknown so that the text alone decides what goes in.
        press(Qt::Key_unknown, Qt::NoModifier, typed);
    } else if (action == u"Backspace"_s) {
        press(Qt::Key_Backspace);
    } else if (action == u"Delete"_s) {
        press(Qt::Key_Delete);
    } else if (action.startsWith(u"paste "_s)) {
        QGuiApplication::clipboard()->setText(action.mid(6));
        press(Qt::Key_V, Qt::ControlModifier);
    } else if (action == u"Shift+Enter"_s) {
        press(Qt::Key_Return, Qt::ShiftModifier);
    } else {
        press(Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier);
    }
    QCOMPARE(keyed.text(1), textAfter);
    QCOMPARE(editor.cellText(), textAfter);
    QCOMPARE(editor.text(), QString(textAfter).replace(u'\r', u'\u21B5').replace(u'\n', u'\u21B5'));
    const bool lineBreak = action.contains(u"Enter"_s);
    // On the Enter rows no character may have reached the hook; on the others this compares
    // nothing.
    QCOMPARE(keyed.keys, lineBreak ? QList<char32_t>() : keyed.keys);
    // A refused break leaves the list of edits empty, so last() may only be called when the break
    // was allowed.
    if (lineBreak && !refuseLineBreak)
        QCOMPARE(keyed.edits.last().kind, TextEditKind::LineBreak);
}

void TestStringGrid::whatLeavesTheEditorIsTheCellsText_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("textAfter");
    QTest::newRow("Ctrl+C copied marks") << u"Ctrl+C"_s << u"a\r\nb"_s;
    QTest::newRow("Ctrl+X cut marks") << u"Ctrl+X"_s << u"a"_s;
    QTest::newRow("the menu's Copy copied marks") << u"Copy"_s << u"a\r\nb"_s;
    QTest::newRow("the menu's Cut cut marks") << u"Cut"_s << u"a"_s;
}

void TestStringGrid::whatLeavesTheEditorIsTheCellsText()
{
    QFETCH(QString, way);
    QFETCH(QString, textAfter);

    KeyedGrid keyed(3);
    QVERIFY(QTest::qWaitForWindowActive(&keyed.grid));
    keyed.recordEdits();
    keyed.grid.table().setCell(StringTable::TextColumn, 1, u"a\r\nb"_s);
    GridCellEditor &editor = *keyed.editor();
    editor.setFocus();
    // Selects the CR, the LF and the b, which the editor shows as two marks and a letter.
    editor.setSelection(1, 3);
    // Cleared so that the expected text can only come from the copy or cut made below.
    QGuiApplication::clipboard()->clear();
    if (way == u"Ctrl+C"_s) {
        press(Qt::Key_C, Qt::ControlModifier);
    } else if (way == u"Ctrl+X"_s) {
        press(Qt::Key_X, Qt::ControlModifier);
    } else {
        QObject::connect(&keyed.grid, &StringGrid::contextMenu, [way](QMenu &menu) {
            for (QAction *action : menu.actions())
                if (action->text().section(u'\t', 0, 0).remove(u'&') == way)
                    QTimer::singleShot(0, action, &QAction::trigger);
            QTimer::singleShot(0, &menu, &QMenu::close);
        });
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), editor.mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(&editor, &event);
    }
    // Real line breaks must leave the editor; the marks would be useless in another program.
    QCOMPARE(QGuiApplication::clipboard()->text(), u"\r\nb"_s);
    QCOMPARE(keyed.text(1), textAfter);
    QCOMPARE(editor.cellText(), textAfter);
}

void TestStringGrid::clickPlacesTheCaretAndKeysSelect_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("caret");
    // The text has nine letters, so a caret at 9 stands at its end, and 9 selected means all of
    // it.
    QTest::newRow("a click after the text selected it all") << u"click after the text"_s << 0 << 9;
    QTest::newRow("a click at the start of the text selected it all") << u"click at the start"_s << 0 << 0;
    QTest::newRow("Down no longer selected the text") << u"Down"_s << 9 << 9;
    QTest::newRow("Tab no longer selected the text") << u"Tab"_s << 9 << 9;
}

// A click into a text puts the caret where the pointer is, as in every text field; a
// cell reached by the keyboard has its text selected, so that typing replaces it.
void TestStringGrid::clickPlacesTheCaretAndKeysSelect()
{
    QFETCH(QString, way);
    QFETCH(int, selected);
    QFETCH(int, caret);

    KeyedGrid keyed(4);
    QVERIFY(QTest::qWaitForWindowActive(&keyed.grid));
    // Each row gets a text, so that row 2, where all four ways lead, has something to select.
    for (int row = 1; row < 4; ++row)
        keyed.grid.table().setCell(StringTable::TextColumn, row, u"Настройки"_s);
    keyed.setCurrentRow(1);
    keyed.editor()->setFocus();
    const QRect cell = keyed.grid.visualRect(keyed.grid.model()->index(2, StringTable::TextColumn));
    // The first click lands near the right border, well past the last letter, and the second just
    // inside the left border, before the first one.
    if (way == u"click after the text"_s)
        QTest::mouseClick(keyed.grid.viewport(), Qt::LeftButton, Qt::NoModifier, {cell.right() - 2, cell.center().y()});
    else if (way == u"click at the start"_s)
        QTest::mouseClick(keyed.grid.viewport(), Qt::LeftButton, Qt::NoModifier, {cell.left() + 1, cell.center().y()});
    else if (way == u"Down"_s)
        press(Qt::Key_Down);
    else
        press(Qt::Key_Tab);
    QCOMPARE(keyed.grid.Row(), 2);
    // Fetched only after the move, because the editor is the one over the cell that is current
    // now.
    const GridCellEditor &editor = *keyed.editor();
    QCOMPARE(QApplication::focusWidget(), &editor);
    QCOMPARE(editor.selectedText().size(), selected);
    QCOMPARE(editor.cursorPosition(), caret);
}

KORVEX_TEST_MAIN(TestStringGrid)
#include "tst_stringgrid.moc"
