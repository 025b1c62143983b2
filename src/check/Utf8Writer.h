#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QStringEncoder>
#include <QStringView>
#include <QtGlobal>

// Builds a UTF-8 file piece by piece straight into one buffer, so that a writer of a
// million rows makes no text of its own per row.
class Utf8Writer
{
public:
    explicit Utf8Writer(qsizetype expectedBytes);

    void append(QStringView text);
    void append(QLatin1StringView ascii);
    void appendNumber(qint64 value);

    // Appends the text with each character for which `escape` gives a replacement
    // (ASCII only, or null for none) replaced by it.
    template<typename Escape>
    void appendEscaped(QStringView text, Escape escape)
    {
        qsizetype start = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (const char *replacement = escape(text[i])) {
                append(text.sliced(start, i - start));
                append(QLatin1StringView(replacement));
                start = i + 1;
            }
        }
        append(text.sliced(start));
    }

    QByteArray take();

private:
    char *room(qsizetype bytes);

    QByteArray m_bytes;
    qsizetype m_size = 0;
    QStringEncoder m_encoder{QStringEncoder::Utf8};
};
