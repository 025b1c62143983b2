#pragma once

#include "MainWindowFixture.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

// A pack of five strings in slots of 9, 9, 9, 2 and 4 units, with a French and a
// German language: "ab" fills the fourth slot, the fifth text is empty.
class SmallPack
{
public:
    static const std::vector<qint32> Slots;
    static const QStringList French;
    static const QStringList German;

    SmallPack();
    static QByteArray languageFile(const QStringList &texts);
    QString path(const QString &name = {}) const { return name.isEmpty() ? m_dir.path() : m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// The user chooses the pack at `directory` in the folder browser.
void ChoosePack(MainWindowFixture &fixture, const QString &directory);
// The user types `name` into the language box and clicks OPEN.
void OpenLanguage(TForm1 &form, const QString &name);
// The texts of rows 1 and on.
QStringList TextsOf(TForm1 &form);
// Row `row` becomes current, its editor has the keyboard, the caret at the end.
void MakeRowCurrent(TForm1 &form, int row);
// One thing the user does, as a line of a script: "type 1 xy" (keys into row 1),
// "paste 2 zz", "drop 2 q", "break 3" (the line-break button), "revert 1", "undo" and
// "redo" (their keys), "save" (the button).
void RunEditingAction(TForm1 &form, const QString &action);
