/*
 * Checks that a BusyCursor shows the wait cursor for as long as it exists, withdraws it while a
 * modal window is open and brings back what was set before. The cases watch Qt's application-wide
 * stack of override cursors, so each one has to leave that stack as it found it.
 */
#include "BusyCursor.h"
#include "TestMain.h"

#include <QCursor>
#include <QDialog>
#include <QGuiApplication>
#include <QWidget>

#include <optional>

namespace {

// Qt gives a null pointer when no override is set; as nullopt it can be compared like a shape.
std::optional<Qt::CursorShape> overrideShape()
{
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor ? std::optional(cursor->shape()) : std::nullopt;
}

} // namespace

class TestBusyCursor : public QObject
{
    Q_OBJECT

private slots:
    void shownWhileItLives();
    void givesWayToAModalWindow();
    void leavesAnOuterCursorAlone();
};

void TestBusyCursor::shownWhileItLives()
{
    QCOMPARE(overrideShape(), std::nullopt);
    {
        const BusyCursor busy;
        QCOMPARE(overrideShape(), Qt::WaitCursor);
    }
    QCOMPARE(overrideShape(), std::nullopt);
}

// A question asked in the middle of a step is answered with the normal cursor.
void TestBusyCursor::givesWayToAModalWindow()
{
    QWidget window;
    window.show();
    const BusyCursor busy;
    QDialog question(&window);
    question.setModal(true);
    question.show();
    QCOMPARE(overrideShape(), std::nullopt);
    question.hide();
    QCOMPARE(overrideShape(), Qt::WaitCursor);
}

void TestBusyCursor::leavesAnOuterCursorAlone()
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
    {
        const BusyCursor busy;
        QCOMPARE(overrideShape(), Qt::WaitCursor);
    }
    QCOMPARE(overrideShape(), Qt::CrossCursor);
    // Pops the cross cursor pushed above, which no destructor does.
    QGuiApplication::restoreOverrideCursor();
}

KORVEX_TEST_MAIN(TestBusyCursor)
#include "tst_busycursor.moc"
