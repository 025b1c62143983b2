#include "IniFile.h"

#include "AnsiText.h"

#include <QFile>

namespace {

QString cutToRoom(QString value)
{
    if (value.size() > IniFile::MaxValueLength) {
        value.truncate(IniFile::MaxValueLength);
        if (value.back().isHighSurrogate())
            value.chop(1);
    }
    return value;
}

QString withoutEnclosingQuotes(const QString &value)
{
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

bool sameName(QStringView a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

IniFile::IniFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    m_lines = fromAnsi(file.readAll()).split(u'\n');
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    bool inSection = false;
    for (const QString &rawLine : m_lines) {
        const QStringView line = QStringView(rawLine).trimmed();
        if (line.startsWith(u'[')) {
            if (inSection)
                break;
            const qsizetype end = line.indexOf(u']');
            inSection = sameName(line.mid(1, end < 0 ? -1 : end - 1).trimmed(), section);
            continue;
        }
        if (!inSection)
            continue;
        const qsizetype equals = line.indexOf(u'=');
        if (!sameName(line.left(equals < 0 ? line.size() : equals).trimmed(), key))
            continue;
        if (equals < 0)
            return {};
        return cutToRoom(withoutEnclosingQuotes(line.mid(equals + 1).trimmed().toString()));
    }
    QString fallback = defaultValue;
    while (fallback.endsWith(u' '))
        fallback.chop(1);
    return cutToRoom(fallback);
}
