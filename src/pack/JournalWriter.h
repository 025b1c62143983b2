#pragma once

#include "FileDescriptor.h"
#include "JournalFormat.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// Writes a journal on a thread of its own. A change is queued at once and never waits
// for the disk; the thread writes what is queued and forces it there (fdatasync) as soon
// as it can, so that a change is on the disk well within a second of append. One writer
// at a time for a path.
class JournalWriter : public QObject
{
    Q_OBJECT

public:
    // Begins the journal at `path` with `header` and the records of `first`, replacing
    // any journal there (safely: they reach the disk, then the file takes the name), so
    // that changes read from the journal there and made again are never in neither. The
    // folder is made when missing.
    JournalWriter(const QString &path, const JournalHeader &header, std::vector<JournalChange> first = {});
    // Writes what is queued, forced to the disk, then stops its thread.
    ~JournalWriter() override;
    JournalWriter(const JournalWriter &) = delete;
    JournalWriter &operator=(const JournalWriter &) = delete;

    void append(JournalChange change);
    // Writes the journal anew, holding `current` alone (one record, the texts that differ
    // from the file now) in place of every record before: compaction. Safe against a kill
    // at any moment: the old journal or the new one, whole.
    void rewrite(JournalChange current);
    // The bytes of the journal as it stands once what is queued is written.
    qint64 size() const { return m_size; }
    // The bytes of it that are on the disk, forced there.
    qint64 sizeOnDisk() const { return m_onDisk.load(); }
    // Ends the journal: what is queued is dropped, the file removed, nothing more written.
    // Returns once the file is gone, after a write that is under way has ended.
    void remove();

signals:
    // The first failure to write, once, delivered on the thread that made the writer
    // (the GUI thread), with the folder of the journal and the system's reason, for the
    // user's language to tell. Editing goes on; later changes are still tried.
    void failed(const QString &folder, const QString &reason);

private:
    // What the writer's user has handed over and the writing side has not yet taken.
    struct Queued
    {
        bool anew = false; // the journal begins again: its header, then `changes`
        std::vector<JournalChange> changes;
    };
    enum class Ending { None, Finish, Remove };

    void hand(bool anew, JournalChange change);
    void wake();
    void run();
    void write(Queued queued);
    void tellFailure(int error);

    const QString m_path;
    const QByteArray m_header;
    qint64 m_size = 0;
    bool m_removed = false;

    std::mutex m_mutex;
    std::condition_variable m_wakeUp;
    Queued m_queued;
    Ending m_ending = Ending::None;

    // The writing side's own.
    std::optional<Descriptor> m_file; // holds the journal's header and m_written bytes, whole
    qint64 m_written = 0;
    QByteArray m_unwritten; // the header, when the file is to be made anew, and the records after
    bool m_told = false;
    std::atomic<qint64> m_onDisk = 0;

    std::thread m_thread; // started once everything else is made
};
