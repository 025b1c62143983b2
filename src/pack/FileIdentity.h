#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// What a file was when it was read: enough to know it again.
struct FileIdentity
{
    qint64 size = -1;
    qint64 modifiedMsecs = 0; // since the epoch, UTC
    QByteArray sha256;        // of its bytes
    bool operator==(const FileIdentity &) const = default;
};

// The identity of the regular file at `path`, its bytes read once. A file that cannot be
// opened or read raises "Cannot open file "<path>". <reason>", as LoadWholeFile does.
FileIdentity IdentifyFile(const QString &path);
