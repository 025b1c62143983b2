/*
 * Turns an XML reader's error into a line and a reason by parsing the bytes a second time and
 * looking at the text around the place where that parse stopped. readToFault() gathers the open
 * elements and offsets, DecodeAsXml() gives the text those offsets index, and
 * FaultFinder::explain() tries one kind of fault after another, the first that fits winning. The
 * reader that failed first is asked only when the second parse meets no error.
 */
#include "XmlFault.h"

#include <QRegularExpression>
#include <QStringConverter>
#include <QStringDecoder>

#include <algorithm>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

struct OpenElement
{
    QString name;
    // Taken once the start tag has been read, so a tag spread over several lines counts by its
    // last one.
    qint64 line = 0;
};

// What a second reading of the file up to its fault tells: the elements open there and
// where the last whole piece of XML ended.
struct ReadToFault
{
    std::vector<OpenElement> open;
    qint64 lastEnd = 0; // characters from the start
    QXmlStreamReader::Error error = QXmlStreamReader::NoError;
    qint64 offset = 0;
    qint64 line = 0;
    QString errorString;
    QString encoding;
};

// Leaves the loop on an error before the token is booked, so `open` and `lastEnd` still describe
// the last whole token. A wrong end tag therefore pops nothing, and the element it failed to close
// stays at the back of `open`.
ReadToFault readToFault(const QByteArray &bytes)
{
    ReadToFault read;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (xml.hasError())
            break;
        // Copied, because the view belongs to the local reader.
        if (token == QXmlStreamReader::StartDocument)
            read.encoding = xml.documentEncoding().toString();
        if (token == QXmlStreamReader::StartElement) {
            read.open.push_back({xml.qualifiedName().toString(), xml.lineNumber()});
        } else if (token == QXmlStreamReader::EndElement && !read.open.empty()) {
            read.open.pop_back();
        }
        read.lastEnd = xml.characterOffset();
    }
    read.error = xml.error();
    read.offset = xml.characterOffset();
    read.line = xml.lineNumber();
    read.errorString = xml.errorString();
    return read;
}

class FaultFinder
{
public:
    // m_text is decoded with the encoding found in m_read, so m_read has to be declared, and thus
    // initialised, before it.
    FaultFinder(const QByteArray &bytes, const QXmlStreamReader &failed)
        : m_read(readToFault(bytes)), m_text(DecodeAsXml(bytes, m_read.encoding))
    {
        if (m_read.error == QXmlStreamReader::NoError) {
            // Not found again: the first reading's own words are all there is.
            m_read.line = failed.lineNumber();
            m_read.errorString = failed.errorString();
            // A negative offset tells explain() that there is no place in the text to examine.
            m_read.offset = -1;
        }
    }

    XmlFault explain() const
    {
        if (m_read.offset < 0)
            return {m_read.line, m_read.errorString};
        if (m_read.error == QXmlStreamReader::PrematureEndOfDocumentError)
            return endTooSoon();
        if (const std::optional<XmlFault> fault = lonePrefix())
            return *fault;
        if (const std::optional<XmlFault> fault = tagMismatch())
            return *fault;
        // The offset counts the characters read, so the last one read is at offset - 1. Tab, line
        // feed and carriage return are the control characters XML allows.
        const QChar stopped = at(m_read.offset - 1);
        if (stopped.category() == QChar::Other_Control && stopped != u'\t' && stopped != u'\n' && stopped != u'\r')
            return {lineAt(m_read.offset - 1),
                    u"the control character "_s + stopped + u", which XML cannot carry: remove it"_s};
        // Matches only at the very end of the text read: a stop right after the 5 of `<a id=5`
        // captures `id`.
        static const QRegularExpression unquoted(u"([\\w:.-]+)[ \\t]*=[ \\t]*[^\"'\\s]$"_s);
        if (const QRegularExpressionMatch attribute = unquoted.match(before(m_read.offset)); attribute.hasMatch())
            return {lineAt(m_read.offset - 1),
                    u"the value of %1 is not in double quotes: write %1=\"...\""_s.arg(attribute.captured(1))};
        return {m_read.line, u"the XML is damaged here (the XML reader says: %1)"_s.arg(m_read.errorString)};
    }

private:
    QChar at(qint64 position) const { return position >= 0 && position < m_text.size() ? m_text[position] : QChar(); }

    QStringView before(qint64 position) const
    {
        return QStringView(m_text).first(std::clamp<qint64>(position, 0, m_text.size()));
    }

    // Counts the line feeds before the position, so a line feed itself belongs to the line it
    // ends.
    qint64 lineAt(qint64 position) const { return before(position).count(u'\n') + 1; }

