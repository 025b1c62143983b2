#include "IniFile.h"

#include "FileBytes.h"
#include "FileDescriptor.h"
#include "RuntimeErrors.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

#ifdef Q_OS_WIN
constexpr QStringView NativeLineBreak = u"\r\n";
#else
constexpr QStringView NativeLineBreak = u"\n";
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

// A line break inside a value would end its line and start lines of its own.
QString asOneLine(QString value)
{
    value.remove(u'\r');
    value.remove(u'\n');
    return value;
}

// Writes over an existing regular file where it stands, as the private-profile
// functions do: the new bytes go over the old ones from the start, unbuffered, each
// write checked, and the file is then cut to their length.
bool overwriteInPlace(const QString &path, QByteArrayView bytes)
{
    // Without O_NONBLOCK, opening a FIFO would wait for a reader.
    Descriptor fd(::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0)
        return false;
    struct stat status
    {
    };
    const bool written = ::fstat(fd.get(), &status) == 0 && S_ISREG(status.st_mode) && WriteAllBytes(fd.get(), bytes)
                         && ::ftruncate(fd.get(), static_cast<off_t>(bytes.size())) == 0;
    // Closing reports what the file system could only see late.
    return fd.close() && written;
}

} // namespace

IniFile::IniFile(const QString &path) : m_path(path)
{
    QByteArray bytes;
    try {
        bytes = LoadWholeFile(path);
    } catch (const FileOpenError &) {
        return;
    }
    DecodedText decoded = decodeText(bytes);
    m_encoding = decoded.encoding;
    m_lines = decoded.text.split(u'\n');
    m_endsWithBreak = m_lines.size() > 1 && m_lines.back().isEmpty();
    if (m_lines.back().isEmpty())
        m_lines.removeLast();
}

IniFile::Span IniFile::findSection(const QString &section) const
{
    Span span;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QString line = m_lines[i].trimmed();
        const std::optional<QStringView> name = sectionName(line);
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
        if (sameName(keyName(m_lines[i].trimmed()), key))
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
    const QString text = m_lines[line].trimmed();
    const qsizetype equals = text.indexOf(u'=');
    if (equals < 0)
        return {};
    return cutToRoom(withoutEnclosingQuotes(QStringView(text).mid(equals + 1).trimmed().toString()));
}

QString IniFile::lineBreak() const
{
    if (m_lines.size() > 1 || m_endsWithBreak)
        return m_lines.front().endsWith(u'\r') ? u"\r\n"_s : u"\n"_s;
    return NativeLineBreak.toString();
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    // Lines are joined with line feeds, so a new line carries only the carriage return
    // of a file whose lines end in both.
    const QString ending = lineBreak().chopped(1);
    // The lines held are the lines as the file holds them.
    const auto stored = [this](const QString &line) { return storableText(line, m_encoding); };
    const QString line = asOneLine(value);
    QStringList lines = m_lines;
    bool endsWithBreak = m_endsWithBreak;
    const Span span = findSection(section);
    const qsizetype keyLine = findKey(span, key);
    if (keyLine >= 0) {
        const QString &old = m_lines[keyLine];
        const QString name = keyName(old.trimmed()).toString();
        lines[keyLine] = stored(name + u'=' + line) + (old.endsWith(u'\r') ? u"\r"_s : QString());
    } else if (span.header >= 0) {
        qsizetype last = span.end - 1;
        while (last > span.header && m_lines[last].trimmed().isEmpty())
            --last;
        lines.insert(last + 1, stored(key + u'=' + line) + ending);
        endsWithBreak = endsWithBreak || last + 1 == m_lines.size();
    } else {
        lines.append(stored(u'[' + section + u']') + ending);
        lines.append(stored(key + u'=' + line) + ending);
        endsWithBreak = true;
    }
    save(lines, endsWithBreak);
    m_lines = lines;
    m_endsWithBreak = endsWithBreak;
}

void IniFile::save(const QStringList &lines, bool endsWithBreak) const
{
    QString text = lines.join(u'\n');
    if (endsWithBreak)
        text += u'\n';
    QByteArray content = encodeText(text, m_encoding);
    // Once the line that was not valid UTF-8 is replaced, bytes of the ANSI code page
    // can form valid UTF-8 by chance, and the next reading would take every line for
    // UTF-8: such a file goes over to UTF-8 with its mark, which reads back the same.
    if (m_encoding == TextEncoding::Ansi && decodeText(content).text != text)
        content = encodeText(text, TextEncoding::Utf8WithMark);

    // Replacing a FIFO or a device, or whatever a link leads to in /dev, is no way
    // to store settings.
    const QFileInfo target(m_path);
    if (target.exists() && !target.isFile())
        throw IniWriteError(m_path);
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (!overwriteInPlace(m_path, content))
            throw IniWriteError(m_path);
        return;
    }
    // The commit alone would count the file written even when flushing its buffer failed.
    if (file.write(content) != content.size() || !file.flush() || !file.commit())
        throw IniWriteError(m_path);
}
