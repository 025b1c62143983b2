/*
 * Puts each prompt to the user as a modal Qt dialog that lives on the stack for one call, and
 * turns its outcome into a PromptAnswer or an optional value. The message boxes share the helpers
 * below: toQt translates icon and buttons, prepare must come before the box runs, and answerOf
 * runs it. askToAct runs its box itself, since its action button has no standard code that
 * answerOf could read.
 */
#include "QtPrompts.h"

#include "ScreenPlacement.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

QMessageBox::Icon toQt(PromptIcon icon)
{
    switch (icon) {
    case PromptIcon::Warning:
        return QMessageBox::Warning;
    case PromptIcon::Question:
        return QMessageBox::Question;
    case PromptIcon::Error:
        return QMessageBox::Critical;
    case PromptIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons toQt(PromptButtons buttons)
{
    switch (buttons) {
    case PromptButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case PromptButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case PromptButtons::ActionCancel:
        // The action's button has no standard counterpart; askToAct adds it under its own caption.
        return QMessageBox::Cancel;
    case PromptButtons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

void prepare(QMessageBox &box, QWidget *owner)
{
    // Interface texts come from files that users write; none of them is markup.
    box.setTextFormat(Qt::PlainText);
    if (!owner) {
        // The box takes its final size only when shown, so it is placed once the dialog runs.
        QTimer::singleShot(0, &box, [&box] { centreOnScreen(box); });
    }
}

PromptAnswer answerOf(QMessageBox &box)
{
    switch (box.exec()) {
    case QMessageBox::Ok:
        return PromptAnswer::Ok;
    case QMessageBox::Yes:
        return PromptAnswer::Yes;
    case QMessageBox::No:
        return PromptAnswer::No;
    // Any other result counts as Cancel, so that it is not taken for consent.
    default:
        return PromptAnswer::Cancel;
    }
}

} // namespace

PromptAnswer QtPrompts::messageBox(QWidget *owner, const QString &caption, const QString &text, PromptIcon icon,
                                   PromptButtons buttons)
{
    QMessageBox box(toQt(icon), caption, text, toQt(buttons), owner);
    prepare(box, owner);
    return answerOf(box);
}

PromptAnswer QtPrompts::askWithCheckBox(QWidget *owner, const QString &caption,
                                        const std::function<QString(bool checked)> &text, PromptIcon icon,
                                        PromptButtons buttons, const QString &checkBox, bool &checked)
{
    QMessageBox box(toQt(icon), caption, text(checked), toQt(buttons), owner);
    auto *check = new QCheckBox(checkBox, &box);
    check->setChecked(checked);
    // Connected after setChecked, so only the user's toggles replace the text, which already fits
    // the first state. Capturing by reference holds because the box, and the connection with it,
    // ends before this call returns.
    QObject::connect(check, &QCheckBox::toggled, &box, [&box, &text](bool on) { box.setText(text(on)); });
    box.setCheckBox(check);
    prepare(box, owner);
    const PromptAnswer answer = answerOf(box);
    // The state is handed back whatever the answer, Cancel included. It has to be read here, while
    // the box that owns the check box still exists.
    checked = check->isChecked();
    return answer;
}

PromptAnswer QtPrompts::askToAct(QWidget *owner, const QString &caption, const QString &text, PromptIcon icon,
                                 const QString &action)
{
    QMessageBox box(toQt(icon), caption, text, QMessageBox::Cancel, owner);
    const QPushButton *act = box.addButton(action, QMessageBox::AcceptRole);
    // Enter alone does not set off the action: the user has to choose its button.
    box.setDefaultButton(QMessageBox::Cancel);
    prepare(box, owner);
    box.exec();
    // exec's result does not identify a custom button, so the clicked one is compared by pointer.
    // Closing the box or pressing Escape thus gives Cancel.
    return box.clickedButton() == act ? PromptAnswer::Yes : PromptAnswer::Cancel;
}

std::optional<QString> QtPrompts::browseForFolder(QWidget *owner, const QString &title)
{
    QFileDialog dialog(owner, title);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // Read-only: the browser offers no button for making folders.
    dialog.setOption(QFileDialog::ReadOnly);
    // An accepted dialog with an empty selection counts as cancelled, which also keeps constFirst
    // from being called on an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> QtPrompts::browseForFile(QWidget *owner, const QString &title, const QString &filter)
{
    QFileDialog dialog(owner, title, QString(), filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::ReadOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<int> QtPrompts::askNumber(QWidget *owner, const QString &caption, const QString &label, int minimum,
                                        int maximum, int value)
{
    QInputDialog dialog(owner);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(label);
    dialog.setInputMode(QInputDialog::IntInput);
    // The spin box takes no digit that would leave the range.
    dialog.setIntRange(minimum, maximum);
    // Set after the range, which bounds it: with 1 to 10, an offered 20 shows as 10.
    dialog.setIntValue(value);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.intValue();
}
