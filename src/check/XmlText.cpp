/*
 * Escapes text for XML: each character is looked up in a table of references, where nullptr means
 * it has none, and the attribute table falls back on the text table for what it does not treat
 * itself.
 */
#include "XmlText.h"

#include "Utf8Writer.h"

using namespace Qt::StringLiterals;

namespace {

const char *escapedText(QChar c, XmlCarriageReturn carriageReturn)
{
    switch (c.unicode()) {
    case u'&':
        return "&amp;";
    case u'<':
        return "&lt;";
    case u'>':
        return "&gt;";
    // A bare CR would come back as LF, so Kept writes a reference that a reader turns into a CR
    // again.
    case u'\r':
        return carriageReturn == XmlCarriageReturn::Kept ? "&#13;" : nullptr;
    default:
        return nullptr;
    }
}

// A line break or a tab in an attribute would be read back as a space.
const char *escapedAttribute(QChar c, XmlCarriageReturn carriageReturn)
{
    switch (c.unicode()) {
    case u'"':
        return "&quot;";
    case u'\n':
        return "&#10;";
    case u'\t':
        return "&#9;";
    default:
        return escapedText(c, carriageReturn);
    }
}

} // namespace

void AppendXmlText(Utf8Writer &out, QStringView text, XmlCarriageReturn carriageReturn)
{
    out.appendEscaped(text, [carriageReturn](QChar c) { return escapedText(c, carriageReturn); });
}

void AppendXmlAttribute(Utf8Writer &out, QLatin1StringView name, QStringView value, XmlCarriageReturn carriageReturn)
{
    out.append(" "_L1);
    out.append(name);
    out.append("=\""_L1);
    // The value a"b<c goes out as a&quot;b&lt;c: the quote is matched in escapedAttribute, the "<"
    // only through its default branch.
    out.appendEscaped(value, [carriageReturn](QChar c) { return escapedAttribute(c, carriageReturn); });
    out.append("\""_L1);
}
