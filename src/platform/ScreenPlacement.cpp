/*
 * Fits windows and popups into an available area: one function moves its window, the other only
 * returns a point.
 */
#include "ScreenPlacement.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

void centreOnScreen(QWidget &window)
{
    const QScreen *screen = window.screen();
    if (!screen)
        return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

QPoint PlaceBelow(const QRect &anchor, const QSize &size, const QRect &available)
{
    int top = anchor.bottom() + 1;
    // With rows 0 to 767 available, a popup 100 high under an anchor at 700 to 719 would need rows
    // 720 to 819, so top becomes 600.
    if (top + size.height() > available.bottom() + 1 && anchor.top() - size.height() >= available.top())
        top = anchor.top() - size.height();
    top = std::max(available.top(), std::min(top, available.bottom() + 1 - size.height()));
    const int left = std::max(available.left(), std::min(anchor.left(), available.right() + 1 - size.width()));
    return {left, top};
}
