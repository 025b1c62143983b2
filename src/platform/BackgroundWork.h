#pragma once

#include <QObject>

#include <exception>
#include <functional>
#include <thread>

// Work that runs on a thread of its own while the GUI thread goes on with its events,
// so that the window repaints, scrolls and takes keys meanwhile. Whoever needs its end
// waits for it with the event loop running, as a modal dialog waits for its answer.
class BackgroundWork : public QObject
{
    Q_OBJECT

public:
    // Starts `work` at once; when no thread can be started it runs here, in one go.
    // What `work` holds is released where it ran, once it is done.
    explicit BackgroundWork(std::function<void()> work);
    // Waits for the thread: the work is never cut short.
    ~BackgroundWork() override;
    BackgroundWork(const BackgroundWork &) = delete;
    BackgroundWork &operator=(const BackgroundWork &) = delete;

    // True from the moment `done` is emitted.
    bool isDone() const { return m_done; }
    // Processes events until `done` has been emitted; at once when it has been.
    void waitWithEvents();
    // What the work threw, once it is done; null when it ended normally.
    std::exception_ptr failure() const { return m_failure; }

signals:
    // Emitted once, on the GUI thread from its event loop, when the work is done.
    void done();

private:
    void run();
    void finish();

    std::function<void()> m_work;
    std::exception_ptr m_failure;
    std::thread m_thread;
    bool m_done = false;
};
