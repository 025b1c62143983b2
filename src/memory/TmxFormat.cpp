#include "TmxFormat.h"

#include "ExchangeReadError.h"
#include "ExchangeText.h"
#include "Utf8Writer.h"
#include "XmlFault.h"
#include "XmlReading.h"
#include "XmlText.h"

#include <QXmlStreamReader>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr char16_t XmlNamespace[] = u"http://www.w3.org/XML/1998/namespace";

// A memory keeps the line breaks of its texts as they are, CR among them.
constexpr XmlCarriageReturn LineBreaks = XmlCarriageReturn::Kept;

bool canCarry(const TmxUnit &unit)
{
    if (!ExchangeCanCarry(unit.id))
        return false;
    for (const TmxVariant &variant : unit.variants) {
        if (!ExchangeCanCarry(variant.language) || !ExchangeCanCarry(variant.text))
            return false;
    }
    return true;
}

} // namespace

QByteArray SaveTmx(const TmxDocument &document)
{
    std::vector<qsizetype> leftOut;
    return SaveTmx(document, leftOut);
}

QByteArray SaveTmx(const TmxDocument &document, std::vector<qsizetype> &leftOut)
{
    leftOut.clear();
    Utf8Writer out(qsizetype(document.units.size()) * 300 + 1024);
    out.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tmx version=\"1.4\">\n  <header"_L1
               " creationtool=\"KORVEX\" creationtoolversion=\"1.0\" datatype=\"plaintext\" segtype=\"sentence\""_L1
               " adminlang=\"en\""_L1);
    AppendXmlAttribute(out, "srclang"_L1, ExchangeCarriable(document.sourceLanguage), LineBreaks);
    out.append(" o-tmf=\"KORVEX\"/>\n  <body>\n"_L1);
    for (qsizetype i = 0; i < qsizetype(document.units.size()); ++i) {
        const TmxUnit &unit = document.units[size_t(i)];
        if (!canCarry(unit)) {
            leftOut.push_back(i);
            continue;
        }
        out.append("    <tu"_L1);
        if (!unit.id.isEmpty())
            AppendXmlAttribute(out, "tuid"_L1, unit.id, LineBreaks);
        out.append(">\n"_L1);
        for (const TmxVariant &variant : unit.variants) {
            out.append("      <tuv"_L1);
            AppendXmlAttribute(out, "xml:lang"_L1, variant.language, LineBreaks);
            out.append("><seg>"_L1);
            AppendXmlText(out, variant.text, LineBreaks);
            out.append("</seg></tuv>\n"_L1);
        }
        out.append("    </tu>\n"_L1);
    }
    out.append("  </body>\n</tmx>\n"_L1);
    return out.take();
}

namespace {

class TmxReader
{
public:
    TmxReader(const QByteArray &bytes, const QString &fileName) : m_xml(bytes), m_bytes(bytes), m_fileName(fileName) {}

    TmxDocument read()
    {
        if (!readToRoot()) {
            checkXml();
            fail(u"the file holds no XML element"_s);
        }
        if (m_xml.name() != u"tmx")
            fail(u"the root element is <%1>, not <tmx>"_s.arg(m_xml.name()));
        const qint64 rootLine = m_xml.lineNumber();
        bool hasHeader = false;
        while (ReadNextChild(m_xml)) {
            if (m_xml.name() == u"header") {
                readHeader();
                hasHeader = true;
            } else if (m_xml.name() == u"body") {
                readBody();
            } else {
                m_xml.skipCurrentElement();
            }
        }
        checkXml();
        if (!hasHeader)
            throw ExchangeReadError(m_fileName, rootLine,
                                    u"the <tmx> has no <header>, which names its source language"_s);
        return std::move(m_document);
    }

private:
    [[noreturn]] void fail(const QString &reason) const
    {
        throw ExchangeReadError(m_fileName, m_xml.lineNumber(), reason);
    }

    void checkXml() const
    {
        if (m_xml.hasError() && !m_pastProlog) {
            const QString text = DecodeAsXml(m_bytes, m_xml.documentEncoding().toString());
            refuseDeclaredEntities(QStringView(text).first(std::min<qint64>(m_xml.characterOffset(), text.size())));
        }
        RefuseIfXmlFault(m_bytes, m_xml, m_fileName);
    }

