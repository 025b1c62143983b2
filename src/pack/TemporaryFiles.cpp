#include "TemporaryFiles.h"

#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int NameAttempts = 100;
constexpr QByteArrayView NamePrefix = ".korvex-";
constexpr QByteArrayView NameSuffix = ".tmp";
constexpr qsizetype NameDigits = 8;

QByteArray newTemporaryPath(const QString &directory)
{
    const QString name = u".korvex-%1.tmp"_s.arg(QRandomGenerator::global()->generate(), NameDigits, 16, QChar(u'0'));
    return QFile::encodeName(directory + u'/' + name);
}

bool isTemporaryName(QByteArrayView name)
{
    if (name.size() != NamePrefix.size() + NameDigits + NameSuffix.size() || !name.startsWith(NamePrefix)
        || !name.endsWith(NameSuffix))
        return false;
    const QByteArrayView digits = name.sliced(NamePrefix.size(), NameDigits);
    return std::all_of(digits.begin(), digits.end(),
                       [](char digit) { return (digit >= '0' && digit <= '9') || (digit >= 'a' && digit <= 'f'); });
}

bool isSameFile(const struct stat &one, const struct stat &other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// Whether a cleaning save has not removed the file since it was made.
bool isStillNamed(int fd, const QByteArray &path)
{
    struct stat opened
    {
    };
    struct stat named
    {
    };
    return ::fstat(fd, &opened) == 0 && ::lstat(path.constData(), &named) == 0 && isSameFile(opened, named);
}

// False only where another holds the lock. A file system without locks leaves the file
// unlocked, and then no cleaning save can lock it to remove it either.
bool lockUnlessHeld(int fd)
{
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

void removeIfLeftover(int directoryFd, const char *name)
{
    // O_NONBLOCK: a FIFO of this name must not hold the save up.
    const Descriptor fd(::openat(directoryFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat opened
    {
    };
    if (fd.get() < 0 || ::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode)
        || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
        return;
    // Under the lock, the name still leads to this file: the one that was opened is no
    // other save's, and a save that made a file of this name since finds it gone.
    struct stat named
    {
    };
    if (::fstatat(directoryFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && isSameFile(opened, named))
        ::unlinkat(directoryFd, name, 0);
}

} // namespace

Descriptor OpenUnnamedTemporaryFile(const QString &directory)
{
    Descriptor fd(::open(QFile::encodeName(directory).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    // Nobody else can reach it yet, so the lock is taken at once; it must be held before the
    // file has a name, so that no cleaning save ever sees the file unlocked.
    if (fd.get() >= 0)
        ::flock(fd.get(), LOCK_EX | LOCK_NB);
    return Descriptor(fd.release());
}

bool NameTemporaryFile(int fd, const QString &directory, QByteArray &path)
{
    // Linking through /proc needs no privilege, where linking the descriptor itself
    // (AT_EMPTY_PATH) needs CAP_DAC_READ_SEARCH on most kernels.
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        path = newTemporaryPath(directory);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, path.constData(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

Descriptor CreateNamedTemporaryFile(const QString &directory, QByteArray &path)
{
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        path = newTemporaryPath(directory);
        Descriptor fd(::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (fd.get() < 0 && errno != EEXIST)
            return Descriptor(-1);
        // Until the lock is taken a cleaning save may take the new file for a leftover and
        // remove it; then another name is tried, and the cleaning save removes this one.
        if (fd.get() >= 0 && lockUnlessHeld(fd.get()) && isStillNamed(fd.get(), path))
            return Descriptor(fd.release());
    }
    errno = EEXIST;
    return Descriptor(-1);
}

void RemoveSaveLeftovers(const QString &directory)
{
    const int directoryFd = ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directoryFd < 0)
        return;
    DIR *const entries = ::fdopendir(directoryFd);
    if (entries == nullptr) {
        ::close(directoryFd);
        return;
    }
    const auto closeEntries = qScopeGuard([entries] { ::closedir(entries); });
    while (const dirent *entry = ::readdir(entries)) {
        if (isTemporaryName(entry->d_name))
            removeIfLeftover(directoryFd, entry->d_name);
    }
}
