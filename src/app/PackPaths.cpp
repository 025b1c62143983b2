/*
 * Builds the paths where a language is saved and where its journal and backups are kept. Saves go
 * to a subdirectory of the work directory, journals and backups under the state folder, in a
 * folder named per pack. The save path and the directory made for it get their subdirectory from
 * one function, so they agree.
 */
#include "PackPaths.h"

#include "PackDirectory.h"
#include "ProgramFolders.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

// The pack's folder name, in letters, digits, "-" and "_" alone, and a hash of its path.
QString packStateName(const QString &workDirectory)
{
    // Made absolute and cleaned first, so that `pack` and `pack/` hash alike and share one folder.
    const QString path = QDir::cleanPath(QFileInfo(workDirectory).absoluteFilePath());
    QString name = QFileInfo(path).fileName().left(40);
    for (QChar &character : name) {
        if (!character.isLetterOrNumber() && character != u'-' && character != u'_')
            character = u'_';
    }
    // Keeps apart packs whose readable names coincide, as `a b` and `a_b` do after the loop.
    const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return (name.isEmpty() ? u"pack"_s : name) + u'-' + QString::fromLatin1(hash);
}

// The last part of a language's name, as SaveTarget takes it.
QString fileNameOf(const QString &language)
{
    // Without a slash lastIndexOf gives -1, so the whole name is kept.
    return language.mid(language.lastIndexOf(u'/') + 1);
}

} // namespace

QString SaveSubdirectoryName(const QString &text)
{
    // Text with a separator, `.` or `..` gives way to the default name.
    const bool oneDirectory = !text.contains(u'/') && !text.contains(u'\\') && text != u"." && text != u"..";
    return oneDirectory ? text : QString::fromUtf16(SavedLanguagesDirectory);
}

QString SaveTarget(const QString &workDirectory, const QString &subdirectoryText, const QString &openedName)
{
    return workDirectory + u'/' + SaveSubdirectoryName(subdirectoryText) + u'/' + fileNameOf(openedName);
}

QString JournalPath(const QString &workDirectory, const QString &language)
{
    return StateFolder() + u"journals/"_s + packStateName(workDirectory) + u'/' + fileNameOf(language) + u".journal"_s;
}

QString BackupFolder(const QString &workDirectory)
{
    return StateFolder() + u"backups/"_s + packStateName(workDirectory);
}

void MakeSaveDirectory(const QString &workDirectory, const QString &subdirectoryText)
{
    MakeDirectory(workDirectory + u'/' + SaveSubdirectoryName(subdirectoryText));
}
