/*
 * Turns the journal's header and changes into checksummed frames and reads them back. Writing
 * appends to one QByteArray: a Frame reserves room for its length, the append helpers add the
 * fields, and close() fills in the length and adds the checksum, so it has to come after the last
 * field. Reading goes the other way: ReadJournal takes one frame at a time through a Reader, and a
 * second Reader parses the fields inside it in the order they were written. Records are applied in
 * file order, so a later text of a row replaces an earlier one.
 */
#include "JournalFormat.h"

#include <QByteArrayView>
#include <QCryptographicHash>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <array>

namespace {

constexpr QByteArrayView Magic = "KORVEX recovery journal 1\n";
constexpr qsizetype LengthSize = 8;
constexpr qsizetype ChecksumSize = 4;
constexpr qsizetype FrameSize = LengthSize + ChecksumSize;
constexpr qsizetype TimeSize = 8;
constexpr qsizetype RowSize = 4 + 4; // the row and the count of its units
constexpr qsizetype LayoutPiece = 4096;

quint32 checksumOf(QByteArrayView bytes)
{
    // crc32_z takes the length as a size_t, where crc32 would narrow it to a uInt.
    return static_cast<quint32>(
        crc32_z(0, reinterpret_cast<const Bytef *>(bytes.data()), static_cast<z_size_t>(bytes.size())));
}

template<typename T>
void appendNumber(QByteArray &out, T value)
{
    std::array<char, sizeof(T)> bytes;
    qToLittleEndian(value, bytes.data());
    out.append(bytes.data(), qsizetype(bytes.size()));
}

void appendUnits(QByteArray &out, QStringView text)
{
    appendNumber(out, static_cast<quint32>(text.size()));
    if (text.isEmpty())
        return; // an empty text may have no units to point at
    const qsizetype at = out.size();
    out.resize(at + 2 * text.size());
    qToLittleEndian<char16_t>(text.utf16(), text.size(), out.data() + at);
}

void appendBytes(QByteArray &out, QByteArrayView bytes)
{
    appendNumber(out, static_cast<quint32>(bytes.size()));
    out.append(bytes);
}

// Opens a frame in `out` at its end; closing it gives it its length and checksum.
class Frame
{
public:
    // Eight zero bytes hold the place of the length, unknown until the fields are in. The start is
    // kept as an offset because growing the array may move its memory.
    explicit Frame(QByteArray &out) : m_out(out), m_start(out.size()) { m_out.append(LengthSize, '\0'); }
    void close()
    {
        qToLittleEndian(static_cast<quint64>(m_out.size() - m_start - LengthSize), m_out.data() + m_start);
        // The length has to be in place by now, because the checksum covers it along with the
        // payload.
        appendNumber(m_out, checksumOf(QByteArrayView(m_out).sliced(m_start)));
    }

private:
    QByteArray &m_out;
    const qsizetype m_start;
};

// Reads numbers, texts and frames from bytes without ever reading past their end: what
// is not there is a failure, never an exception.
class Reader
{
public:
    explicit Reader(QByteArrayView bytes) : m_bytes(bytes) {}

    bool atEnd() const { return m_at == m_bytes.size(); }
    qsizetype left() const { return m_bytes.size() - m_at; }

    template<typename T>
    bool number(T &value)
    {
        if (left() < qsizetype(sizeof(T)))
            return false;
        value = qFromLittleEndian<T>(m_bytes.data() + m_at);
        m_at += qsizetype(sizeof(T));
        return true;
    }

    bool text(QString &text)
    {
        quint32 units = 0;
        // Halving what is left keeps an odd last byte from counting: with 5 bytes left, 2 units
        // fit and 3 are refused before the text is resized.
        if (!number(units) || left() / 2 < qint64(units))
            return false;
        text.resize(qsizetype(units));
        if (units > 0)
            qFromLittleEndian<char16_t>(m_bytes.data() + m_at, qsizetype(units), text.data());
        m_at += 2 * qsizetype(units);
        return true;
    }

    bool bytes(QByteArray &bytes)
    {
        quint32 size = 0;
        if (!number(size) || left() < qint64(size))
            return false;
        bytes = m_bytes.sliced(m_at, qsizetype(size)).toByteArray();
        m_at += qsizetype(size);
        return true;
    }

