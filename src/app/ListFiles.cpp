#include "ListFiles.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QRegularExpression>

void ListFiles(const QString &Directory, const QString &Mask, QStringList &List)
{
    const bool everyName = Mask.isEmpty() || Mask == u"*.*";
    const QRegularExpression pattern(QRegularExpression::wildcardToRegularExpression(Mask),
                                     QRegularExpression::CaseInsensitiveOption);
    QDirIterator entries(Directory, QDir::Files | QDir::Hidden);
    while (entries.hasNext()) {
        QCoreApplication::processEvents();
        const QString name = entries.nextFileInfo().fileName();
        if (everyName || pattern.match(name).hasMatch())
            List.append(name);
    }
}
