#include "IniFile.h"

#include "AnsiText.h"
#include "RuntimeErrors.h"

#include <QFile>
#include <QSaveFile>

#include <optional>

namespace {

#ifdef Q_OS_WIN
constexpr QByteArrayView NativeLineBreak = "\r\n";
#else
constexpr QByteArrayView NativeLineBreak = "\n";
#endif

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

// The name of a section header line, or null when the line is none.
std::optional<QStringView> sectionName(QStringView line)
{
    if (!line.startsWith(u'['))
        return std::nullopt;
    const qsizetype end = line.indexOf(u']');
    return line.mid(1, end < 0 ? -1 : end - 1).trimmed();
}

QStringView keyName(QStringView line)
{
    const qsizetype equals = line.indexOf(u'=');
    return line.left(equals < 0 ? line.size() : equals).trimmed();
}

QString trimmedLine(const QByteArray &line)
{
    return fromAnsi(line).trimmed();
}

} // namespace

IniFile::IniFile(const QString &path) : m_path(path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    m_lines = file.readAll().split('\n');
    m_endsWithBreak = m_lines.size() > 1 && m_lines.back().isEmpty();
    if (m_lines.back().isEmpty())
        m_lines.removeLast();
}

IniFile::Span IniFile::findSection(const QString &section) const
{
    Span span;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const std::optional<QStringView> name = sectionName(trimmedLine(m_lines[i]));
        if (!name)
            continue;
        if (span.header >= 0) {
            span.end = i;
            return span;
        }
        if (sameName(*name, section))
            span.header = i;
    }
    span.end = m_lines.size();
    return span;
}

qsizetype IniFile::findKey(Span span, const QString &key) const
{
    for (qsizetype i = span.header + 1; span.header >= 0 && i < span.end; ++i) {
        if (sameName(keyName(trimmedLine(m_lines[i])), key))
            return i;
    }
    return -1;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const qsizetype line = findKey(findSection(section), key);
    if (line < 0) {
        QString fallback = defaultValue;
        while (fallback.endsWith(u' '))
            fallback.chop(1);
        return cutToRoom(fallback);
    }
    const QString text = trimmedLine(m_lines[line]);
    const qsizetype equals = text.indexOf(u'=');
    if (equals < 0)
        return {};
    return cutToRoom(withoutEnclosingQuotes(QStringView(text).mid(equals + 1).trimmed().toString()));
}

QByteArray IniFile::lineBreak() const
{
    if (m_lines.size() > 1 || m_endsWithBreak)
        return m_lines.front().endsWith('\r') ? "\r\n" : "\n";
    return NativeLineBreak.toByteArray();
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    // Lines are joined with line feeds, so a new line carries only the carriage return
    // of a file whose lines end in both.
    const QByteArray ending = lineBreak().chopped(1);
    QList<QByteArray> lines = m_lines;
    bool endsWithBreak = m_endsWithBreak;
    const Span span = findSection(section);
    const qsizetype keyLine = findKey(span, key);
    if (keyLine >= 0) {
        const QByteArray &old = m_lines[keyLine];
        const QString name = keyName(trimmedLine(old)).toString();
        lines[keyLine] = toAnsi(name + u'=' + value) + (old.endsWith('\r') ? "\r" : "");
    } else if (span.header >= 0) {
        qsizetype last = span.end - 1;
        while (last > span.header && trimmedLine(m_lines[last]).isEmpty())
            --last;
        lines.insert(last + 1, toAnsi(key + u'=' + value) + ending);
        endsWithBreak = endsWithBreak || last + 1 == m_lines.size();
    } else {
        lines.append(toAnsi(u'[' + section + u']') + ending);
        lines.append(toAnsi(key + u'=' + value) + ending);
        endsWithBreak = true;
    }
    save(lines, endsWithBreak);
    m_lines = lines;
    m_endsWithBreak = endsWithBreak;
}

void IniFile::save(const QList<QByteArray> &lines, bool endsWithBreak) const
{
    QByteArray content = lines.join('\n');
    if (endsWithBreak)
        content += '\n';
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        throw IniWriteError(m_path);
}
