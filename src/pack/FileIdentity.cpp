#include "FileIdentity.h"

#include "FileBytes.h"
#include "RuntimeErrors.h"

#include <QCryptographicHash>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace {

constexpr qint64 PieceSize = 1 << 20;

} // namespace

FileIdentity IdentifyFile(const QString &path)
{
    QFile file;
    OpenRegularFile(file, path);
    // The time of the file that was opened, not of whatever the name leads to a moment later.
    struct stat status
    {
    };
    if (::fstat(file.handle(), &status) != 0)
        throw FileOpenError(path, qt_error_string(errno));

    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray piece(PieceSize, Qt::Uninitialized);
    FileIdentity identity;
    identity.size = 0;
    for (;;) {
        const qint64 count = file.read(piece.data(), PieceSize);
        if (count < 0)
            throw FileOpenError(path, file.errorString());
        if (count == 0)
            break;
        hash.addData(QByteArrayView(piece.constData(), count));
        identity.size += count;
    }
    // The size is that of the bytes hashed, so that the two always tell of the same file.
    identity.modifiedMsecs = qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000;
    identity.sha256 = hash.result();
    return identity;
}
