#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// Whether UTF-8 and XML 1.0 can carry the text: no lone surrogate, no control
// character but tab, LF and CR, no U+FFFE or U+FFFF.
bool ExchangeCanCarry(QStringView text);

// The text with "\n" for its line breaks and U+FFFD for what UTF-8 cannot carry.
QString ExchangeCarriable(const QString &text);

// A text as the exchange files write it: every line break is "\n". The editor's
// line break is CR, which saving turns into LF one for one.
QString ExchangeLineBreaks(const QString &text);

// The text of a UTF-8 file without its byte order mark (which the decoder skips). A byte sequence that is no
// UTF-8 raises the damaged-file error with its line.
QString DecodeUtf8File(const QByteArray &bytes, const QString &fileName);
