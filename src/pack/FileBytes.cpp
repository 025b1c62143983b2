#include "FileBytes.h"

#include "FileDescriptor.h"
#include "HugePages.h"
#include "RuntimeErrors.h"
#include "TemporaryFiles.h"

#include <QFile>
#include <QFileInfo>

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

// Writes the bytes into the temporary file `fd` and sees every error before the file
// replaces anything: written without a buffer, given the replaced file's permissions,
// forced to the disk and closed, which is where some file systems (FUSE's) report what
// they could only see late. What returns is a second descriptor of the same open file,
// which keeps the file locked until it has taken the target's place; -1 with errno set
// on failure. `replaced` is the regular file whose place it takes, if any.
Descriptor fillTemporaryFile(Descriptor &fd, const QByteArray &bytes, const struct stat *replaced)
{
    Descriptor lock(::dup(fd.get()));
    const bool filled = lock.get() >= 0 && WriteAllBytes(fd.get(), bytes)
                        && (replaced == nullptr || ::fchmod(fd.get(), replaced->st_mode & 07777) == 0)
                        && ::fsync(fd.get()) == 0 && fd.close();
    return Descriptor(filled ? lock.release() : -1);
}

void replaceTarget(const QByteArray &temporaryPath, const QString &path)
{
    if (::rename(temporaryPath.constData(), QFile::encodeName(path).constData()) != 0) {
        const int error = errno;
        ::unlink(temporaryPath.constData());
        throw FileCreateError(path, systemReason(error));
    }
}

// A file without a name until it is whole leaves nothing behind a kill during the
// writing. False, with nothing changed, where the folder offers no such file or cannot
// name it.
bool saveThroughUnnamedFile(const QString &path, const QString &directory, const QByteArray &bytes,
                            const struct stat *replaced)
{
    Descriptor fd = OpenUnnamedTemporaryFile(directory);
    if (fd.get() < 0)
        return false;
    const Descriptor lock = fillTemporaryFile(fd, bytes, replaced);
    if (lock.get() < 0)
        throw FileCreateError(path, systemReason(errno));
    QByteArray temporaryPath;
    if (!NameTemporaryFile(lock.get(), directory, temporaryPath))
        return false;
    replaceTarget(temporaryPath, path);
    return true;
}

// A kill leaves this one behind, for the next save into the folder to remove.
void saveThroughNamedFile(const QString &path, const QString &directory, const QByteArray &bytes,
                          const struct stat *replaced)
{
    QByteArray temporaryPath;
    Descriptor fd = CreateNamedTemporaryFile(directory, temporaryPath);
    if (fd.get() < 0)
        throw FileCreateError(path, systemReason(errno));
    const Descriptor lock = fillTemporaryFile(fd, bytes, replaced);
    if (lock.get() < 0) {
        const int error = errno;
        ::unlink(temporaryPath.constData());
        throw FileCreateError(path, systemReason(error));
    }
    replaceTarget(temporaryPath, path);
}

} // namespace

void SyncDirectory(const QString &directory)
{
    const Descriptor fd(::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0)
        ::fsync(fd.get());
}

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
    RemoveSaveLeftovers(directory);
    // Only a regular file has permissions to keep; a link is replaced by a file of the mask.
    const struct stat *replaced = exists && S_ISREG(existing.st_mode) ? &existing : nullptr;
    if (!saveThroughUnnamedFile(path, directory, bytes, replaced))
        saveThroughNamedFile(path, directory, bytes, replaced);
    SyncDirectory(directory);
}
