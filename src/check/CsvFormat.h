#pragma once

#include "ExchangeDocument.h"

#include <QByteArray>
#include <QString>

// CSV after RFC 4180 in UTF-8: a header row "item,slot,reference,text", then one
// record per string. Fields that hold a comma, a double quote or a line break are
// quoted; records end in CR LF, line breaks inside a text are LF.
QByteArray SaveCsv(const ExchangeDocument &document);

// Reads the columns by the names of the header row, in any order: "item" and "text"
// must be there, "slot" and "reference" may. CR LF inside a quoted field is read as LF.
ExchangeDocument LoadCsv(const QByteArray &bytes, const QString &fileName);
