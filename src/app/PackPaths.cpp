#include "PackPaths.h"

#include <QDirIterator>
#include <QFileInfo>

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
