#pragma once

#include "Prompts.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <deque>
#include <functional>

// A question for a number as the program put it.
struct RecordedNumberPrompt
{
    QString caption;
    QString label;
    int minimum = 0;
    int maximum = 0;
    int value = 0;
};

// A prompt as the program put it.
struct RecordedPrompt
{
    QPointer<QWidget> owner;
    QString caption;
    QString text;
    PromptIcon icon = PromptIcon::None;
    PromptButtons buttons = PromptButtons::Ok;
    // The caption of the button of ActionCancel.
    QString action;
    // The caption of the check box of a question that has one, and its state when asked;
    // `text` is then the question as the box was left.
    QString checkBox;
    bool checked = false;
};

// Prompts answered by the test: each message box is recorded and takes the next
// queued answer; with the queue empty it takes the box's escape answer (OK, No or
// Cancel), as a user who just closes it would. `whilePrompting` runs while a box is
// "open", so a test can look at the state the program asks in.
class ScriptedPrompts : public Prompts
{
public:
    PromptAnswer messageBox(QWidget *owner, const QString &caption, const QString &text, PromptIcon icon,
                            PromptButtons buttons) override;
    // Yes for the action; with no queued answer, Cancel.
    PromptAnswer askToAct(QWidget *owner, const QString &caption, const QString &text, PromptIcon icon,
                          const QString &action) override;
    // Leaves the check box as the next queued state has it; none left, as it was.
    PromptAnswer askWithCheckBox(QWidget *owner, const QString &caption,
                                 const std::function<QString(bool checked)> &text, PromptIcon icon,
                                 PromptButtons buttons, const QString &checkBox, bool &checked) override;
    std::optional<QString> browseForFolder(QWidget *owner, const QString &title) override;
    std::optional<QString> browseForFile(QWidget *owner, const QString &title, const QString &filter) override;
    // Takes the next queued number; none left, or one outside the range, which the
    // real prompt would not let through, cancels it.
    std::optional<int> askNumber(QWidget *owner, const QString &caption, const QString &label, int minimum, int maximum,
                                 int value) override;

    std::deque<PromptAnswer> answers;
    std::deque<bool> checks;
    // The folders the browser returns in turn; an empty one, or none left, cancels it.
    QStringList folders;
    // The files the file dialog returns in turn, as the folders are.
    QStringList files;
    std::deque<int> numbers;
    std::function<void(const RecordedPrompt &)> whilePrompting;

    QList<RecordedPrompt> prompts;
    QStringList folderTitles;
    // The title and the filter of each file dialog, "<title> | <filter>".
    QStringList fileDialogs;
    QList<RecordedNumberPrompt> numberPrompts;

private:
    PromptAnswer answer(const RecordedPrompt &prompt);
};
