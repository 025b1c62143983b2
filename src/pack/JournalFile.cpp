#include "JournalFile.h"

#include "FileBytes.h"
#include "TemporaryFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool fill(int fd, QByteArrayView bytes)
{
    return WriteAllBytes(fd, bytes) && ::fdatasync(fd) == 0;
}

void unlinkKeepingErrno(const QByteArray &path)
{
    const int error = errno;
    ::unlink(path.constData());
    errno = error;
}

// The whole file `file`, now called `named`, takes the journal's name.
Descriptor takeName(Descriptor &file, const QByteArray &named, const QString &path)
{
    if (::rename(named.constData(), QFile::encodeName(path).constData()) != 0) {
        unlinkKeepingErrno(named);
        return Descriptor();
    }
    SyncDirectory(QFileInfo(path).path());
    return Descriptor(file.release());
}

// Makes `folder` and each missing folder above it, for the user alone, as the state
// folders of the desktop are.
bool makeFolders(const QString &folder)
{
    const QByteArray path = QFile::encodeName(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
    for (qsizetype end = path.indexOf('/', 1);; end = path.indexOf('/', end + 1)) {
        // A name that is there but no folder is told by the first file made in it.
        if (::mkdir((end < 0 ? path : path.first(end)).constData(), 0700) != 0 && errno != EEXIST)
            return false;
        if (end < 0)
            return true;
    }
}

} // namespace

Descriptor ReplaceJournalFile(const QString &path, QByteArrayView bytes)
{
    const QString folder = QFileInfo(path).path();
    if (!makeFolders(folder))
        return Descriptor();
    RemoveSaveLeftovers(folder);
    QByteArray named;
    Descriptor unnamed = OpenUnnamedTemporaryFile(folder);
    if (unnamed.get() >= 0) {
        if (!fill(unnamed.get(), bytes))
            return Descriptor();
        if (NameTemporaryFile(unnamed.get(), folder, named))
            return takeName(unnamed, named, path);
    }
    // A kill from here to the rename leaves this file, for the next journal or save in the
    // folder to remove.
    Descriptor file = CreateNamedTemporaryFile(folder, named);
    if (file.get() < 0)
        return Descriptor();
    if (!fill(file.get(), bytes)) {
        unlinkKeepingErrno(named);
        return Descriptor();
    }
    return takeName(file, named, path);
}

bool AppendToJournalFile(int fd, qint64 end, QByteArrayView bytes)
{
    return ::lseek(fd, end, SEEK_SET) == end && WriteAllBytes(fd, bytes) && ::fdatasync(fd) == 0;
}

void RemoveJournalFile(const QString &path)
{
    if (::unlink(QFile::encodeName(path).constData()) == 0)
        SyncDirectory(QFileInfo(path).path());
}
