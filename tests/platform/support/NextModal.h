#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>

// Runs `step` with the next modal window once it is shown and placed on the screen,
// from inside the event loop that shows it. It polls for that window instead of
// waiting a fixed time, so a test takes no longer than the window needs.
inline void AtNextModal(std::function<void(QWidget &modal)> step)
{
    auto *poll = new QTimer(QApplication::instance());
    const QDeadlineTimer deadline(20000);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, deadline, step = std::move(step)] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || !modal->windowHandle() || !modal->windowHandle()->isExposed()) {
            if (deadline.hasExpired())
                qFatal("no modal window was shown");
            return;
        }
        poll->stop();
        poll->deleteLater();
        step(*modal);
    });
    poll->start(1);
}
