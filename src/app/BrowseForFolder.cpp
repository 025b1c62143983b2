/*
 * Hands the question to the application's prompts object, so an Application must exist before the
 * call.
 */
#include "BrowseForFolder.h"

#include "Application.h"

#include <QWidget>

bool BrowseForFolder(const QString &Title, QString &Path)
{
    Application &application = *Application::instance();
    const std::optional<QString> chosen = application.prompts().browseForFolder(application.mainWindow(), Title);
    if (!chosen)
        return false;
    Path = *chosen;
    return true;
}
