/*
 * Writes an exchange document as CSV and reads one back. SaveCsv puts out a header and one record
 * per row, quoting fields through appendField. LoadCsv decodes the whole file first; CsvReader
 * then finds its columns in the header and takes record after record, with readRecord handing each
 * field to readPlain or readQuoted. These share the position in the text and the line number,
 * which the error messages use. The first malformed record ends the reading with an
 * ExchangeReadError, so no partial document is returned.
 */
#include "CsvFormat.h"

#include "Counted.h"
#include "ExchangeReadError.h"
#include "ExchangeText.h"
#include "StrictInt.h"
#include "Utf8Writer.h"

#include <QStringList>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Quotes a field only where it must: one with a comma, a double quote or a line break is wrapped
// and its quotes doubled, so a "b", c becomes "a ""b"", c".
void appendField(Utf8Writer &out, QStringView field)
{
    const bool quoted = field.contains(u',') || field.contains(u'"') || field.contains(u'\n') || field.contains(u'\r');
    if (!quoted) {
        out.append(field);
        return;
    }
    out.append("\""_L1);
    out.appendEscaped(field, [](QChar c) { return c == u'"' ? "\"\"" : nullptr; });
    out.append("\""_L1);
}

} // namespace

QByteArray SaveCsv(const ExchangeDocument &document)
{
    Utf8Writer out(qsizetype(document.rows.size()) * 150 + 64);
    out.append(document.withMatches ? "item,slot,reference,text,memory,quality\r\n"_L1
                                    : "item,slot,reference,text\r\n"_L1);
    for (const ExchangeRow &row : document.rows) {
        appendField(out, row.item);
        out.append(","_L1);
        // A row without a slot is written as 0, and LoadCsv reads that back as the slot 0, not as
        // a missing one.
        out.appendNumber(row.slot.value_or(0));
        out.append(","_L1);
        appendField(out, row.source);
        out.append(","_L1);
        appendField(out, row.text);
        if (document.withMatches) {
            out.append(","_L1);
            if (row.match) {
                appendField(out, row.match->translation);
                out.append(","_L1);
                out.appendNumber(row.match->quality);
            } else {
                // Two empty fields keep the record at six, as many as the header has; the reader
                // refuses a record whose field count differs.
                out.append(","_L1);
            }
        }
        out.append("\r\n"_L1);
    }
    return out.take();
}

namespace {

class CsvReader
{
public:
    CsvReader(const QByteArray &bytes, const QString &fileName)
        : m_text(DecodeUtf8File(bytes, fileName)), m_fileName(fileName)
    {
    }

    ExchangeDocument read()
    {
        QStringList header;
        if (!readRecord(header))
            fail(m_line, u"no header row"_s);
        // Columns are found by name, so they may stand in any order and unknown ones are ignored;
        // only item and text are required.
        const qsizetype itemColumn = column(header, u"item");
        const qsizetype slotColumn = column(header, u"slot");
        const qsizetype referenceColumn = column(header, u"reference");
        const qsizetype textColumn = column(header, u"text");
        if (itemColumn < 0 || textColumn < 0)
            fail(1, u"the header row has no \"item\" or no \"text\" column"_s);

        ExchangeDocument document;
        QStringList fields;
        while (true) {
            // Noted before the record is read, because readRecord moves m_line on past it and past
            // the line breaks inside its quotes.
            const qint64 line = m_line;
            if (!readRecord(fields))
                break;
            // An empty line reads as one empty field. No real record looks like that, as the
            // header has at least two columns.
            if (fields.size() == 1 && fields.front().isEmpty())
                continue;
            if (fields.size() != header.size()) {
                QString reason = u"a record of %1 under a header of %2"_s.arg(
                    Counted(fields.size(), u"field", u"fields"), QString::number(header.size()));
                // The usual cause is a quote that a translator left open, which runs on
                // into the records after it.
                if (m_line - 1 > line)
                    reason += u"; a quoted field of it runs on to line %1: is its closing double quote missing?"_s.arg(
                        m_line - 1);
                fail(line, reason);
            }
            ExchangeRow row;
            row.line = line;
            row.item = fields[itemColumn];
            row.text = fields[textColumn];
            // Tells a file without a reference column from one whose reference field is empty.
            row.hasSource = referenceColumn >= 0;
            if (row.hasSource)
                row.source = fields[referenceColumn];
            if (slotColumn >= 0 && !fields[slotColumn].isEmpty()) {
                row.slot = tryStrToInt(fields[slotColumn]);
                if (!row.slot)
                    fail(line, u"the slot \"%1\" is not a number"_s.arg(fields[slotColumn]));
            }
            document.rows.push_back(std::move(row));
        }
        return document;
    }

private:
    [[noreturn]] void fail(qint64 line, const QString &reason) const
    {
        throw ExchangeReadError(m_fileName, line, reason);
    }

