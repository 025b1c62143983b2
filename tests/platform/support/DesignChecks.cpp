/*
 * Reads from live widgets what a user meets, the text on a control and the order of Tab, without
 * changing them.
 */
#include "DesignChecks.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

QString shownText(const QWidget &control)
{
    if (const auto *button = qobject_cast<const QAbstractButton *>(&control))
        return button->text();
    if (const auto *group = qobject_cast<const QGroupBox *>(&control))
        return group->title();
    if (const auto *label = qobject_cast<const QLabel *>(&control))
        return label->text();
    if (const auto *edit = qobject_cast<const QLineEdit *>(&control))
        return edit->text();
    if (const auto *combo = qobject_cast<const QComboBox *>(&control))
        return combo->currentText();
    // A widget of another kind gives a null string, not an error.
    return {};
}

QStringList tabChain(QWidget &start)
{
    QStringList names;
    // Qt's focus chain is a ring, so the walk ends on coming back to `start`, which is itself not
    // listed.
    for (QWidget *widget = start.nextInFocusChain(); widget != &start; widget = widget->nextInFocusChain()) {
        // Parts that Qt makes inside a control (an editable combo box's edit) have no name.
        const QString name = widget->objectName();
        if (widget->focusPolicy() & Qt::TabFocus && !name.isEmpty() && !name.startsWith(u"qt_"))
            names.append(name);
    }
    return names;
}
