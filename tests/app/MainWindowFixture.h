#pragma once

#include "ProgramWindows.h"
#include "ScriptedPrompts.h"
#include "SettingsStore.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// A settings store that records when it is used into `events`; its reading runs
// `onRead`, and its writing fails when `failWrites` is set. The editor's own settings
// are kept in `editor`, the options of find and replace in `replace`, each written on
// its own as the store is asked to, the sources of the memory in `memory`.
class RecordingSettings : public SettingsStore
{
public:
    void read(const SettingsTargets &targets) override;
    void write(const SettingsValues &values) override;
    EditorSettings readEditorSettings() override { return editor; }
    void writeEditorSetting(EditorSetting setting, const EditorSettings &settings) override;
    ReplaceSettings readReplaceSettings() override { return replace; }
    void writeReplaceSetting(ReplaceSetting setting, const ReplaceSettings &settings) override;
    MemorySettings readMemorySettings() override { return memory; }
    void writeMemorySettings(const MemorySettings &settings) override;

    QStringList events;
    std::function<void(const SettingsTargets &)> onRead;
    bool failWrites = false;
    QString path;
    EditorSettings editor;
    ReplaceSettings replace;
    MemorySettings memory;
};

// The program's two windows as the entry makes them, over a temporary program
// directory, with scripted prompts and recorded settings. The prompts write
// "prompt: <text>" into the settings' events, so that a test sees the order of both.
class MainWindowFixture
{
public:
    MainWindowFixture();
    ~MainWindowFixture();

    // Makes both windows anew from a fresh module state: the main window first, while
    // the settings dialog does not exist yet, then the dialog.
    void create();
    // Makes both windows and shows the main window as the program starts it, with the
    // timers of its start run at once; false when it never becomes the active window.
    bool createShown();
    // Marks the open language saved where its history stands, so that nothing asks
    // whether to save it when the window closes.
    void markSaved();
    // The rows of texts that the grid shows, from 1: those that no filter hides.
    QList<int> shownRows() const;
    void writeFile(const QString &name, const QByteArray &content);

    QTemporaryDir directory;
    ScriptedPrompts prompts;
    RecordingSettings settings;
    // Both null until create().
    TForm1 *form1 = nullptr;
    TForm2 *form2 = nullptr;

private:
    std::unique_ptr<ProgramWindows> m_windows;
};