    static qsizetype column(const QStringList &header, QStringView name)
    {
        for (qsizetype i = 0; i < header.size(); ++i) {
            // Surrounding spaces and letter case do not count, and the first match wins: " Text "
            // is found as text.
            if (QStringView(header[i]).trimmed().compare(name, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }

    // The next record's fields; false at the end of the file.
    bool readRecord(QStringList &fields)
    {
        fields.clear();
        // A file that ends with a line break stops here, without an empty last record.
        if (m_position >= m_text.size())
            return false;
        QString field;
        const qsizetype n = m_text.size();
        while (true) {
            if (m_position < n && m_text[m_position] == u'"')
                readQuoted(field);
            else
                readPlain(field);
            // Leaves `field` empty for the next turn, which readQuoted relies on since it only
            // appends.
            fields.append(std::exchange(field, QString()));
            // The last record may lack its line break. After a final comma the loop has come round
            // once more, so "a," gives two fields, the second empty.
            if (m_position >= n)
                return true;
            // Both readers stop at a comma, a CR, an LF or the end, so whatever is not a comma
            // here ends the record.
            const QChar end = m_text[m_position++];
            if (end == u',')
                continue;
            if (end == u'\r' && m_position < n && m_text[m_position] == u'\n')
                ++m_position;
            ++m_line;
            return true;
        }
    }

    void readPlain(QString &field)
    {
        const qsizetype n = m_text.size();
        const qsizetype start = m_position;
        while (m_position < n) {
            const QChar c = m_text[m_position];
            if (c == u',' || c == u'\n' || c == u'\r')
                break;
            if (c == u'"')
                fail(m_line, u"a double quote inside a field that is not quoted: put the field in double quotes "_s
                             u"and write the quote twice (\"\")"_s);
            ++m_position;
        }
        field = m_text.sliced(start, m_position - start);
    }

    void readQuoted(QString &field)
    {
        const qint64 startLine = m_line;
        const qsizetype n = m_text.size();
        ++m_position;
        while (true) {
            if (m_position >= n)
                fail(startLine, u"a quoted field starts here and never ends: its closing double quote is missing"_s);
            const QChar c = m_text[m_position++];
            if (c == u'"') {
                // A doubled quote stands for one quote of the text and the field goes on; a single
                // one closes it.
                if (m_position < n && m_text[m_position] == u'"') {
                    field += u'"';
                    ++m_position;
                    continue;
                }
                break;
            }
            // The CR of a CR LF is dropped and the LF stored on the next turn, so such a break
            // reaches the text as a lone LF.
            if (c == u'\r' && m_position < n && m_text[m_position] == u'\n')
                continue;
            if (c == u'\n')
                ++m_line;
            field += c;
        }
        if (m_position < n && m_text[m_position] != u',' && m_text[m_position] != u'\n'
            && m_text[m_position] != u'\r') {
            // The field that goes wrong is the one whose quote opened it, however far
            // the reader went before it could tell.
            if (m_line > startLine)
                fail(startLine, u"the quoted field that starts here runs on to line %1, where text follows its "_s
                                u"closing double quote: is a closing double quote missing here? (A double quote "_s
                                u"inside a field is written twice, \"\".)"_s.arg(m_line));
            fail(m_line, u"text after the closing double quote of a field: a double quote inside a field is "_s
                         u"written twice (\"\")"_s);
        }
    }

    QString m_text;
    const QString &m_fileName;
    qsizetype m_position = 0;
    qint64 m_line = 1;
};

} // namespace

ExchangeDocument LoadCsv(const QByteArray &bytes, const QString &fileName)
{
    // The reader keeps only a reference to fileName, which is enough as it lives no longer than
    // this call.
    return CsvReader(bytes, fileName).read();
}
