#pragma once

#include "SettingsDialogHost.h"
#include "StringGrid.h"

#include <QPushButton>
#include <QString>
#include <QTimer>
#include <QWidget>

// What the settings dialog acts on, without the main window: a window with a grid,
// a settings button and the timer of the interface texts, over a store that keeps
// nothing.
class DialogHost : public SettingsDialogHost
{
public:
    DialogHost() : grid(new StringGrid(&form)), button(QStringLiteral("Settings"), &form) {}

    SettingsTargets settingsTargets() override { return {form, *grid, languageName, nullptr}; }
    SettingsStore &settingsStore() override { return store; }
    const QAbstractButton &settingsButton() const override { return button; }
    QTimer &interfaceTextsTimer() override { return timer; }

    class : public SettingsStore
    {
        void read(const SettingsTargets &) override {}
        void write(const SettingsValues &) override {}
        EditorSettings readEditorSettings() override { return {}; }
        void writeEditorSetting(EditorSetting, const EditorSettings &) override {}
    } store;
    QWidget form;
    StringGrid *grid;
    QPushButton button;
    QString languageName;
    QTimer timer;
};
