#pragma once

#include "ExchangeDocument.h"

#include <QByteArray>
#include <QString>

// Gettext PO: a header entry, then per string `#. room: N UTF-16 code units`, the
// item number as a location (`#: N`), Weblate's flag `#, max-length:N`,
// `msgctxt "ITEM"` (packs repeat texts such as "OK"), `msgid` the reference text and
// `msgstr` the text. An empty msgstr is an untranslated entry. A row's fuzzy match
// from a memory is its msgstr, flagged `fuzzy`, with the match's source as `#| msgid`.
QByteArray SavePo(const ExchangeDocument &document);

// Reads a UTF-8 PO file. The item number comes from msgctxt, or from a location
// that is a number when a tool has dropped the context. Obsolete entries are skipped;
// fuzzy ones are read with their mark.
ExchangeDocument LoadPo(const QByteArray &bytes, const QString &fileName);
