/*
 * Keeps one override cursor in place except while a modal window is open. An event filter on the
 * application object sees windows being blocked and unblocked, and each such event compares the
 * wanted state with `m_shown`.
 */
#include "BusyCursor.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>

BusyCursor::BusyCursor(Qt::CursorShape shape) : m_shape(shape)
{
    QCoreApplication::instance()->installEventFilter(this);
    showWhileNoModalWindow();
}

BusyCursor::~BusyCursor()
{
    if (m_shown)
        QGuiApplication::restoreOverrideCursor();
}

// Every other window is told when a modal window opens or closes.
bool BusyCursor::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked)
        showWhileNoModalWindow();
    return false;
}

void BusyCursor::showWhileNoModalWindow()
{
    const bool show = QGuiApplication::modalWindow() == nullptr;
    // Qt stacks override cursors, and several windows can report the same change; acting only on a
    // difference keeps each set paired with one restore.
    if (show == m_shown)
        return;
    if (show)
        QGuiApplication::setOverrideCursor(QCursor(m_shape));
    else
        QGuiApplication::restoreOverrideCursor();
    m_shown = show;
}
