#include "XliffFormat.h"

#include "ExchangeReadError.h"
#include "ExchangeText.h"
#include "StrictInt.h"
#include "Utf8Writer.h"
#include "XmlReading.h"
#include "XmlText.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The rows go out with LF for their line breaks; a CR left in a text is read back as LF.
constexpr XmlCarriageReturn LineBreaks = XmlCarriageReturn::ReadAsLineFeed;

void appendText(Utf8Writer &out, QStringView text)
{
    AppendXmlText(out, text, LineBreaks);
}

void appendAttribute(Utf8Writer &out, QLatin1StringView name, QStringView value)
{
    AppendXmlAttribute(out, name, value, LineBreaks);
}

} // namespace

QByteArray SaveXliff(const ExchangeDocument &document)
{
    Utf8Writer out(qsizetype(document.rows.size()) * 400 + 1024);
    out.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\" xmlns:korvex=\""_L1);
    out.append(QStringView(KorvexXliffNamespace));
    out.append("\">\n  <file"_L1);
    appendAttribute(out, "original"_L1, document.original);
    out.append(" datatype=\"plaintext\""_L1);
    appendAttribute(out, "source-language"_L1, document.sourceLanguage);
    appendAttribute(out, "target-language"_L1, document.targetLanguage);
    out.append(">\n    <body>\n"_L1);
    for (const ExchangeRow &row : document.rows) {
        const qint32 slot = row.slot.value_or(0);
        const qint32 room = std::max<qint32>(slot, 0);
        out.append("      <trans-unit"_L1);
        appendAttribute(out, "id"_L1, row.item);
        appendAttribute(out, "resname"_L1, row.item);
        // A text of the pack is a finished translation; tools take one without approval as fuzzy.
        const bool fuzzy = row.hasFuzzyMatch();
        if (!row.text.isEmpty() && !fuzzy)
            out.append(" approved=\"yes\""_L1);
        out.append(" maxwidth=\""_L1);
        out.appendNumber(room);
        out.append("\" size-unit=\"char\" xml:space=\"preserve\" korvex:slot=\""_L1);
        out.appendNumber(slot);
        out.append("\">\n        <source>"_L1);
        appendText(out, row.source);
        out.append("</source>\n"_L1);
        if (fuzzy) {
            // The match is there to be reviewed, and beside it where it comes from.
            out.append("        <target state=\"needs-review-translation\">"_L1);
            appendText(out, row.match->translation);
            out.append("</target>\n        <alt-trans match-quality=\""_L1);
            out.appendNumber(row.match->quality);
            out.append("\">\n          <source>"_L1);
            appendText(out, row.match->source);
            out.append("</source>\n          <target>"_L1);
            appendText(out, row.match->translation);
            out.append("</target>\n        </alt-trans>\n"_L1);
        } else if (!row.text.isEmpty()) {
            out.append("        <target>"_L1);
            appendText(out, row.text);
            out.append("</target>\n"_L1);
        }
        out.append("        <note>room: "_L1);
        out.appendNumber(room);
        out.append(" UTF-16 code units</note>\n      </trans-unit>\n"_L1);
    }
    out.append("    </body>\n  </file>\n</xliff>\n"_L1);
    return out.take();
}

namespace {

class XliffReader
{
public:
    XliffReader(const QByteArray &bytes, const QString &fileName) : m_xml(bytes), m_bytes(bytes), m_fileName(fileName)
    {
    }

    ExchangeDocument read()
    {
        if (!readToRoot()) {
            checkXml();
            fail(u"no XML element"_s);
        }
        if (m_xml.name() != u"xliff")
            fail(u"the root element is <%1>, not <xliff>"_s.arg(m_xml.name()));
        while (ReadNextChild(m_xml)) {
            if (m_xml.name() == u"file")
                readFile();
            else
                m_xml.skipCurrentElement();
        }
        checkXml();
        return std::move(m_document);
    }

private:
    [[noreturn]] void fail(const QString &reason) const
    {
        throw ExchangeReadError(m_fileName, m_xml.lineNumber(), reason);
    }

    void checkXml() const { RefuseIfXmlFault(m_bytes, m_xml, m_fileName); }

    // The root element, past the document type declaration.
    bool readToRoot()
    {
        return ReadToRoot(m_xml, [this] { refuseExternalEntities(); });
    }

    // Qt reads no external entity and puts nothing where one is used, so a text that
    // uses one would come out empty without a word: a file that declares one is refused.
    void refuseExternalEntities() const
    {
        for (const QXmlStreamEntityDeclaration &entity : m_xml.entityDeclarations()) {
            if (!entity.systemId().isNull() || !entity.publicId().isNull())
                throw ExchangeReadError(
                    m_fileName, lineOfDeclaration(entity.name()),
                    u"the entity \"%1\" is external; external entities are not read"_s.arg(entity.name()));
        }
    }

