#include "PackPaths.h"

#include "PackDirectory.h"

QString SaveSubdirectoryName(const QString &text)
{
    const bool oneDirectory = !text.contains(u'/') && !text.contains(u'\\') && text != u"." && text != u"..";
    return oneDirectory ? text : QString::fromUtf16(SavedLanguagesDirectory);
}

QString SaveTarget(const QString &workDirectory, const QString &subdirectoryText, const QString &openedName)
{
    return workDirectory + u'/' + SaveSubdirectoryName(subdirectoryText) + u'/'
           + openedName.mid(openedName.lastIndexOf(u'/') + 1);
}

void MakeSaveDirectory(const QString &workDirectory, const QString &subdirectoryText)
{
    MakeDirectory(workDirectory + u'/' + SaveSubdirectoryName(subdirectoryText));
}
