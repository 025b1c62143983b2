#pragma once

#include <QByteArray>
#include <QByteArrayView>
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

// The text of a UTF-8 file without its byte order mark (which the decoder skips). A file
// that is no UTF-8 text raises the damaged-file error: one that looks like UTF-16 or
// UTF-32 says so, at line 1; a byte sequence that is no UTF-8, or a zero byte, at its line.
QString DecodeUtf8File(const QByteArray &bytes, const QString &fileName);

// Raises the error that DecodeUtf8File raises for bytes that are no UTF-8 text.
void RefuseIfNotUtf8(QByteArrayView bytes, const QString &fileName);
