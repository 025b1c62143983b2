/*
 * Chooses the path of a new language file and refuses a forbidden one in the constructor, leaving
 * all changes on disk to write.
 */
#include "LanguageTarget.h"

#include "LanguageFile.h"
#include "PackDirectory.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

QCommandLineOption LanguageTarget::outputOption()
{
    return {u"output"_s, u"The language file to write."_s, u"PATH"_s};
}

LanguageTarget::LanguageTarget(const Pack &pack, const QString &languageFile, const CommandLine &line, bool force)
{
    const bool defaultTarget = !line.isSet(u"output"_s);
    if (defaultTarget) {
        m_saveDirectory = pack.path(QString::fromUtf16(SavedLanguagesDirectory));
        m_path = m_saveDirectory + u'/' + languageFile;
    } else {
        m_path = line.value(u"output"_s);
    }
    // Holds for the default path and for --output alike, and `force` does not lift it.
    if (pack.holds(m_path))
        throw UsageError{
            u"\"%1\" is a file of the pack itself; give another --output"_s.arg(QDir::toNativeSeparators(m_path))};
    const QFileInfo info(m_path);
    // exists() follows links and is false for one whose goal is missing, so isSymLink() is asked
    // too. An --output file that exists is replaced without a question.
    if (defaultTarget && !force && (info.exists() || info.isSymLink()))
        throw UsageError{u"\"%1\" is there already and may hold what the editor saved; give --output, "_s
                         u"or --force to replace it"_s.arg(QDir::toNativeSeparators(m_path))};
}

void LanguageTarget::write(const QByteArray &encoded) const
{
    // Empty for an --output, whose directory is not made here.
    if (!m_saveDirectory.isEmpty())
        MakeDirectory(m_saveDirectory);
    WriteEncodedLanguageFile(m_path, encoded);
}
