#include "PackPaths.h"

#include "RuntimeErrors.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

QString FileInDirectoryIgnoringCase(const QString &directory, const QString &name)
{
    const QString exact = directory + u'/' + name;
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

QString SaveSubdirectoryName(const QString &text)
{
    const bool oneDirectory = !text.contains(u'/') && !text.contains(u'\\') && text != u"." && text != u"..";
    return oneDirectory ? text : QStringLiteral("SAVED_LANGUAGES");
}

QString SaveTarget(const QString &workDirectory, const QString &subdirectoryText, const QString &openedName)
{
    return workDirectory + u'/' + SaveSubdirectoryName(subdirectoryText) + u'/'
           + openedName.mid(openedName.lastIndexOf(u'/') + 1);
}

void MakeSaveDirectory(const QString &workDirectory, const QString &subdirectoryText)
{
    const QString directory = workDirectory + u'/' + SaveSubdirectoryName(subdirectoryText);
    if (QFileInfo(directory).isDir())
        return;
    if (::mkdir(QFile::encodeName(directory).constData(), 0777) != 0)
        throw InOutError(QStringLiteral("Cannot create directory \"%1\". %2")
                             .arg(QDir::toNativeSeparators(directory), qt_error_string(errno)));
}