    XmlFault endTooSoon() const
    {
        // Searching from the end of the last whole token passes over finished tags: a "<" found
        // here began markup that never ended.
        const qint64 markup = m_text.indexOf(u'<', std::min<qint64>(m_read.lastEnd, m_text.size()));
        if (markup >= 0) {
            const QString start = m_text.mid(markup, 24).section(u'\n', 0, 0);
            return {lineAt(markup), u"the file ends inside the markup \"%1\" that starts here"_s.arg(start)};
        }
        if (!m_read.open.empty()) {
            // The innermost open element is the one named, though those around it are unclosed
            // too.
            const OpenElement &last = m_read.open.back();
            return {last.line,
                    u"the file ends before the <%1> opened here is closed; is it cut short?"_s.arg(last.name)};
        }
        if (m_text.trimmed().isEmpty())
            return {1, u"the file is empty"_s};
        return {m_read.line, u"the file holds no XML element"_s};
    }

    // A lone "&" or "<", or an entity that XML does not know, where the reader stopped.
    std::optional<XmlFault> lonePrefix() const
    {
        const qint64 stop = m_read.offset;
        // Held at 0 because lastIndexOf takes a negative start as counted from the end of the
        // text, which would find characters far beyond the stop.
        const qint64 ampersand = m_text.lastIndexOf(u'&', std::max<qint64>(stop - 1, 0));
        const qint64 angle = m_text.lastIndexOf(u'<', std::max<qint64>(stop - 1, 0));
        // The "&" counts only if no "<" follows it before the stop and it lies at most 40
        // characters back; an earlier one has nothing to do with the fault.
        if (ampersand >= 0 && ampersand > angle && stop - ampersand <= 40) {
            const QString piece = m_text.sliced(ampersand, stop - ampersand);
            if (!piece.contains(u'\n') && !piece.contains(u'"'))
                return ampersandFault(ampersand, piece);
        }
        // In `1 < 2` the "<" is at 2; with a stop at 4 the distance is 2 and the next character is
        // a space, which can start no tag.
        if (angle >= 0 && stop - angle <= 2) {
            const QChar next = at(angle + 1);
            if (!next.isLetter() && next != u'_' && next != u':' && next != u'/' && next != u'!' && next != u'?')
                return XmlFault{lineAt(angle), u"a lone \"<\", which starts a tag in XML: write it as \"&lt;\""_s};
        }
        return std::nullopt;
    }

    XmlFault ampersandFault(qint64 ampersand, const QString &piece) const
    {
        const qint64 line = lineAt(ampersand);
        static const QRegularExpression named(u"^&[A-Za-z_:][\\w.:-]*;$"_s);
        static const QRegularExpression numbered(u"^&#[xX]?[0-9A-Fa-f]*;$"_s);
        // Has to be tried after the two patterns that end in ";", as it also matches the start of
        // what they match: "&nbsp;" would be reported as lacking its ";".
        static const QRegularExpression unended(u"^&#?[\\w.:-]+"_s);
        if (piece.contains(named))
            return {line, u"\"%1\" is no entity that XML knows (it knows &amp; &lt; &gt; &quot; &apos;): "_s
                          u"write the character itself"_s.arg(piece)};
        if (piece.contains(numbered))
            return {line, u"\"%1\" stands for no character that XML can carry"_s.arg(piece)};
        const QRegularExpressionMatch entity = unended.match(piece);
        if (entity.hasMatch() && entity.capturedLength() > 1)
            return {line,
                    u"\"%1\" has no \";\" at its end; a lone \"&\" is written \"&amp;\""_s.arg(entity.captured())};
        return {line, u"a lone \"&\", which starts an entity in XML: write it as \"&amp;\""_s};
    }

    // For `<a><b></a>` the open elements are a and b and the end tag read last is `</a>`, so b is
    // reported, at its own line. Equal names mean that the fault is something else.
    std::optional<XmlFault> tagMismatch() const
    {
        static const QRegularExpression endTag(u"</([^\\s<>/]+)\\s*>$"_s);
        const QRegularExpressionMatch closing = endTag.match(before(m_read.offset));
        if (!closing.hasMatch() || m_read.open.empty())
            return std::nullopt;
        const OpenElement &open = m_read.open.back();
        if (open.name == closing.captured(1))
            return std::nullopt;
        return XmlFault{open.line, u"the <%1> opened here is closed by </%2>; an element ends with the tag of "_s
                                   u"its own name"_s.arg(open.name, closing.captured(1))};
    }

    ReadToFault m_read;
    QString m_text;
};

} // namespace

XmlFault ExplainXmlFault(const QByteArray &bytes, const QXmlStreamReader &failed)
{
    return FaultFinder(bytes, failed).explain();
}

QString DecodeAsXml(const QByteArray &bytes, const QString &declaredEncoding)
{
    std::optional<QStringConverter::Encoding> encoding = QStringConverter::encodingForData(bytes, u'<');
    if (!encoding && !declaredEncoding.isEmpty())
        encoding = QStringConverter::encodingForName(declaredEncoding.toLatin1().constData());
    // A declared name for which QStringConverter has no encoding ends up as UTF-8 too.
    QStringDecoder decoder(encoding.value_or(QStringConverter::Utf8));
    return decoder(bytes);
}
