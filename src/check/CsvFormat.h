#pragma once

#include "ExchangeDocument.h"

#include <QByteArray>
#include <QString>

// CSV after RFC 4180 in UTF-8: a header row "item,slot,reference,text", then one
// record per string. Fields that hold a comma, a double quote or a line break are
// quoted; records end in CR LF, line breaks inside a text are LF. A document made
// with a memory has two columns more, "memory" and "quality": a row's match and its
// similarity in percent, empty without one. CSV has no mark for an unchecked text, so a
// fuzzy match stays out of "text".
QByteArray SaveCsv(const ExchangeDocument &document);

// Reads the columns by the names of the header row, in any order: "item" and "text"
// must be there, "slot" and "reference" may; others, such as "memory", are passed
// over. CR LF inside a quoted field is read as LF.
ExchangeDocument LoadCsv(const QByteArray &bytes, const QString &fileName);
