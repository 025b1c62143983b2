#include "FileBytes.h"

#include "RuntimeErrors.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

QByteArray LoadWholeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileOpenError(path, file.errorString());
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FileOpenError(path, file.errorString());
    return bytes;
}

void SaveWholeFile(const QString &path, const QByteArray &bytes)
{
    // The temporary file would be created beside a directory of this name and then
    // fail to replace it; say so before anything is written.
    if (QFileInfo(path).isDir())
        throw FileCreateError(path, qt_error_string(EISDIR));

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileCreateError(path, file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw FileCreateError(path, reason);
    }
    if (!file.commit())
        throw FileCreateError(path, file.errorString());
}
