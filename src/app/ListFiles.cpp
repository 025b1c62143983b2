#include "ListFiles.h"

#include "PackDirectory.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QRegularExpression>

void ListFiles(const QString &Directory, const QString &Mask, QStringList &List)
{
    const bool everyName = Mask.isEmpty() || Mask == u"*.*";
    const QRegularExpression pattern(QRegularExpression::wildcardToRegularExpression(Mask),
                                     QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    // Only directories are left out: a FIFO or a device is listed as Windows lists
    // every other entry, and refused when it is opened.
    QDirIterator entries(Directory, QDir::Files | QDir::Hidden | QDir::System);
    while (entries.hasNext()) {
        QCoreApplication::processEvents();
        const QString name = entries.nextFileInfo().fileName();
        if (everyName || pattern.match(name).hasMatch())
            names.append(name);
    }
    SortFileNames(names);
    List.append(names);
}
