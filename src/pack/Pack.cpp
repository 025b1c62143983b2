/*
 * Opens a pack by reading its index, then finds and reads language files against that index. Names
 * given by the user are matched with the directory listing, which is read anew at each lookup,
 * while the index is read once in open. Each table is laid out from the index held here. Errors
 * from the readers pass through rethrowNaming, so that their messages tell which file failed.
 */
#include "Pack.h"

#include "LanguageFile.h"
#include "RuntimeErrors.h"
#include "TwoHalves.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <exception>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The run-time errors of the pack formats name no file; these messages do.
[[noreturn]] void rethrowNaming(const QString &path, const RuntimeError &error)
{
    QString reason = error.message();
    // The kind of error picks the wording, because a DecompressionError says just "Error" and a
    // StreamReadError tells nothing of the pack. Other errors keep their own message after the
    // path.
    if (dynamic_cast<const DecompressionError *>(&error))
        reason = u"its compressed data is damaged"_s;
    else if (dynamic_cast<const StreamReadError *>(&error))
        reason = u"it ends before the last slot of the pack's index"_s;
    throw RuntimeError(u"%1: %2"_s.arg(QDir::toNativeSeparators(path), reason));
}

} // namespace

Pack Pack::open(const QString &directory)
{
    // The pack starts with an empty index, which is replaced once the file is read; an error
    // before that leaves no Pack behind.
    Pack pack(QDir::cleanPath(directory), {});
    const QString indexPath = FileInDirectoryIgnoringCase(pack.m_directory, QString::fromUtf16(IndexFileName));
    std::optional<IndexFile> index;
    try {
        index = ReadIndexFile(indexPath);
    } catch (const FileOpenError &) {
        // A FileOpenError already has the path in its message; rethrowing it also keeps its type
        // for the caller.
        throw;
    } catch (const RuntimeError &error) {
        rethrowNaming(indexPath, error);
    }
    // A reader that returns no index is reported like a file that does not exist.
    if (!index)
        throw FileOpenError(indexPath, qt_error_string(ENOENT));
    pack.m_index = std::move(*index);
    if (pack.itemCount() <= 2)
        throw RuntimeError(u"%1: it counts %2 strings; a pack has at least 3"_s.arg(QDir::toNativeSeparators(indexPath))
                               .arg(pack.itemCount()));
    return pack;
}

QStringList Pack::languageFiles() const
{
    QStringList names;
    // The editor lists every entry but directories; a FIFO is refused when it is read.
    const QStringList entries = QDir(m_directory).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &entry : entries) {
        if (entry.endsWith(u".gz"_s, Qt::CaseInsensitive))
            names.append(entry);
    }
    SortFileNames(names);
    return names;
}

std::optional<QString> Pack::findLanguageFile(const QString &language) const
{
    const QStringList files = languageFiles();
    // The name as given goes first, so "ru.gz" finds "ru.gz" before "ru.gz.gz" is tried. For "ru"
    // the second candidate is the one that matches, as the list holds only names ending in .gz. Of
    // "RU.gz" and "ru.gz" together, the sorted list yields "RU.gz".
    for (const QString &candidate : {language, language + u".gz"_s}) {
        for (const QString &file : files) {
            if (file.compare(candidate, Qt::CaseInsensitive) == 0)
                return file;
        }
    }
    return std::nullopt;
}

QString Pack::languageFile(const QString &language) const
{
    if (const std::optional<QString> file = findLanguageFile(language))
        return *file;
    throw UnknownLanguageError(noLanguage(language));
}

NamedLanguageFile Pack::languageOrFile(const QString &language) const
{
    const bool isPath = language.contains(u'/') || language.contains(QDir::separator());
    // A bare name is looked up among the pack's languages first, so a file "ru" in the working
    // directory cannot hide the pack's "ru.gz".
    if (!isPath) {
        if (const std::optional<QString> file = findLanguageFile(language))
            return {path(*file), LanguageName(*file)};
    }
    const QString shown = QDir::toNativeSeparators(language);
    // The name as given is relative to the working directory; the second candidate is relative to
    // the pack.
    for (const QString &candidate : {language, path(language)}) {
        // Whatever is there but a directory: reading refuses a FIFO or a device itself.
        if (const QFileInfo info(candidate); info.exists() && !info.isDir())
            return {candidate, shown};
    }
    if (isPath)
        throw FileOpenError(language, qt_error_string(ENOENT));
    throw UnknownLanguageError(noLanguage(language) + u", and there is no file \"%1\""_s.arg(shown));
}

QString Pack::noLanguage(const QString &language) const
{
    QStringList names;
    for (const QString &file : languageFiles())
        names.append(LanguageName(file));
    return u"%1: the pack has no language \"%2\"; it has %3"_s.arg(QDir::toNativeSeparators(m_directory), language,
                                                                   names.isEmpty() ? u"none"_s : names.join(u", "_s));
}

std::unique_ptr<MemoryStringTable> Pack::readLanguageAt(const QString &languagePath) const
{
    auto table = std::make_unique<MemoryStringTable>();
    try {
        // The layout is handed over as a call to make, not made beforehand; the slot lengths come
        // from the index and so do not depend on it.
        ReadLanguageFileBesideLayout(
            *table, m_index.slotLengths, [&] { LayOutStringTable(*table, m_index, {}); }, languagePath,
            StringCores::Every);
    } catch (const FileOpenError &) {
        throw;
    } catch (const RuntimeError &error) {
        rethrowNaming(languagePath, error);
    }
    return table;
}

Pack::LanguagePair Pack::readLanguagesSideBySide(const QString &firstFile, const QString &secondFile) const
{
    LanguagePair pair;
    std::exception_ptr secondFailed;
    RunSideBySide([&] { pair.first = readLanguage(firstFile); },
                  [&] {
                      try {
                          pair.second = readLanguage(secondFile);
                      } catch (...) {
                          // The error is kept here because this call may run on a thread of its
                          // own, and it is raised after both reads, behind any error of the first.
                          secondFailed = std::current_exception();
                      }
                  });
    if (secondFailed)
        std::rethrow_exception(secondFailed);
    return pair;
}

bool Pack::holds(const QString &target) const
{
    const QString packDirectory = QDir(m_directory).canonicalPath();
    const auto inPack = [&](const QFileInfo &file) {
        // The directories are compared with links resolved, and the name in any letter case:
        // "RU.GZ" counts when the pack has "ru.gz", while a name the pack lacks does not.
        return QDir(file.absolutePath()).canonicalPath() == packDirectory
               && QFileInfo(FileInDirectoryIgnoringCase(m_directory, file.fileName())).exists();
    };
    const QFileInfo file(target);
    if (inPack(file))
        return true;
    // A link elsewhere that leads to a pack file is caught by its resolved path. The check above
    // has already caught a link inside the pack that leads out of it.
    return file.exists() && inPack(QFileInfo(file.canonicalFilePath()));
}

QString LanguageName(const QString &fileName)
{
    return fileName.endsWith(u".gz"_s, Qt::CaseInsensitive) ? fileName.chopped(3) : fileName;
}
