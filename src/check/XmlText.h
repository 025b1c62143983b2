#pragma once

#include <QLatin1StringView>
#include <QStringView>

class Utf8Writer;

// What a writer of XML does with a CR. A reader turns every CR of the file into LF: a
// writer whose line breaks are LF may leave a CR to it, one that must give a CR back
// writes it as "&#13;".
enum class XmlCarriageReturn { ReadAsLineFeed, Kept };

// The text as the content of an element: "&", "<" and ">" as references.
void AppendXmlText(Utf8Writer &out, QStringView text, XmlCarriageReturn carriageReturn);

// ` name="value"`: the value escaped as a text is, and its quotes, line breaks and tabs.
void AppendXmlAttribute(Utf8Writer &out, QLatin1StringView name, QStringView value, XmlCarriageReturn carriageReturn);
