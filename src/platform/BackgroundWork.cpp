#include "BackgroundWork.h"

#include <QEventLoop>
#include <QMetaObject>

#include <system_error>

BackgroundWork::BackgroundWork(std::function<void()> work) : m_work(std::move(work))
{
    try {
        m_thread = std::thread([this] { run(); });
    } catch (const std::system_error &) {
        run();
    }
}

BackgroundWork::~BackgroundWork()
{
    if (m_thread.joinable())
        m_thread.join();
}

void BackgroundWork::run()
{
    try {
        m_work();
    } catch (...) {
        m_failure = std::current_exception();
    }
    // What the work holds (a snapshot of a million texts, say) is released here, not
    // on the GUI thread.
    m_work = nullptr;
    // Delivered through the event loop even when the work ran in place, so that every
    // receiver connected after the start still hears of the end.
    QMetaObject::invokeMethod(this, &BackgroundWork::finish, Qt::QueuedConnection);
}

void BackgroundWork::finish()
{
    if (m_thread.joinable())
        m_thread.join();
    m_done = true;
    emit done();
}

void BackgroundWork::waitWithEvents()
{
    if (m_done)
        return;
    QEventLoop loop;
    connect(this, &BackgroundWork::done, &loop, &QEventLoop::quit);
    loop.exec();
}
