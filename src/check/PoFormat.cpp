/*
 * Writes an exchange document as a PO file and reads one back. SavePo() appends the header entry
 * and then one block per row. PoReader goes through the file line by line and gathers comments and
 * strings in m_entry; finishEntry() turns that into a row or the header fields when a blank line,
 * the start of the next entry or the end of the file closes it. m_field remembers which string a
 * continuation line belongs to. Faults in the entries are thrown as ExchangeReadError with a line
 * number, so a caller gets a whole document or none.
 */
#include "PoFormat.h"

#include "ExchangeReadError.h"
#include "ExchangeText.h"
#include "StrictInt.h"
#include "Utf8Writer.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// nullptr tells that a character has no escape. Each escape given here must also be known to
// unquote(), or a saved file could not be loaded again.
const char *escaped(QChar c)
{
    switch (c.unicode()) {
    case u'\\':
        return "\\\\";
    case u'"':
        return "\\\"";
    case u'\n':
        return "\\n";
    case u'\r':
        return "\\r";
    case u'\t':
        return "\\t";
    default:
        return nullptr;
    }
}

void appendQuoted(Utf8Writer &out, QStringView text)
{
    out.append("\""_L1);
    out.appendEscaped(text, escaped);
    out.append("\""_L1);
}

} // namespace

QByteArray SavePo(const ExchangeDocument &document)
{
    Utf8Writer out(qsizetype(document.rows.size()) * 250 + 1024);
    out.append("# The strings of "_L1);
    out.append(document.original);
    out.append(", with "_L1);
    out.append(document.sourceLanguage);
    out.append(" as the source.\n"
               "# Each text must fit its room, counted in UTF-16 code units: a character outside\n"
               "# the Basic Multilingual Plane takes two.\n"
               "msgid \"\"\nmsgstr \"\"\n"_L1);
    const QString header[] = {
        u"Project-Id-Version: "_s + document.original,
        u"Language: "_s + document.targetLanguage,
        u"MIME-Version: 1.0"_s,
        u"Content-Type: text/plain; charset=UTF-8"_s,
        u"Content-Transfer-Encoding: 8bit"_s,
        u"X-Source-Language: "_s + document.sourceLanguage,
    };
    // The escaped line break stays inside the quotes, so each field becomes a line such as
    // "Language: de\n"; the reader joins these lines, and readHeader() splits them at the breaks
    // again.
    for (const QString &field : header) {
        appendQuoted(out, QString(field + u'\n'));
        out.append("\n"_L1);
    }
    for (const ExchangeRow &row : document.rows) {
        // A row without a slot, or with a negative one, is written with room 0.
        const qint32 room = std::max<qint32>(row.slot.value_or(0), 0);
        // The leading line break leaves the blank line that ends the entry before.
        out.append("\n#. room: "_L1);
        out.appendNumber(room);
        out.append(" UTF-16 code units\n#: "_L1);
        out.append(row.item);
        // A fuzzy match goes in as msgmerge puts one: marked, with the source it was
        // made for as the previous msgid, so that Poedit shows what changed.
        const bool fuzzy = row.hasFuzzyMatch();
        out.append(fuzzy ? "\n#, fuzzy, max-length:"_L1 : "\n#, max-length:"_L1);
        out.appendNumber(room);
        if (fuzzy) {
            out.append("\n#| msgid "_L1);
            appendQuoted(out, row.match->source);
        }
        out.append("\nmsgctxt "_L1);
        appendQuoted(out, row.item);
        out.append("\nmsgid "_L1);
        appendQuoted(out, row.source);
        out.append("\nmsgstr "_L1);
        appendQuoted(out, fuzzy ? row.match->translation : row.text);
        out.append("\n"_L1);
    }
    return out.take();
}

namespace {

class PoReader
{
public:
    PoReader(const QByteArray &bytes, const QString &fileName)
        : m_lines(DecodeUtf8File(bytes, fileName).split(u'\n')), m_fileName(fileName)
    {
    }

    ExchangeDocument read()
    {
        for (m_index = 0; m_index < m_lines.size(); ++m_index) {
            QStringView line = m_lines[m_index];
            if (line.endsWith(u'\r'))
                line.chop(1);
            readLine(line.trimmed());
        }
        // A file need not end in a blank line, so the last entry is closed here.
        finishEntry();
        return std::move(m_document);
    }

private:
    enum class Field { None, Context, Id, Text };

    struct Entry
    {
        qint64 line = 0;
        bool hasContext = false;
        bool hasId = false;
        bool hasText = false;
        bool fuzzy = false;
        QString context;
        QString id;
        QString text;
        QString location;
        std::optional<qint32> room;
    };

    // Names the line being read, which suits the faults of a line; faults of a whole entry use
    // entry.line, since m_index has moved on by the time finishEntry() runs.
    [[noreturn]] void fail(const QString &reason) const { throw ExchangeReadError(m_fileName, m_index + 1, reason); }

