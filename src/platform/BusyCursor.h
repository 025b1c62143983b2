#pragma once

#include <QObject>

// Shows the busy cursor over the program's windows while it lives: for a step of a
// handler that can take longer than half a second. A window that the step opens
// modally, a question or a message, has the normal cursor while it is open. Work
// that goes on beside a window that still takes input shows Qt::BusyCursor, the
// pointer with a sign of work, in place of the wait cursor.
class BusyCursor : public QObject
{
public:
    explicit BusyCursor(Qt::CursorShape shape = Qt::WaitCursor);
    ~BusyCursor() override;
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showWhileNoModalWindow();

    Qt::CursorShape m_shape;
    bool m_shown = false;
};
