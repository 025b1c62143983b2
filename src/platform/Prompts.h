#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

enum class PromptIcon { None, Warning, Question, Error };
// ActionCancel: a button that names what it does, and Cancel.
enum class PromptButtons { Ok, YesNo, YesNoCancel, ActionCancel };
enum class PromptAnswer { Ok, Yes, No, Cancel };

// Every message and question the program puts to the user, and the folder browser.
// The program talks to this interface only, so that tests can answer in its place.
class Prompts
{
public:
    virtual ~Prompts() = default;

    // A modal message box. Without an owner it is centred on the screen.
    virtual PromptAnswer messageBox(QWidget *owner, const QString &caption, const QString &text, PromptIcon icon,
                                    PromptButtons buttons) = 0;
    // A modal question whose one answer is a button captioned `action`, and Cancel:
    // Yes stands for the action.
    virtual PromptAnswer askToAct(QWidget *owner, const QString &caption, const QString &text, PromptIcon icon,
                                  const QString &action) = 0;

    // A modal question with a check box below its text, `checked` the box's state before
    // and after. What the question offers may follow the box, so `text` gives it for each
    // state. Prompts without a check box ask with the text of the state as it is, and
    // leave it.
    virtual PromptAnswer askWithCheckBox(QWidget *owner, const QString &caption,
                                         const std::function<QString(bool checked)> &text, PromptIcon icon,
                                         PromptButtons buttons, const QString & /*checkBox*/, bool &checked)
    {
        return messageBox(owner, caption, text(checked), icon, buttons);
    }

    // Lets the user choose an existing directory; nothing when the browser is cancelled.
    virtual std::optional<QString> browseForFolder(QWidget *owner, const QString &title) = 0;
    // Lets the user choose an existing file that `filter` names ("TMX files (*.tmx)");
    // nothing when the dialog is cancelled, as it is where prompts have no file dialog.
    virtual std::optional<QString> browseForFile(QWidget *, const QString &, const QString &) { return std::nullopt; }

    // Asks for a whole number from `minimum` to `maximum`, offering `value`; nothing
    // when the user cancels. A number outside the range cannot be given.
    virtual std::optional<int> askNumber(QWidget *owner, const QString &caption, const QString &label, int minimum,
                                         int maximum, int value) = 0;
};