    qint64 lineNumber() const { return m_index + 1; }

    void readLine(QStringView line)
    {
        if (line.isEmpty()) {
            finishEntry();
            return;
        }
        if (line.startsWith(u'#')) {
            // Comments start a new entry once the previous one has its msgstr.
            if (m_entry.hasText)
                finishEntry();
            readComment(line);
            return;
        }
        // A line that is only a string continues the field begun last, so msgid "" followed by
        // "ab" and "cd" gives abcd.
        if (line.startsWith(u'"')) {
            if (m_field == Field::None)
                fail(u"a string that follows no keyword"_s);
            *fieldText() += unquote(line);
            return;
        }
        const qsizetype space = line.indexOf(u' ');
        const QStringView keyword = space < 0 ? line : line.first(space);
        const QStringView rest = space < 0 ? QStringView() : line.sliced(space + 1).trimmed();
        // An entry may follow the one before without a blank line: after a msgstr, either keyword
        // opens a new one. Without this, the checks for a second msgctxt or msgid below would
        // refuse such files.
        if ((keyword == u"msgctxt" || keyword == u"msgid") && m_entry.hasText)
            finishEntry();
        if (keyword == u"msgctxt") {
            if (m_entry.hasContext || m_entry.hasId)
                fail(m_entry.hasId ? u"msgctxt after the msgid of its entry; it comes before it"_s
                                   : u"a second msgctxt in one entry"_s);
            startField(Field::Context, rest);
            m_entry.hasContext = true;
        } else if (keyword == u"msgid") {
            if (m_entry.hasId)
                fail(u"a second msgid in one entry"_s);
            startField(Field::Id, rest);
            m_entry.hasId = true;
        } else if (keyword == u"msgid_plural" || keyword.startsWith(u"msgstr[")) {
            fail(u"plural forms (%1), which a pack does not have"_s.arg(keyword));
        } else if (keyword == u"msgstr") {
            if (!m_entry.hasId)
                fail(u"msgstr without a msgid before it"_s);
            if (m_entry.hasText)
                fail(u"a second msgstr in one entry"_s);
            startField(Field::Text, rest);
            m_entry.hasText = true;
        } else {
            fail(u"unknown keyword \"%1\""_s.arg(keyword));
        }
    }

    void readComment(QStringView line)
    {
        // A comment ends the string before it; a string continued after a comment is refused.
        m_field = Field::None;
        // Obsolete entries ("#~") are comments through and through.
        if (line.startsWith(u"#~"))
            return;
        // An entry's line is that of its first comment, or of its first keyword if it has none; 0
        // means not set yet.
        if (m_entry.line == 0)
            m_entry.line = lineNumber();
        if (line.startsWith(u"#,")) {
            // 11 is the length of "max-length:". From "#, fuzzy, max-length:40" come the fuzzy
            // mark and a room of 40; other flags are ignored.
            for (const QStringView flag : line.sliced(2).split(u',')) {
                const QStringView name = flag.trimmed();
                if (name == u"fuzzy")
                    m_entry.fuzzy = true;
                else if (name.startsWith(u"max-length:"))
                    m_entry.room = tryStrToInt(name.sliced(11).toString());
            }
        } else if (line.startsWith(u"#:")) {
            // Only a lone reference can name the item: "#: 17" sets the location to 17, while "#:
            // 17 18" leaves it unchanged.
            const QList<QStringView> references = line.sliced(2).split(u' ', Qt::SkipEmptyParts);
            if (references.size() == 1)
                m_entry.location = references.front().toString();
        }
    }

    void startField(Field field, QStringView rest)
    {
        if (m_entry.line == 0)
            m_entry.line = lineNumber();
        m_field = field;
        *fieldText() = unquote(rest);
    }

    // For None this gives the text field, so readLine() has to refuse a string without a keyword
    // before it calls this.
    QString *fieldText()
    {
        switch (m_field) {
        case Field::Context:
            return &m_entry.context;
        case Field::Id:
            return &m_entry.id;
        case Field::Text:
        case Field::None:
            break;
        }
        return &m_entry.text;
    }