    // The reader stands at the end of the document type declaration, whose text it has.
    qint64 lineOfDeclaration(QStringView entity) const
    {
        const QStringView declarations = m_xml.text();
        const QRegularExpression declaration(u"<!ENTITY\\s+(%\\s+)?"_s + QRegularExpression::escape(entity) + u"\\s"_s);
        const qsizetype at = declarations.indexOf(declaration);
        return m_xml.lineNumber() - (at < 0 ? 0 : declarations.sliced(at).count(u'\n'));
    }

    void readFile()
    {
        const QXmlStreamAttributes attributes = m_xml.attributes();
        m_document.original = attributes.value(u"original"_s).toString();
        m_document.sourceLanguage = attributes.value(u"source-language"_s).toString();
        m_document.targetLanguage = attributes.value(u"target-language"_s).toString();
        readUnitsIn();
    }

    // <body> and <group> elements hold trans-units at any depth. They are counted, not
    // followed by a call each: a file of nothing but opening tags must not take a stack
    // in proportion to its length.
    void readUnitsIn()
    {
        qint64 depth = 0;
        while (true) {
            if (ReadNextChild(m_xml)) {
                if (m_xml.name() == u"trans-unit")
                    readUnit();
                else if (m_xml.name() == u"body" || m_xml.name() == u"group")
                    ++depth;
                else
                    m_xml.skipCurrentElement();
            } else if (m_xml.hasError() || depth == 0) {
                break;
            } else {
                --depth; // the end of a <body> or <group>
            }
        }
        checkXml();
    }

    void readUnit()
    {
        ExchangeRow row;
        row.line = m_xml.lineNumber();
        const QXmlStreamAttributes attributes = m_xml.attributes();
        if (attributes.value(u"restype"_s) == u"x-gettext-domain-header") {
            m_idsAreSequence = true;
            m_xml.skipCurrentElement();
            return;
        }
        row.item = attributes.value(u"resname"_s).toString();
        const QStringView slot = attributes.value(QString::fromUtf16(KorvexXliffNamespace), u"slot"_s);
        if (!slot.isNull())
            row.slot = number(slot, u"korvex:slot");
        const bool characters = attributes.value(u"size-unit"_s) == u"char";
        const QStringView maxwidth = attributes.value(u"maxwidth"_s);
        if (characters && !maxwidth.isNull())
            row.room = number(maxwidth, u"maxwidth");
        row.fuzzy = attributes.value(u"approved"_s) == u"no";
        row.hasSource = false;
        QString location;
        while (ReadNextChild(m_xml)) {
            if (m_xml.name() == u"source") {
                row.source = readText(Markup::Refused);
                row.hasSource = true;
            } else if (m_xml.name() == u"target") {
                row.fuzzy = row.fuzzy || m_xml.attributes().value(u"state"_s).startsWith(u"needs-");
                row.text = readText(Markup::Refused);
            } else if (m_xml.name() == u"context-group" && m_xml.attributes().value(u"name"_s) == u"po-reference") {
                location = readLocation();
            } else {
                m_xml.skipCurrentElement();
            }
        }
        checkXml();
        // The id is a tool's own name for the unit; a number there names an item, except
        // in a file made from a PO (it has the PO's header), which numbers its units in order.
        const QStringView id = attributes.value(u"id"_s);
        if (row.item.isEmpty())
            row.item = !location.isEmpty() || m_idsAreSequence || !IsItemNumber(id) ? location : id.toString();
        m_document.rows.push_back(std::move(row));
    }

    qint32 number(QStringView text, QStringView what) const
    {
        const std::optional<qint32> value = tryStrToInt(text.toString());
        if (!value)
            fail(u"%1=\"%2\" is not a number"_s.arg(what, text));
        return *value;
    }

    enum class Markup { Refused, Skipped };

    // The text of an element. Markup in a <source> or <target> is refused: a pack has no
    // place for it.
    QString readText(Markup markup)
    {
        const QString element = m_xml.name().toString();
        return ReadXmlText(m_bytes, m_xml, m_fileName, [&] {
            if (markup == Markup::Refused)
                fail(u"<%1> holds the markup <%2>, which a pack cannot keep"_s.arg(element, m_xml.name()));
            return false;
        });
    }

    QString readLocation()
    {
        QString location;
        while (ReadNextChild(m_xml)) {
            if (m_xml.name() == u"context" && m_xml.attributes().value(u"context-type"_s) == u"sourcefile")
                location = readText(Markup::Skipped);
            else
                m_xml.skipCurrentElement();
        }
        checkXml();
        return location;
    }

    QXmlStreamReader m_xml;
    const QByteArray &m_bytes;
    const QString &m_fileName;
    bool m_idsAreSequence = false;
    ExchangeDocument m_document;
};

} // namespace

ExchangeDocument LoadXliff(const QByteArray &bytes, const QString &fileName)
{
    return XliffReader(bytes, fileName).read();
}