    bool readToRoot()
    {
        m_pastProlog = ReadToRoot(m_xml, [this] {
            const QStringView declarations = m_xml.text();
            const qsizetype at = declarations.indexOf(u"<!ENTITY"_s);
            if (at >= 0)
                refuseEntity(m_xml.lineNumber() - declarations.sliced(at).count(u'\n'));
        });
        return m_pastProlog;
    }

    // Qt stops at some declarations (a parameter entity used in another's value) before it
    // hands over the document type: the text read up to there is searched instead.
    void refuseDeclaredEntities(QStringView prolog) const
    {
        const qsizetype doctype = prolog.indexOf(u"<!DOCTYPE"_s);
        const qsizetype at = doctype < 0 ? -1 : prolog.indexOf(u"<!ENTITY"_s, doctype);
        if (at >= 0)
            refuseEntity(prolog.first(at).count(u'\n') + 1);
    }

    // An internal entity can grow a few lines into gigabytes as it is expanded, and an
    // external one names a file or a URL to read; a memory needs neither, so a
    // declaration of either is refused before anything is expanded.
    [[noreturn]] void refuseEntity(qint64 line) const
    {
        throw ExchangeReadError(m_fileName, line,
                                u"the document type declares an entity; a memory file may not declare entities"_s);
    }

    void readHeader()
    {
        m_document.sourceLanguage = m_xml.attributes().value(u"srclang"_s).toString();
        if (m_document.sourceLanguage.isEmpty())
            fail(u"the <header> has no srclang, the language of the sources"_s);
        m_xml.skipCurrentElement();
    }

    void readBody()
    {
        while (ReadNextChild(m_xml)) {
            if (m_xml.name() == u"tu")
                readUnit();
            else
                m_xml.skipCurrentElement();
        }
        checkXml();
    }

    void readUnit()
    {
        TmxUnit unit;
        unit.line = m_xml.lineNumber();
        unit.id = m_xml.attributes().value(u"tuid"_s).toString();
        while (ReadNextChild(m_xml)) {
            if (m_xml.name() == u"tuv")
                unit.variants.push_back(readVariant());
            else
                m_xml.skipCurrentElement();
        }
        checkXml();
        m_document.units.push_back(std::move(unit));
    }

    TmxVariant readVariant()
    {
        const qint64 line = m_xml.lineNumber();
        const QXmlStreamAttributes attributes = m_xml.attributes();
        TmxVariant variant;
        // TMX before 1.4 named the language with a plain lang.
        variant.language = attributes.value(QString::fromUtf16(XmlNamespace), u"lang"_s).toString();
        if (variant.language.isEmpty())
            variant.language = attributes.value(u"lang"_s).toString();
        if (variant.language.isEmpty())
            fail(u"the <tuv> has no xml:lang, the language of its text"_s);
        bool hasSegment = false;
        while (ReadNextChild(m_xml)) {
            if (m_xml.name() == u"seg" && !hasSegment) {
                variant.text = readSegment();
                hasSegment = true;
            } else {
                m_xml.skipCurrentElement();
            }
        }
        checkXml();
        if (!hasSegment)
            throw ExchangeReadError(m_fileName, line, u"the <tuv> has no <seg>, the text itself"_s);
        return variant;
    }

    // The text of a <seg>. Its inline elements stand for the codes of a format that a pack
    // does not have (<bpt>, <ept>, <ph>, <it>, <ut> and the <sub> inside them): they are
    // left out whole. A <hi> only marks its text, which is kept.
    QString readSegment()
    {
        return ReadXmlText(m_bytes, m_xml, m_fileName, [this] { return m_xml.name() == u"hi"; });
    }

    QXmlStreamReader m_xml;
    const QByteArray &m_bytes;
    const QString &m_fileName;
    bool m_pastProlog = false;
    TmxDocument m_document;
};

} // namespace

TmxDocument ReadTmx(const QByteArray &bytes, const QString &fileName)
{
    return TmxReader(bytes, fileName).read();
}
