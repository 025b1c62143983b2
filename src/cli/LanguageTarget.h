#pragma once

#include "CommandLine.h"
#include "Pack.h"

#include <QByteArray>
#include <QString>

// Where a command that makes a new language file (import, replace) writes it: --output,
// or else the pack's SAVED_LANGUAGES directory under the language's file name, where
// the editor saves too.
class LanguageTarget
{
public:
    // The --output option of such a command.
    static QCommandLineOption outputOption();

    // Raises UsageError for a file of the pack itself, and for a SAVED_LANGUAGES file that
    // is there already unless `force`: it may hold what the editor saved.
    LanguageTarget(const Pack &pack, const QString &languageFile, const CommandLine &line, bool force);

    const QString &path() const { return m_path; }

    // Makes SAVED_LANGUAGES when the file goes there, then writes the file whole, or
    // raises the run-time error that names why it cannot.
    void write(const QByteArray &encoded) const;

private:
    QString m_path;
    QString m_saveDirectory; // empty for an --output
};
