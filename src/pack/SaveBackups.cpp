#include "SaveBackups.h"

#include "FileBytes.h"
#include "PackDirectory.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// "ru.gz" gives "ru" and ".gz"; a name without a dot keeps all of it.
std::pair<QString, QString> stemAndSuffix(const QString &language)
{
    const qsizetype dot = language.lastIndexOf(u'.');
    if (dot <= 0)
        return {language, QString()};
    return {language.left(dot), language.mid(dot)};
}

// The names this folder gives the backups of `language`, and no other name.
QRegularExpression backupName(const QString &language)
{
    const auto [stem, suffix] = stemAndSuffix(language);
    return QRegularExpression(u"^"_s + QRegularExpression::escape(stem) + u"-\\d{8}-\\d{6}(-\\d+)?"_s
                              + QRegularExpression::escape(suffix) + u"$"_s);
}

// The backups of `language` in `folder`, oldest first: the names sort as the times do,
// and a second one of the same second carries a number after it.
QStringList backupsOf(const QString &folder, const QString &language)
{
    const QRegularExpression pattern = backupName(language);
    QStringList names;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        if (pattern.match(name).hasMatch())
            names.append(name);
    }
    const auto stamp = [](const QString &name) {
        const QRegularExpressionMatch match = QRegularExpression(u"-(\\d{8}-\\d{6})(?:-(\\d+))?"_s).match(name);
        return std::pair(match.captured(1), match.captured(2).toInt());
    };
    std::sort(names.begin(), names.end(), [&stamp](const QString &a, const QString &b) { return stamp(a) < stamp(b); });
    return names;
}

} // namespace

void KeepBackup(const QString &file, const QString &folder, const QString &language, const QDateTime &when)
{
    MakeDirectories(folder);
    const auto [stem, suffix] = stemAndSuffix(language);
    const QString stamp = when.toString(u"yyyyMMdd-HHmmss"_s);
    QString path = folder + u'/' + stem + u'-' + stamp + suffix;
    for (int second = 1; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++second)
        path = folder + u'/' + stem + u'-' + stamp + u'-' + QString::number(second) + suffix;
    // A copy of its own, not a second name: a file put there by hand (cp) is written in
    // place, and would change every name it has.
    SaveWholeFile(path, LoadWholeFile(file));

    QStringList kept = backupsOf(folder, language);
    while (kept.size() > KeptBackupsPerLanguage)
        QFile::remove(folder + u'/' + kept.takeFirst());
}
