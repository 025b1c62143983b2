#pragma once

#include "ExchangeDocument.h"

#include <QByteArray>
#include <QString>

// XLIFF 1.2: one <file> whose source-language and target-language are the language
// names, one <trans-unit> per string with id and resname the item number, approved="yes"
// when it has a text, maxwidth
// the room with size-unit="char", xml:space="preserve", the exact slot length in an
// attribute of our own namespace, <source>, <target> (left out for an empty text)
// and a <note> with the room in UTF-16 code units. A row's fuzzy match from a memory
// is its target, in the state "needs-review-translation", with an <alt-trans> of its
// match-quality holding the match's source and target.
inline constexpr char16_t KorvexXliffNamespace[] = u"urn:korvex:pack";

QByteArray SaveXliff(const ExchangeDocument &document);

// Reads the trans-units of any XLIFF 1.x file. The item number comes from resname,
// or from a "po-reference" context group (as translate-toolkit writes it). Markup
// inside a <source> or <target>, or damaged XML, raises the damaged-file error. A unit
// with approved="no", or a target whose state is one of the "needs-" ones, is fuzzy.
ExchangeDocument LoadXliff(const QByteArray &bytes, const QString &fileName);
