#include "FileBytes.h"

#include "FileDescriptor.h"
#include "HugePages.h"
#include "RuntimeErrors.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QString systemReason(int error)
{
    return qt_error_string(error);
}

// A new file beside the target, under a name of its own that no pack uses; its
// permissions follow the process's file mode mask, as a newly made file's do.
Descriptor createTemporaryFile(const QString &directory, QByteArray &path)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = u".korvex-%1.tmp"_s.arg(QRandomGenerator::global()->generate(), 8, 16, QChar(u'0'));
        path = QFile::encodeName(directory + u'/' + name);
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return Descriptor(fd);
    }
    return Descriptor(-1);
}

// The directory's own entries reach the disk too, so that a crash after the save
// cannot bring back the older file. Not every file system can do this; it is a
// safeguard, not a condition of the save.
void syncDirectory(const QString &directory)
{
    const Descriptor fd(::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0)
        ::fsync(fd.get());
}

} // namespace

void OpenRegularFile(QFile &file, const QString &path)
{
    // Without O_NONBLOCK, opening a FIFO would wait for a writer.
    Descriptor fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0)
        throw FileOpenError(path, systemReason(errno));
    struct stat status
    {
    };
    if (::fstat(fd.get(), &status) != 0)
        throw FileOpenError(path, systemReason(errno));
    if (S_ISDIR(status.st_mode))
        throw FileOpenError(path, systemReason(EISDIR));
    if (!S_ISREG(status.st_mode))
        throw FileOpenError(path, u"Not a regular file"_s);
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd.get(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        throw FileOpenError(path, file.errorString());
    fd.release();
}

QByteArray LoadWholeFile(const QString &path, qint64 maxBytes)
{
    QFile file;
    OpenRegularFile(file, path);
    const qint64 size = std::min(file.size(), maxBytes);
    QByteArray bytes = UninitializedLargeBytes(size);
    qint64 filled = 0;
    while (filled < size) {
        const qint64 count = file.read(bytes.data() + filled, size - filled);
        if (count < 0)
            throw FileOpenError(path, file.errorString());
        if (count == 0)
            break; // the file shrank while it was read
        filled += count;
    }
    bytes.truncate(filled);
    return bytes;
}

void SaveWholeFile(const QString &path, const QByteArray &bytes)
{
    const QByteArray target = QFile::encodeName(path);
    struct stat existing
    {
    };
    const bool exists = ::lstat(target.constData(), &existing) == 0;
    // Renaming over a directory fails only after everything has been written; say so first.
    if (exists && S_ISDIR(existing.st_mode))
        throw FileCreateError(path, systemReason(EISDIR));

    const QString directory = QFileInfo(path).path();
    QByteArray temporaryPath;
    Descriptor fd = createTemporaryFile(directory, temporaryPath);
    if (fd.get() < 0)
        throw FileCreateError(path, systemReason(errno));

    // Every write error is seen here, before the temporary file replaces anything:
    // the bytes are written without a buffer, then forced to the disk.
    const bool written = WriteAllBytes(fd.get(), bytes)
                         && (!exists || !S_ISREG(existing.st_mode) || ::fchmod(fd.get(), existing.st_mode & 07777) == 0)
                         && ::fsync(fd.get()) == 0 && fd.close()
                         && ::rename(temporaryPath.constData(), target.constData()) == 0;
    if (!written) {
        const int error = errno;
        ::unlink(temporaryPath.constData());
        throw FileCreateError(path, systemReason(error));
    }
    syncDirectory(directory);
}
