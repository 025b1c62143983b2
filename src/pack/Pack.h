#pragma once

#include "IndexFile.h"
#include "PackDirectory.h"
#include "StringTable.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <memory>
#include <optional>

// A language file that a command is given, and the name its reports go by.
struct NamedLanguageFile
{
    QString path;
    QString name; // "ru" for a language of the pack, else the path as given
};

// A pack directory as korvex-pack and the memory read it: its index and its language files. Every
// failure raises a run-time error whose message names the file.
class Pack
{
public:
    // Reads the index; a pack with 2 strings or fewer has no table to work on.
    static Pack open(const QString &directory);

    const IndexFile &index() const { return m_index; }
    qint32 itemCount() const { return m_index.itemCount; }

    // The language files (*.gz, in any letter case), in the editor's order.
    QStringList languageFiles() const;

    // The language file that "ru" or "ru.gz" names, found whatever its letter case;
    // UnknownLanguageError for a language the pack does not have.
    QString languageFile(const QString &language) const;

    // A language of the pack, or else a file of the pack's layout elsewhere (a saved
    // language, say), from the working directory or from the pack directory. A name
    // with a directory in it is always a path; one that leads to no file raises the
    // error of a file that cannot be opened.
    NamedLanguageFile languageOrFile(const QString &language) const;

    // A table laid out by the index, with the texts of the given language file of the
    // pack, or of the file at `path`, their strings made on every core.
    std::unique_ptr<MemoryStringTable> readLanguage(const QString &fileName) const
    {
        return readLanguageAt(path(fileName));
    }
    std::unique_ptr<MemoryStringTable> readLanguageAt(const QString &path) const;

    // Two language files of the pack at once, the second on a thread of its own when
    // the machine has a second core; the first one's error is raised before the second's.
    struct LanguagePair
    {
        std::unique_ptr<MemoryStringTable> first;
        std::unique_ptr<MemoryStringTable> second;
    };
    LanguagePair readLanguagesSideBySide(const QString &firstFile, const QString &secondFile) const;

    // Whether `path` is, or leads to, a file of the pack directory itself.
    bool holds(const QString &path) const;

    QString path(const QString &fileName) const { return m_directory + u'/' + fileName; }

private:
    Pack(QString directory, IndexFile index) : m_directory(std::move(directory)), m_index(std::move(index)) {}

    std::optional<QString> findLanguageFile(const QString &language) const;
    // Why `language` names no language of the pack, with those it has.
    QString noLanguage(const QString &language) const;

    QString m_directory;
    IndexFile m_index;
};

// "ru" for "ru.gz": the name a language goes by in reports and exchange files.
QString LanguageName(const QString &fileName);
