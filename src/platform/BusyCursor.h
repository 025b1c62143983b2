#pragma once

#include <QObject>

// Shows the busy cursor over the program's windows while it lives: for a step of a
// handler that can take longer than half a second. A window that the step opens
// modally, a question or a message, has the normal cursor while it is open.
class BusyCursor : public QObject
{
public:
    BusyCursor();
    ~BusyCursor() override;
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showWhileNoModalWindow();

    bool m_shown = false;
};