    QString unquote(QStringView quoted) const
    {
        if (!quoted.startsWith(u'"'))
            fail(u"a text that does not start with a double quote; every string is written \"...\""_s);
        if (quoted.size() < 2 || !quoted.endsWith(u'"'))
            fail(u"a string without its closing double quote at the end of the line"_s);
        QString text;
        text.reserve(quoted.size());
        for (qsizetype i = 1; i + 1 < quoted.size(); ++i) {
            const QChar c = quoted[i];
            if (c == u'"')
                fail(u"a double quote inside a string: write it as \\\""_s);
            if (c != u'\\') {
                text += c;
                continue;
            }
            // After a backslash, i must still stand before the closing quote. In "a\" the size is
            // 4 and the backslash is at 2, so i becomes 3 and 3 + 1 reaches 4: the last quote is
            // itself escaped, and nothing closes the string.
            if (++i + 1 >= quoted.size())
                fail(u"a string that ends in a backslash: write a backslash itself as \\\\"_s);
            switch (quoted[i].unicode()) {
            case u'n':
                text += u'\n';
                break;
            case u't':
                text += u'\t';
                break;
            case u'r':
                text += u'\r';
                break;
            case u'"':
                text += u'"';
                break;
            case u'\\':
                text += u'\\';
                break;
            case u'a':
                text += u'\a';
                break;
            case u'b':
                text += u'\b';
                break;
            case u'f':
                text += u'\f';
                break;
            case u'v':
                text += u'\v';
                break;
            default:
                // Refused rather than kept as typed, so that no text changes unnoticed; octal and
                // hexadecimal escapes end up here as well.
                fail(u"the escape \\%1, which is not read"_s.arg(quoted[i]));
            }
        }
        return text;
    }

    void finishEntry()
    {
        m_field = Field::None;
        // The exchange empties m_entry before anything below returns or throws, so no flag or text
        // is carried into the next entry.
        Entry entry = std::exchange(m_entry, Entry());
        if (!entry.hasId && !entry.hasText)
            return;
        if (!entry.hasText)
            throw ExchangeReadError(m_fileName, entry.line, u"an entry without msgstr"_s);
        // Only the first entry of an empty msgid without a context or an item for its
        // location is the header; a later one would swallow a translation.
        if (!entry.hasContext && entry.id.isEmpty() && !IsItemNumber(entry.location)) {
            if (m_headerRead)
                throw ExchangeReadError(m_fileName, entry.line,
                                        u"a second header entry (an empty msgid without msgctxt or an item)"_s);
            m_headerRead = true;
            readHeader(entry.text, entry.line);
            return;
        }
        ExchangeRow row;
        const bool contextIsItem = entry.hasContext && tryStrToInt(entry.context).has_value();
        // A number in msgctxt wins, then the location, and the context again if there is no
        // location: "12" with "a.c:5" gives 12, "menu" with "12" gives 12, and "menu" alone stays
        // menu.
        row.item = contextIsItem || entry.location.isEmpty() ? entry.context : entry.location;
        row.source = std::move(entry.id);
        row.text = std::move(entry.text);
        row.room = entry.room;
        row.line = entry.line;
        row.fuzzy = entry.fuzzy;
        m_document.rows.push_back(std::move(row));
    }

    // The header's faults are told at its first line: the reader stands past its end,
    // which may be past the end of the file.
    void readHeader(const QString &header, qint64 line)
    {
        for (const QStringView field : QStringView(header).split(u'\n')) {
            // Only the first colon separates, so a value may hold further ones. A field given
            // twice keeps its last value, and names not listed below are ignored.
            const qsizetype colon = field.indexOf(u':');
            if (colon < 0)
                continue;
            const QStringView name = field.first(colon).trimmed();
            const QString value = field.sliced(colon + 1).trimmed().toString();
            if (name.compare(u"Language", Qt::CaseInsensitive) == 0)
                m_document.targetLanguage = value;
            else if (name.compare(u"X-Source-Language", Qt::CaseInsensitive) == 0)
                m_document.sourceLanguage = value;
            else if (name.compare(u"Project-Id-Version", Qt::CaseInsensitive) == 0)
                m_document.original = value;
            else if (name.compare(u"Content-Type", Qt::CaseInsensitive) == 0) {
                // 8 is the length of "charset=", so "text/plain; charset=UTF-8" gives UTF-8. A
                // missing charset is accepted, and so is the word CHARSET, which gettext templates
                // carry until it is filled in.
                const qsizetype charset = value.indexOf(u"charset="_s, 0, Qt::CaseInsensitive);
                const QString name = charset < 0 ? QString() : value.mid(charset + 8).trimmed();
                if (!name.isEmpty() && name.compare(u"UTF-8"_s, Qt::CaseInsensitive) != 0
                    && name.compare(u"CHARSET"_s, Qt::CaseInsensitive) != 0)
                    throw ExchangeReadError(m_fileName, line, u"the charset %1; only UTF-8 is read"_s.arg(name));
            }
        }
    }

    QStringList m_lines;
    // Only a reference: the name given to the constructor must outlive the reader.
    const QString &m_fileName;
    qsizetype m_index = 0;
    Field m_field = Field::None;
    Entry m_entry;
    bool m_headerRead = false;
    ExchangeDocument m_document;
};

} // namespace

ExchangeDocument LoadPo(const QByteArray &bytes, const QString &fileName)
{
    // read() moves the document out, so a reader serves for one file only.
    return PoReader(bytes, fileName).read();
}
