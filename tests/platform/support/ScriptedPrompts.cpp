/*
 * Plays the user for code that asks through Prompts. The three kinds of message box are turned
 * into one RecordedPrompt and meet in `answer`, while folders, files and numbers each have their
 * own queue and record. The question is recorded before its answer is taken, so a cancelled one
 * can be checked too. Nothing waits for input: an empty queue gives an answer at once.
 */
#include "ScriptedPrompts.h"

namespace {

PromptAnswer escapeAnswer(PromptButtons buttons)
{
    switch (buttons) {
    case PromptButtons::YesNo:
        return PromptAnswer::No;
    case PromptButtons::YesNoCancel:
    case PromptButtons::ActionCancel:
        return PromptAnswer::Cancel;
    case PromptButtons::Ok:
        break;
    }
    return PromptAnswer::Ok;
}

} // namespace

PromptAnswer ScriptedPrompts::messageBox(QWidget *owner, const QString &caption, const QString &text, PromptIcon icon,
                                         PromptButtons buttons)
{
    return answer(RecordedPrompt{owner, caption, text, icon, buttons, {}, {}, false});
}

PromptAnswer ScriptedPrompts::askToAct(QWidget *owner, const QString &caption, const QString &text, PromptIcon icon,
                                       const QString &action)
{
    return answer(RecordedPrompt{owner, caption, text, icon, PromptButtons::ActionCancel, action, {}, false});
}

PromptAnswer ScriptedPrompts::askWithCheckBox(QWidget *owner, const QString &caption,
                                              const std::function<QString(bool checked)> &text, PromptIcon icon,
                                              PromptButtons buttons, const QString &checkBox, bool &checked)
{
    // `checked` is the caller's own variable and is overwritten below, so the state at the time of
    // asking is kept first. With false passed in and true queued, the record holds false, the text
    // is that for true, and the caller is left with true.
    const bool asked = checked;
    if (!checks.empty()) {
        checked = checks.front();
        checks.pop_front();
    }
    return answer(RecordedPrompt{owner, caption, text(checked), icon, buttons, {}, checkBox, asked});
}

PromptAnswer ScriptedPrompts::answer(const RecordedPrompt &prompt)
{
    prompts.append(prompt);
    // Runs after the prompt is recorded and before the queue is looked at, so the callback can
    // still queue the answer to this very prompt.
    if (whilePrompting)
        whilePrompting(prompt);
    if (answers.empty())
        return escapeAnswer(prompt.buttons);
    const PromptAnswer answer = answers.front();
    answers.pop_front();
    return answer;
}

std::optional<QString> ScriptedPrompts::browseForFolder(QWidget *, const QString &title)
{
    folderTitles.append(title);
    const QString folder = folders.isEmpty() ? QString() : folders.takeFirst();
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

std::optional<QString> ScriptedPrompts::browseForFile(QWidget *, const QString &title, const QString &filter)
{
    fileDialogs.append(title + QStringLiteral(" | ") + filter);
    const QString file = files.isEmpty() ? QString() : files.takeFirst();
    if (file.isEmpty())
        return std::nullopt;
    return file;
}

std::optional<int> ScriptedPrompts::askNumber(QWidget *, const QString &caption, const QString &label, int minimum,
                                              int maximum, int value)
{
    numberPrompts.append({caption, label, minimum, maximum, value});
    if (numbers.empty())
        return std::nullopt;
    const int number = numbers.front();
    numbers.pop_front();
    // Both bounds are allowed. A number outside them has already left the queue, so the next
    // question gets the one after it.
    if (number < minimum || number > maximum)
        return std::nullopt;
    return number;
}
