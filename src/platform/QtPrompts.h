/*
 * Implements the Prompts interface, so code holding a Prompts reaches these dialogs through
 * virtual calls and gets the user's answer as the return value.
 */
#pragma once

#include "Prompts.h"

// The prompts as Qt's own dialogs show them.
class QtPrompts : public Prompts
{
public:
    PromptAnswer messageBox(QWidget *owner, const QString &caption, const QString &text, PromptIcon icon,
                            PromptButtons buttons) override;
    PromptAnswer askToAct(QWidget *owner, const QString &caption, const QString &text, PromptIcon icon,
                          const QString &action) override;
    // The text is a function of the box's state, so its wording can differ between ticked and
    // unticked; `checked` refers to the caller's own variable.
    PromptAnswer askWithCheckBox(QWidget *owner, const QString &caption,
                                 const std::function<QString(bool checked)> &text, PromptIcon icon,
                                 PromptButtons buttons, const QString &checkBox, bool &checked) override;
    std::optional<QString> browseForFolder(QWidget *owner, const QString &title) override;
    std::optional<QString> browseForFile(QWidget *owner, const QString &title, const QString &filter) override;
    // The optional keeps an entered 0 apart from no number at all.
    std::optional<int> askNumber(QWidget *owner, const QString &caption, const QString &label, int minimum, int maximum,
                                 int value) override;
};
