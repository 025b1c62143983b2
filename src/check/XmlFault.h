#pragma once

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>
#include <QtGlobal>

// Where an XML file goes wrong and what is wrong there, told as a translator who edits
// the file by hand needs it: the line where the fault starts (the element left open, the
// lone "&"), not the place where the XML reader gave up.
struct XmlFault
{
    qint64 line = 0;
    QString reason;
};

// The fault of `bytes`, on which `failed` stopped with an error of the XML itself.
XmlFault ExplainXmlFault(const QByteArray &bytes, const QXmlStreamReader &failed);

// The bytes as the XML reader decodes them (an order mark or the pattern of "<" first, then
// the declared encoding, else UTF-8), so that its character offsets count in the text.
QString DecodeAsXml(const QByteArray &bytes, const QString &declaredEncoding);
