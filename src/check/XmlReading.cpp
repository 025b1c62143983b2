#include "XmlReading.h"

#include "ExchangeReadError.h"
#include "ExchangeText.h"
#include "XmlFault.h"

#include <QStringConverter>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

bool isMeantAsUtf8(const QByteArray &bytes, const QXmlStreamReader &xml)
{
    const std::optional<QStringConverter::Encoding> found = QStringConverter::encodingForData(bytes, u'<');
    const QStringView declared = xml.documentEncoding();
    return (!found || *found == QStringConverter::Utf8)
           && (declared.isEmpty()
               || QStringConverter::encodingForName(declared.toLatin1().constData()) == QStringConverter::Utf8);
}

} // namespace

bool ReadNextChild(QXmlStreamReader &xml)
{
    return !xml.hasError() && xml.readNextStartElement();
}

void RefuseIfXmlFault(const QByteArray &bytes, const QXmlStreamReader &xml, const QString &fileName)
{
    if (!xml.hasError())
        return;
    // Qt decodes the whole file before it parses it, so a byte that is no UTF-8 stops
    // it at line 1 wherever the byte is: the line comes from the bytes themselves.
    if (isMeantAsUtf8(bytes, xml))
        RefuseIfNotUtf8(bytes, fileName);
    const XmlFault fault = ExplainXmlFault(bytes, xml);
    throw ExchangeReadError(fileName, fault.line, fault.reason);
}

void RefuseEntityReference(const QXmlStreamReader &xml, const QString &fileName)
{
    throw ExchangeReadError(
        fileName, xml.lineNumber(),
        u"the entity &%1; is not declared in the file; external entities are not read"_s.arg(xml.name()));
}
