#pragma once

#include "QtPrompts.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <exception>
#include <functional>

// The application object: the title the desktop shows for the running program, the
// handler that every escaping exception reaches, the prompts and the program directory.
class Application : public QApplication
{
    Q_OBJECT

public:
    using ExceptionHandler = std::function<void(QObject *sender, const std::exception &error)>;

    Application(int &argc, char **argv);

    // The running application object; the program and its tests always create one.
    static Application *instance();

    QString title() const { return m_title; }
    // Also the main window's icon text, which is what X11 task bars show.
    void setTitle(const QString &title);

    QWidget *mainWindow() const { return m_mainWindow; }
    void setMainWindow(QWidget *window);

    // An empty handler restores the default, which only shows the message.
    void setOnException(ExceptionHandler handler);
    void handleException(QObject *sender, const std::exception &error);

    Prompts &prompts() { return *m_prompts; }
    // Null restores Qt's own dialogs.
    void setPrompts(Prompts *prompts);

    // The executable's directory with a trailing separator, unless another one was set;
    // an empty directory returns to the executable's.
    QString programDirectory() const;
    void setProgramDirectory(const QString &directory);

    bool notify(QObject *receiver, QEvent *event) override;

private:
    QString m_title;
    QPointer<QWidget> m_mainWindow;
    ExceptionHandler m_onException;
    QtPrompts m_qtPrompts;
    Prompts *m_prompts = &m_qtPrompts;
    QString m_programDirectory;
};
