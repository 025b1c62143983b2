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
    std::optional<QString> browseForFolder(QWidget *owner, const QString &title) override;
    std::optional<int> askNumber(QWidget *owner, const QString &caption, const QString &label, int minimum, int maximum,
                                 int value) override;
};
