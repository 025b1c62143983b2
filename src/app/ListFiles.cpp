#include "ListFiles.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Windows lists a folder in the order of its names in capitals, so "_" comes after
// the letters. Names that differ in letter case alone keep a fixed order too.
bool comesBefore(const QString &a, const QString &b)
{
    const int order = a.toUpper().compare(b.toUpper());
    return order != 0 ? order < 0 : a < b;
}

} // namespace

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
    std::sort(names.begin(), names.end(), comesBefore);
    List.append(names);
}
