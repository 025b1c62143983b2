#include "ControlCaption.h"

#include "Label.h"

#include <QAbstractButton>
#include <QGroupBox>

void SetCaption(QWidget &control, const QString &caption)
{
    // Label::setText hides QLabel's, which is not virtual: it must be called as Label's.
    if (auto *label = qobject_cast<Label *>(&control))
        label->setText(caption);
    else if (auto *plainLabel = qobject_cast<QLabel *>(&control))
        plainLabel->setText(caption);
    else if (auto *group = qobject_cast<QGroupBox *>(&control))
        group->setTitle(caption);
    else if (auto *button = qobject_cast<QAbstractButton *>(&control))
        button->setText(caption);
}
