#pragma once

#include "IndexFile.h"
#include "PackDirectory.h"
#include "StringTable.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <memory>

// A pack directory as korvex-pack reads it: its index and its language files. Every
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

    // The language file that "ru" or "ru.gz" names, found whatever its letter case.
    QString languageFile(const QString &language) const;

    // A table laid out by the index, with the texts of the given language file.
    std::unique_ptr<MemoryStringTable> readLanguage(const QString &fileName) const;

    // Whether `path` is, or leads to, a file of the pack directory itself.
    bool holds(const QString &path) const;

    QString path(const QString &fileName) const { return m_directory + u'/' + fileName; }

private:
    Pack(QString directory, IndexFile index) : m_directory(std::move(directory)), m_index(std::move(index)) {}

    QString m_directory;
    IndexFile m_index;
};

// "ru" for "ru.gz": the name a language goes by in reports and exchange files.
QString LanguageName(const QString &fileName);
