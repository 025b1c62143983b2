#pragma once

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>
#include <QtGlobal>

// The steps that the readers of XML exchange files and memories take alike.

// The next element inside the current one. After a file that ends too soon Qt reads
// on as if more could come, and counts its last line once more each time.
bool ReadNextChild(QXmlStreamReader &xml);

// Reads on to the root element, past the prolog, and says whether there is one. At the
// document type declaration, where there is one, `atDocumentType` is called, which may
// refuse what it declares.
template<typename AtDocumentType>
bool ReadToRoot(QXmlStreamReader &xml, AtDocumentType atDocumentType)
{
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement)
            return true;
        if (token == QXmlStreamReader::DTD)
            atDocumentType();
    }
    return false;
}

// Raises the damaged-file error when `xml` stopped reading `bytes` at a fault, with the
// line where the fault starts.
void RefuseIfXmlFault(const QByteArray &bytes, const QXmlStreamReader &xml, const QString &fileName);

// Qt gives an entity as a reference of its own only when it cannot expand it: when it is
// declared, if anywhere, in a document type outside the file.
[[noreturn]] void RefuseEntityReference(const QXmlStreamReader &xml, const QString &fileName);

// The text of the element that `xml` has just opened, up to its end. For each element
// inside it `keepsText` says whether its text is part of the text (or refuses it); one
// whose text is not is passed over whole. The kept elements open are counted, not
// followed by a call each, so that no nesting takes a deep stack.
template<typename KeepsText>
QString ReadXmlText(const QByteArray &bytes, QXmlStreamReader &xml, const QString &fileName, KeepsText keepsText)
{
    QString text;
    qint64 keptOpen = 0;
    while (true) {
        switch (xml.readNext()) {
        case QXmlStreamReader::Characters:
            text += xml.text();
            break;
        case QXmlStreamReader::EntityReference:
            RefuseEntityReference(xml, fileName);
        case QXmlStreamReader::StartElement:
            if (keepsText())
                ++keptOpen;
            else
                xml.skipCurrentElement();
            break;
        case QXmlStreamReader::EndElement:
            if (keptOpen == 0)
                return text;
            --keptOpen;
            break;
        case QXmlStreamReader::Invalid:
            RefuseIfXmlFault(bytes, xml, fileName);
            return text;
        default:
            break;
        }
    }
}
