#include "PackPaths.h"

#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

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
    const qsizetype separator = std::max(openedName.lastIndexOf(u'/'), openedName.lastIndexOf(u'\\'));
    return workDirectory + u'/' + SaveSubdirectoryName(subdirectoryText) + u'/' + openedName.mid(separator + 1);
}
