#pragma once

#include <QLatin1StringView>
#include <QStringView>

class Utf8Writer;

// What a writer of XML does with a CR. A reader turns a CR of the file into LF, which is
// what a text whose line breaks are already LF may leave to it; a CR that must come back
// as a CR is written as "&#13;".
enum class XmlCarriageReturn { ReadAsLineFeed, Kept };

// The text as the content of an element: "&", "<" and ">" as references.
void AppendXmlText(Utf8Writer &out, QStringView text, XmlCarriageReturn carriageReturn);

// ` name="value"`, the value escaped as text and its quote, line breaks and tabs too.
void AppendXmlAttribute(Utf8Writer &out, QLatin1StringView name, QStringView value, XmlCarriageReturn carriageReturn);
