#include "RuntimeErrors.h"
#include "StringGrid.h"
#include "TestMain.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QSignalSpy>

using namespace Qt::Literals::StringLiterals;

class TestStringGrid : public QObject
{
    Q_OBJECT

private slots:
    void modelStaysConsistent();
    void replaceAllIsOneReset();
    void replaceCellsIsOneChange();
    void replaceCellsPastLastRowChangesNothing();
    void designState();
    void fixedCellsDrawnInFixedColour();
};

void TestStringGrid::modelStaysConsistent()
{
    StringGridModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.replaceAll(5, {StringTable::Column{u""_s, u"1"_s, u"2"_s}, StringTable::Column{u""_s, u"4"_s}, StringTable::Column{}});
    model.replaceCells(StringTable::TextColumn, 1, {u"a"_s, u"b"_s, u"c"_s, u"d"_s});
    model.setCell(StringTable::ItemNumberColumn, 0, u" ITEM #"_s);
    model.replaceAll(2, {});
    QCOMPARE(model.rowCount(QModelIndex()), 2);
}

void TestStringGrid::replaceAllIsOneReset()
{
    StringGridModel model;
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    model.replaceAll(4, {StringTable::Column{u"h"_s, u"1"_s}, {}, StringTable::Column{u"t"_s}});
    QCOMPARE(resets.size(), 1);
    QCOMPARE(changes.size(), 0);
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(model.cell(0, 1), u"1"_s);
    QCOMPARE(model.cell(0, 3), QString());
    QCOMPARE(model.cell(2, 0), u"t"_s);
    QCOMPARE(model.data(model.index(1, 0)).toString(), u"1"_s);
    QCOMPARE(model.cell(3, 0), QString());
    QCOMPARE(model.cell(0, 4), QString());
}

void TestStringGrid::replaceCellsIsOneChange()
{
    StringGridModel model;
    model.replaceAll(6, {});
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    model.replaceCells(StringTable::TextColumn, 2, {u"x"_s, u"y"_s, u"z"_s});
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes[0][0].toModelIndex(), model.index(2, 2));
    QCOMPARE(changes[0][1].toModelIndex(), model.index(4, 2));
    QCOMPARE(model.cell(2, 4), u"z"_s);
    QCOMPARE(model.cell(2, 5), QString());

    model.replaceCells(StringTable::TextColumn, 6, {});
    QCOMPARE(changes.size(), 1);
}

void TestStringGrid::replaceCellsPastLastRowChangesNothing()
{
    StringGridModel model;
    model.replaceAll(3, {StringTable::Column{}, StringTable::Column{}, StringTable::Column{u"a"_s, u"b"_s, u"c"_s}});
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    QVERIFY_THROWS_EXCEPTION(GridError, model.replaceCells(StringTable::TextColumn, 1, {u"x"_s, u"y"_s, u"z"_s}));
    QVERIFY_THROWS_EXCEPTION(GridError, model.setCell(StringTable::TextColumn, 3, u"x"_s));
    QCOMPARE(changes.size(), 0);
    QCOMPARE(model.cell(2, 1), u"b"_s);
}

void TestStringGrid::designState()
{
    StringGrid grid;
    QCOMPARE(grid.table().rowCount(), 2);
    QCOMPARE(grid.model()->columnCount(), 3);
    QCOMPARE(grid.columnWidth(0), 65);
    QCOMPARE(grid.columnWidth(1), 65);
    QCOMPARE(grid.columnWidth(2), 599);
    QCOMPARE(grid.rowHeight(0), 20);
    QCOMPARE(grid.rowHeight(1), 18);
    QCOMPARE(grid.font().family(), u"Lucida Sans Unicode"_s);
    QCOMPARE(grid.font().pixelSize(), 13);
    QCOMPARE(grid.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(grid.fixedColor(), QGuiApplication::palette().color(QPalette::Dark));
    QCOMPARE(grid.color(), QGuiApplication::palette().color(QPalette::Base));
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
        const QRect cell = grid.visualRect(grid.model()->index(row, column));
        return image.pixelColor(cell.center() * image.devicePixelRatio());
    };
    QCOMPARE(colourAt(0, 2), QColor(0x10, 0x20, 0x30));
    QCOMPARE(colourAt(1, 0), QColor(0x10, 0x20, 0x30));
    QCOMPARE(colourAt(2, 1), QColor(0x10, 0x20, 0x30));
    QCOMPARE(colourAt(1, 2), QColor(0xF0, 0xE0, 0xD0));
    QCOMPARE(colourAt(2, 2), QColor(0xF0, 0xE0, 0xD0));
}

KORVEX_TEST_MAIN(TestStringGrid)
#include "tst_stringgrid.moc"
