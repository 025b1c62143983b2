/*
 * Keeps the program-wide title, prompts and directory, and turns exceptions that escape event
 * handlers into a report. Event delivery passes through notify(), which hands a caught exception
 * to handleException(); that calls the installed handler or else shows a message through the
 * current prompts. The title and the main window may be set in either order, since both setters
 * pass the title on to the window.
 */
#include "Application.h"

#include "DesignFonts.h"
#include "RuntimeErrors.h"

#include <QIcon>
#include <QWidget>

Application::Application(int &argc, char **argv) : QApplication(argc, argv), m_title(applicationName())
{
    registerDesignFonts();
    // The icon lives in this static library, whose resources the linker would drop
    // unless something asks for them by name.
    Q_INIT_RESOURCE(korvex);
    QIcon icon;
    for (const int size : {16, 32, 48, 256})
        icon.addFile(QStringLiteral(":/korvex/korvex-%1.png").arg(size), QSize(size, size));
    setWindowIcon(icon);
}

Application *Application::instance()
{
    return qobject_cast<Application *>(QCoreApplication::instance());
}

void Application::setTitle(const QString &title)
{
    m_title = title;
    // The QPointer turns null when the window is destroyed, so a later title change is still
    // harmless.
    if (m_mainWindow)
        m_mainWindow->setWindowIconText(title);
}

void Application::setMainWindow(QWidget *window)
{
    m_mainWindow = window;
    if (window)
        window->setWindowIconText(m_title);
}

void Application::setOnException(ExceptionHandler handler)
{
    m_onException = std::move(handler);
}

void Application::handleException(QObject *sender, const std::exception &error)
{
    if (m_onException) {
        m_onException(sender, error);
        return;
    }
    m_prompts->messageBox(nullptr, m_title, ExceptionMessage(error), PromptIcon::Error, PromptButtons::Ok);
}

void Application::setPrompts(Prompts *prompts)
{
    // The pointer is kept without ownership: the caller's object must outlive its use here.
    m_prompts = prompts ? prompts : &m_qtPrompts;
}

QString Application::programDirectory() const
{
    if (!m_programDirectory.isEmpty())
        return m_programDirectory;
    return applicationDirPath() + u'/';
}

void Application::setProgramDirectory(const QString &directory)
{
    m_programDirectory = directory;
    // "/opt/app" is stored as "/opt/app/". An empty directory gets no slash, because
    // programDirectory() takes emptiness as the sign to use the executable's.
    if (!directory.isEmpty() && !directory.endsWith(u'/'))
        m_programDirectory += u'/';
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        handleException(receiver, error);
        // The event counts as handled and the event loop goes on. Exceptions not derived from
        // std::exception are not caught here.
        return true;
    }
}
