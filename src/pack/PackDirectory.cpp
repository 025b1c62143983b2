/*
 * Looks up, orders and creates the files and directories of a pack. Lookup and sorting both
 * disregard letter case, falling back on the exact name where that matters.
 */
#include "PackDirectory.h"

#include "RuntimeErrors.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

QString FileInDirectoryIgnoringCase(const QString &directory, const QString &name)
{
    const QString exact = directory + u'/' + name;
    // The exact name wins over one in other letter case and spares the directory scan.
    if (QFileInfo(exact).isFile())
        return exact;
    QDirIterator entries(directory, QDir::Files | QDir::Hidden);
    while (entries.hasNext()) {
        const QFileInfo entry = entries.nextFileInfo();
        if (entry.fileName().compare(name, Qt::CaseInsensitive) == 0)
            return entry.filePath();
    }
    return exact;
}

void SortFileNames(QStringList &names)
{
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int order = a.toUpper().compare(b.toUpper());
        // std::sort does not keep equal names in place, so this second comparison fixes the order
        // of "RU.gz" and "ru.gz".
        return order != 0 ? order < 0 : a < b;
    });
}

void MakeDirectory(const QString &path)
{
    if (QFileInfo(path).isDir())
        return;
    // Another thread, or another program, may make it at the same moment.
    if (::mkdir(QFile::encodeName(path).constData(), 0777) != 0 && !(errno == EEXIST && QFileInfo(path).isDir()))
        throw InOutError(QStringLiteral("Cannot create directory \"%1\". %2")
                             .arg(QDir::toNativeSeparators(path), qt_error_string(errno)));
}

void MakeDirectories(const QString &path)
{
    QStringList missing;
    // Climbs until a directory exists: for "/p/x/y" with only "/p" there, the list becomes "/p/x",
    // "/p/x/y", the order mkdir needs.
    for (QString level = QDir::cleanPath(path); !QFileInfo(level).isDir(); level = QFileInfo(level).path()) {
        missing.prepend(level);
        // The root is its own parent, so the climb has to end here.
        if (QFileInfo(level).path() == level)
            break;
    }
    for (const QString &level : missing)
        MakeDirectory(level);
}
