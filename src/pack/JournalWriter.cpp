#include "JournalWriter.h"

#include "JournalFile.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>

#include <cerrno>
#include <new>
#include <system_error>
#include <utility>

JournalWriter::JournalWriter(const QString &path, const JournalHeader &header, std::vector<JournalChange> first)
    : m_path(path), m_header(EncodeJournalHeader(header)), m_size(m_header.size())
{
    m_queued.anew = true;
    for (const JournalChange &change : first)
        m_size += JournalRecordSize(change);
    m_queued.changes = std::move(first);
    try {
        m_thread = std::thread([this] { run(); });
    } catch (const std::system_error &) {
        // No thread to be had: the journal is written all the same, at each change.
    }
    wake();
}

JournalWriter::~JournalWriter()
{
    if (!m_thread.joinable())
        return;
    {
        const std::lock_guard lock(m_mutex);
        m_ending = Ending::Finish;
    }
    m_wakeUp.notify_one();
    m_thread.join();
}

void JournalWriter::append(JournalChange change)
{
    if (m_removed)
        return;
    m_size += JournalRecordSize(change);
    {
        const std::lock_guard lock(m_mutex);
        m_queued.changes.push_back(std::move(change));
    }
    wake();
}

void JournalWriter::rewrite(JournalChange current)
{
    if (m_removed)
        return;
    m_size = m_header.size() + JournalRecordSize(current);
    {
        const std::lock_guard lock(m_mutex);
        m_queued.anew = true;
        m_queued.changes.clear();
        m_queued.changes.push_back(std::move(current));
    }
    wake();
}

void JournalWriter::remove()
{
    if (std::exchange(m_removed, true))
        return;
    m_size = 0;
    if (m_thread.joinable()) {
        {
            const std::lock_guard lock(m_mutex);
            m_queued = {};
            m_ending = Ending::Remove;
        }
        m_wakeUp.notify_one();
        // The thread removes the file once a write under way has ended, so that no
        // journal made meanwhile takes the name again.
        m_thread.join();
    } else {
        m_file.reset();
        RemoveJournalFile(m_path);
    }
}

void JournalWriter::wake()
{
    if (m_thread.joinable()) {
        m_wakeUp.notify_one();
        return;
    }
    write(std::exchange(m_queued, {}));
}

void JournalWriter::run()
{
    for (;;) {
        std::unique_lock lock(m_mutex);
        m_wakeUp.wait(lock, [this] { return m_queued.anew || !m_queued.changes.empty() || m_ending != Ending::None; });
        Queued queued = std::exchange(m_queued, {});
        const Ending ending = m_ending;
        lock.unlock();
        if (ending == Ending::Remove) {
            m_file.reset();
            RemoveJournalFile(m_path);
            return;
        }
        write(std::move(queued));
        if (ending == Ending::Finish)
            return;
    }
}

void JournalWriter::write(Queued queued)
{
    if (queued.anew) {
        m_file.reset();
        m_unwritten = m_header;
    }
    try {
        for (const JournalChange &change : queued.changes)
            AppendJournalRecord(m_unwritten, change);
    } catch (const std::bad_alloc &) {
        // A record takes its room before it is written: the records before it stay whole.
        tellFailure(ENOMEM);
    }
    // What a write that fails leaves in m_unwritten is tried again with the next change.
    if (m_unwritten.isEmpty())
        return;
    if (m_file) {
        if (!AppendToJournalFile(m_file->get(), m_written, m_unwritten)) {
            tellFailure(errno);
            return;
        }
        m_written += m_unwritten.size();
        m_onDisk = m_written;
    } else {
        Descriptor file = ReplaceJournalFile(m_path, m_unwritten);
        if (file.get() < 0) {
            tellFailure(errno);
            return;
        }
        m_file.emplace(file.release());
        m_written = m_unwritten.size();
        m_onDisk = m_written;
    }
    m_unwritten.clear();
}

void JournalWriter::tellFailure(int error)
{
    if (std::exchange(m_told, true))
        return;
    const QString folder = QDir::toNativeSeparators(QFileInfo(m_path).absolutePath());
    const QString reason = qt_error_string(error);
    // Queued to this object, which lives on the thread that made it.
    QMetaObject::invokeMethod(
        this, [this, folder, reason] { emit failed(folder, reason); }, Qt::QueuedConnection);
}
