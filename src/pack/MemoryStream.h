#pragma once

#include <QByteArray>

// A whole file held in memory, with a position for reading and writing.
class MemoryStream
{
public:
    MemoryStream() = default;
    explicit MemoryStream(QByteArray bytes) : m_bytes(std::move(bytes)) {}

    const QByteArray &bytes() const { return m_bytes; }
    QByteArray takeBytes();
    qsizetype size() const { return m_bytes.size(); }
    qsizetype position() const { return m_position; }
    void setPosition(qsizetype position) { m_position = position; }
    void reserve(qsizetype capacity) { m_bytes.reserve(capacity); }

    // Makes room for `length` bytes at the position and returns where they go; the caller
    // fills them, then calls commitWrite with the number actually written.
    char *prepareWrite(qsizetype length);
    void commitWrite(qsizetype written);

private:
    QByteArray m_bytes;
    qsizetype m_position = 0;
    qsizetype m_sizeBeforeWrite = 0;
};
