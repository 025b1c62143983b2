#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// The folder in which a target puts its input as a file, for the readers that take a
// path. It is made on first use and removed when the process ends. A run writes its
// input every time, so the folder is kept in memory where the system offers that: on
// a disk the writes alone would slow a fuzzer a hundredfold.
inline const QString &ScratchFolder()
{
    static const QString inMemory = QStringLiteral("/dev/shm");
    static const QTemporaryDir folder((QFileInfo(inMemory).isDir() ? inMemory : QDir::tempPath())
                                      + QStringLiteral("/korvex-fuzz-XXXXXX"));
    static const QString path = folder.path() + u'/';
    return path;
}

// Writes the input to `name` in the scratch folder and gives the file's path.
inline QString WriteScratchFile(const QString &name, const std::uint8_t *data, std::size_t size)
{
    const QString path = ScratchFolder() + name;
    QFile file(path);
    // Not being able to store the input is no finding of the reader: stop loudly.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size)) != static_cast<qint64>(size))
        std::abort();
    return path;
}
