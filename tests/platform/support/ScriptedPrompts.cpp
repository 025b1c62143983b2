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
    return answer(RecordedPrompt{owner, caption, text, icon, buttons, {}});
}

PromptAnswer ScriptedPrompts::askToAct(QWidget *owner, const QString &caption, const QString &text, PromptIcon icon,
                                       const QString &action)
{
    return answer(RecordedPrompt{owner, caption, text, icon, PromptButtons::ActionCancel, action});
}

PromptAnswer ScriptedPrompts::answer(const RecordedPrompt &prompt)
{
    prompts.append(prompt);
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

std::optional<int> ScriptedPrompts::askNumber(QWidget *, const QString &caption, const QString &label, int minimum,
                                              int maximum, int value)
{
    numberPrompts.append({caption, label, minimum, maximum, value});
    if (numbers.empty())
        return std::nullopt;
    const int number = numbers.front();
    numbers.pop_front();
    if (number < minimum || number > maximum)
        return std::nullopt;
    return number;
}
