#pragma once

// What each exchange reader must do with any input: read it, or raise the damaged-file
// error and no other. The error names the file and a line of the input and quotes no
// control character; every row read names a line of the input, in order; and the rows
// that an export of a pack could have written (an item number, texts that UTF-8 and XML
// carry, line breaks as LF) come back the same when written in the format and read again.

#include "ExchangeFormat.h"
#include "ExchangeReadError.h"
#include "ExchangeText.h"

#include <QByteArray>
#include <QChar>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace exchangefuzzing {

inline constexpr char16_t FileName[] = u"f";

// No reader counts more lines than the input has line feeds and carriage returns, and one more.
inline qint64 linesOf(const QByteArray &bytes)
{
    return bytes.count('\n') + bytes.count('\r') + 1;
}

inline void checkError(const QString &message, qint64 lines)
{
    const QString prefix = QString::fromUtf16(FileName) + u':';
    if (!message.startsWith(prefix))
        __builtin_trap();
    const qsizetype end = message.indexOf(u": ", prefix.size());
    bool isNumber = false;
    const qint64 line =
        end < 0 ? 0 : QStringView(message).sliced(prefix.size(), end - prefix.size()).toLongLong(&isNumber);
    if (!isNumber || line < 1 || line > lines || end + 2 == message.size())
        __builtin_trap();
    for (const QChar c : message)
        if (c.category() == QChar::Other_Control)
            __builtin_trap();
}

inline bool isExportable(const ExchangeRow &row)
{
    return IsItemNumber(row.item) && ExchangeCanCarry(row.source) && ExchangeCanCarry(row.text)
           && !row.source.contains(u'\r') && !row.text.contains(u'\r');
}

inline void checkWrittenAgain(ExchangeFormat format, const ExchangeDocument &read)
{
    ExchangeDocument document;
    document.original = QStringLiteral("ru.gz");
    document.sourceLanguage = QStringLiteral("en");
    document.targetLanguage = QStringLiteral("ru");
    for (const ExchangeRow &row : read.rows) {
        if (isExportable(row))
            document.rows.push_back(row);
    }
    const ExchangeDocument again = LoadExchange(format, SaveExchange(format, document), QString::fromUtf16(FileName));
    if (again.rows.size() != document.rows.size())
        __builtin_trap();
    for (size_t i = 0; i < again.rows.size(); ++i) {
        const ExchangeRow &written = document.rows[i];
        const ExchangeRow &row = again.rows[i];
        if (row.item != written.item || row.source != written.source || row.text != written.text)
            __builtin_trap();
        // PO keeps the room that its tools see, the others the exact slot.
        if (format != ExchangeFormat::Po && row.slot != written.slot.value_or(0))
            __builtin_trap();
    }
}

inline int FuzzExchangeReader(ExchangeFormat format, const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const qint64 lines = linesOf(bytes);
    ExchangeDocument document;
    try {
        document = LoadExchange(format, bytes, QString::fromUtf16(FileName));
    } catch (const ExchangeReadError &error) {
        checkError(error.message(), lines);
        return 0;
    }
    qint64 previous = 1;
    for (const ExchangeRow &row : document.rows) {
        if (row.line < previous || row.line > lines)
            __builtin_trap();
        previous = row.line;
    }
    checkWrittenAgain(format, document);
    return 0;
}

} // namespace exchangefuzzing