    // The bytes of the next frame when it is whole and its checksum holds.
    std::optional<QByteArrayView> frame()
    {
        const qsizetype start = m_at;
        quint64 length = 0;
        // Room for the checksum is tested first: with 3 bytes left, 3 - 4 would turn into a huge
        // unsigned number and let any length through.
        if (!number(length) || left() < ChecksumSize || length > quint64(left() - ChecksumSize))
            return std::nullopt;
        const QByteArrayView framed = m_bytes.sliced(start, LengthSize + qsizetype(length));
        m_at += qsizetype(length);
        quint32 checksum = 0;
        if (!number(checksum) || checksum != checksumOf(framed))
            return std::nullopt;
        return framed.sliced(LengthSize);
    }

private:
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
};

std::optional<JournalHeader> readHeader(QByteArrayView bytes)
{
    Reader reader(bytes);
    JournalHeader header;
    // Each read starts where the previous one ended, so this order must match
    // EncodeJournalHeader's. Bytes left over after the last field refuse the header too.
    if (!reader.text(header.packDirectory) || !reader.text(header.languageFile) || !reader.number(header.opened.size)
        || !reader.number(header.opened.modifiedMsecs) || !reader.bytes(header.opened.sha256)
        || !reader.number(header.itemCount) || !reader.bytes(header.layoutHash) || !reader.atEnd()
        || header.itemCount < 0)
        return std::nullopt;
    return header;
}

std::optional<JournalChange> readRecord(QByteArrayView bytes, qint32 itemCount)
{
    Reader reader(bytes);
    JournalChange change;
    if (!reader.number(change.madeMsecs))
        return std::nullopt;
    while (!reader.atEnd()) {
        RowText row;
        // The row is checked before its text is read. An itemCount of 0 refuses every row, while a
        // record holding just its time is accepted.
        if (!reader.number(row.row) || row.row < 1 || row.row > itemCount || !reader.text(row.text))
            return std::nullopt;
        change.texts.push_back(std::move(row));
    }
    return change;
}

} // namespace

QByteArray LayoutHash(const std::vector<qint32> &slotLengths)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    std::array<char, 4 * LayoutPiece> piece;
    for (size_t first = 0; first < slotLengths.size(); first += LayoutPiece) {
        const size_t count = std::min(slotLengths.size() - first, size_t(LayoutPiece));
        // A fixed byte order gives the same hash on every machine. 10000 lengths go in as pieces
        // of 4096, 4096 and 1808.
        qToLittleEndian<qint32>(slotLengths.data() + first, qsizetype(count), piece.data());
        hash.addData(QByteArrayView(piece.data(), qsizetype(4 * count)));
    }
    return hash.result();
}

QByteArray EncodeJournalHeader(const JournalHeader &header)
{
    QByteArray journal = Magic.toByteArray();
    Frame frame(journal);
    appendUnits(journal, header.packDirectory);
    appendUnits(journal, header.languageFile);
    appendNumber(journal, header.opened.size);
    appendNumber(journal, header.opened.modifiedMsecs);
    appendBytes(journal, header.opened.sha256);
    appendNumber(journal, header.itemCount);
    appendBytes(journal, header.layoutHash);
    frame.close();
    return journal;
}

qint64 JournalRecordSize(const JournalChange &change)
{
    qint64 units = 0;
    for (const RowText &row : change.texts)
        units += row.text.size();
    return JournalRecordSize(qint64(change.texts.size()), units);
}

qint64 JournalRecordSize(qint64 rows, qint64 units)
{
    // Must agree with what AppendJournalRecord writes. One row of two units takes 12 + 8 + 8 + 4 =
    // 32 bytes, of which the frame's length field counts 20.
    return FrameSize + TimeSize + rows * RowSize + 2 * units;
}

void AppendJournalRecord(QByteArray &journal, const JournalChange &change)
{
    // Room for a record of a million rows at once, and for many small ones as it grows.
    const qsizetype needed = journal.size() + qsizetype(JournalRecordSize(change));
    // Doubling keeps small records from moving the whole journal each time: a full 1000 bytes and
    // a record of 32 reserve 2000, not 1032.
    if (journal.capacity() < needed)
        journal.reserve(std::max(needed, 2 * journal.size()));
    Frame frame(journal);
    appendNumber(journal, change.madeMsecs);
    for (const RowText &row : change.texts) {
        appendNumber(journal, row.row);
        appendUnits(journal, row.text);
    }
    frame.close();
}

std::optional<JournalContents> ReadJournal(const QByteArray &bytes)
{
    if (!bytes.startsWith(Magic))
        return std::nullopt;
    Reader reader(QByteArrayView(bytes).sliced(Magic.size()));
    const std::optional<QByteArrayView> headerFrame = reader.frame();
    std::optional<JournalHeader> header = headerFrame ? readHeader(*headerFrame) : std::nullopt;
    if (!header)
        return std::nullopt;
    JournalContents contents;
    contents.header = std::move(*header);
    while (!reader.atEnd()) {
        const std::optional<QByteArrayView> frame = reader.frame();
        std::optional<JournalChange> change = frame ? readRecord(*frame, contents.header.itemCount) : std::nullopt;
        // Reading cannot resume after a bad frame, since its length may be what is damaged and the
        // next frame's start is then unknown.
        if (!change) {
            contents.damaged = true;
            break;
        }
        // The record has been parsed whole by now, so a bad one adds none of its rows.
        for (RowText &row : change->texts)
            contents.texts[row.row] = std::move(row.text);
        contents.lastChangeMsecs = change->madeMsecs;
    }
    return contents;
}
