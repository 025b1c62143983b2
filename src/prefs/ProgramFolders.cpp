#include "ProgramFolders.h"

#include "Application.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString SettingsFileName = u"SETTINGS.ini"_s;
const QString ProgramFolderName = u"korvex"_s;

QString programFolder()
{
    return Application::instance()->programDirectory();
}

// An installed copy may sit in a prefix other than /usr (/usr/local, a staged
// DESTDIR), so its data folder is found from where its executable is.
QString installedDataFolder()
{
    return QDir::cleanPath(programFolder() + u"../share/"_s + ProgramFolderName) + u'/';
}

QString userFolder(QStandardPaths::StandardLocation location)
{
    return QStandardPaths::writableLocation(location) + u'/' + ProgramFolderName + u'/';
}

bool keepsFilesInProgramFolder()
{
    const QFileInfo settings(programFolder() + SettingsFileName);
    return settings.exists() || settings.isSymLink() || QFileInfo(programFolder()).isWritable();
}

} // namespace

QString SettingsFilePath()
{
    if (keepsFilesInProgramFolder())
        return programFolder() + SettingsFileName;
    return userFolder(QStandardPaths::GenericConfigLocation) + SettingsFileName;
}

QString SettingsFileToWrite()
{
    if (keepsFilesInProgramFolder())
        return programFolder() + SettingsFileName;
    const QString folder = userFolder(QStandardPaths::GenericConfigLocation);
    QDir().mkpath(folder);
    return folder + SettingsFileName;
}

QString StateFolder()
{
    if (keepsFilesInProgramFolder())
        return programFolder() + u"state/"_s;
    // Qt knows no state folder of its own yet.
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(base))
        base = QDir::homePath() + u"/.local/state"_s;
    return base + u'/' + ProgramFolderName + u'/';
}

QStringList InterfaceLanguageFolders()
{
    // A copy installed under a prefix whose bin folder the user may write, such as
    // ~/.local, still finds the languages that it ships with.
    if (keepsFilesInProgramFolder())
        return {programFolder(), installedDataFolder()};
    return {userFolder(QStandardPaths::GenericDataLocation), installedDataFolder()};
}

QString InterfaceLanguageFolder(const QString &name)
{
    const QStringList folders = InterfaceLanguageFolders();
    // Directories are not listed, so neither do they hide a file of a later folder.
    for (const QString &folder : folders) {
        const QFileInfo file(folder + name);
        if (file.exists() && !file.isDir())
            return folder;
    }
    return folders.first();
}
