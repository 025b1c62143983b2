#pragma once

#include "MemoryStream.h"

#include <QByteArray>

#include <limits>
#include <memory>

// The compression levels a caller may ask for, in the order of their codes 0..3.
enum class CompressionLevel {
    None = 0,    // zlib level 0
    Fastest = 1, // zlib level 1
    Default = 2, // zlib's default, level 6
    Max = 3,     // zlib level 9
};

// Compresses everything in `source` from its position on into one complete zlib
// stream (deflate, 15-bit window, memory level 8, default strategy), written into
// `destination` at its position.
void CompressStream(MemoryStream &source, MemoryStream &destination, CompressionLevel level);

// Compresses what is written to it into one zlib stream in `destination`, with
// the parameters of CompressStream, so that a writer never needs its whole content
// in memory at once. finish() completes the stream; without it the stream is cut off.
class DeflateStream
{
public:
    // `expectedSize`, when known, lets the destination be reserved once.
    DeflateStream(MemoryStream &destination, CompressionLevel level, qsizetype expectedSize = 0);
    ~DeflateStream();
    DeflateStream(const DeflateStream &) = delete;
    DeflateStream &operator=(const DeflateStream &) = delete;

    void write(const char *data, qsizetype length);
    void finish();

private:
    void deflateInput(const char *data, qsizetype length, int flush);

    struct State;
    std::unique_ptr<State> m_state;
    MemoryStream &m_destination;
};

// Inflates the zlib stream in `source` from its position and appends the output to
// `destination` in pieces of 4096 bytes, until the stream ends, the input runs out
// (data cut short yields what was inflated up to there) or `limit` bytes have been
// produced. Damaged data, or a stream that needs a preset dictionary, raises "Error".
void DecompressStream(MemoryStream &source, MemoryStream &destination,
                      qsizetype limit = std::numeric_limits<qsizetype>::max());

// A zlib stream over bytes in memory, read front to back as its content is needed,
// so that a reader never holds more of the inflated data than it is looking at.
// The bytes must outlive the stream. Damaged data raises "Error" when it is reached.
class InflateStream
{
public:
    InflateStream(const char *data, qsizetype size);
    ~InflateStream();
    InflateStream(const InflateStream &) = delete;
    InflateStream &operator=(const InflateStream &) = delete;

    // The next `length` bytes of content, valid until the next call; nullptr when the
    // content ends sooner. The position does not move.
    const char *peek(qsizetype length);
    // Moves past `length` bytes that peek has shown.
    void skip(qsizetype length) { m_begin += length; }
    // Copies up to `length` bytes and moves past them; fewer only at the end.
    qsizetype read(char *out, qsizetype length);
    // How many bytes of the input the content read so far took.
    qsizetype inputUsed() const;

private:
    // Inflates more content until at least `length` bytes are buffered or it ends.
    void fill(qsizetype length);

    struct State;
    std::unique_ptr<State> m_state;
    QByteArray m_buffer;
    qsizetype m_begin = 0; // first unread byte in m_buffer
    qsizetype m_end = 0;   // end of the inflated bytes in m_buffer
    bool m_ended = false;  // the stream or its input has ended
};
