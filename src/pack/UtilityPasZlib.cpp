#include "UtilityPasZlib.h"

#include "RuntimeErrors.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

namespace {

constexpr qsizetype PieceSize = 4096;
// Content is inflated, and compressed output made room for, in pieces this large:
// big enough for zlib's fast paths, small enough to stay in the processor's cache.
constexpr qsizetype WorkingPieceSize = 256 * 1024;
constexpr int WindowBits = 15;
constexpr int MemoryLevel = 8;

int zlibLevel(CompressionLevel level)
{
    switch (level) {
    case CompressionLevel::None:
        return 0;
    case CompressionLevel::Fastest:
        return 1;
    case CompressionLevel::Default:
        return Z_DEFAULT_COMPRESSION;
    case CompressionLevel::Max:
        return 9;
    }
    return Z_DEFAULT_COMPRESSION;
}

// zlib counts in 32 bits; larger buffers are handed over in pieces of this size.
uInt chunk(qsizetype remaining)
{
    return static_cast<uInt>(std::min<qsizetype>(remaining, UINT_MAX));
}

// Hands zlib the next piece of a large input once it has used the previous one.
class InputFeeder
{
public:
    InputFeeder(const char *data, qsizetype size) : m_next(data), m_left(size) {}

    void feed(z_stream &stream)
    {
        if (stream.avail_in == 0 && m_left > 0) {
            stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(m_next));
            stream.avail_in = chunk(m_left);
            m_next += stream.avail_in;
            m_left -= stream.avail_in;
        }
    }
    bool usedUp(const z_stream &stream) const { return stream.avail_in == 0 && m_left == 0; }

private:
    const char *m_next;
    qsizetype m_left;
};

} // namespace

struct DeflateStream::State
{
    z_stream stream{};
};

DeflateStream::DeflateStream(MemoryStream &destination, CompressionLevel level, qsizetype expectedSize)
    : m_state(std::make_unique<State>()), m_destination(destination)
{
    // Room for the whole output first: once the compressor exists, nothing may throw
    // before this object is complete and its destructor can release it.
    // compressBound covers the whole output; only the part written is ever touched.
    destination.reserve(destination.position() + static_cast<qsizetype>(compressBound(static_cast<uLong>(expectedSize)))
                        + 64);
    const int init =
        deflateInit2(&m_state->stream, zlibLevel(level), Z_DEFLATED, WindowBits, MemoryLevel, Z_DEFAULT_STRATEGY);
    if (init == Z_MEM_ERROR)
        throw std::bad_alloc();
    if (init != Z_OK)
        throw RuntimeError(QStringLiteral("Error"));
}

// The finally block: the compressor is released however its user leaves.
DeflateStream::~DeflateStream()
{
    deflateEnd(&m_state->stream);
}

void DeflateStream::write(const char *data, qsizetype length)
{
    deflateInput(data, length, Z_NO_FLUSH);
}

void DeflateStream::finish()
{
    deflateInput(nullptr, 0, Z_FINISH);
}

void DeflateStream::deflateInput(const char *data, qsizetype length, int flush)
{
    z_stream &stream = m_state->stream;
    InputFeeder input(data, length);
    int result = Z_OK;
    do {
        input.feed(stream);
        const qsizetype room = std::max(m_destination.bytes().capacity() - m_destination.position(), WorkingPieceSize);
        stream.next_out = reinterpret_cast<Bytef *>(m_destination.prepareWrite(room));
        stream.avail_out = chunk(room);
        const uInt offered = stream.avail_out;
        result = deflate(&stream, input.usedUp(stream) ? flush : Z_NO_FLUSH);
        m_destination.commitWrite(offered - stream.avail_out);
        if (result == Z_STREAM_ERROR)
            throw RuntimeError(QStringLiteral("Error"));
        // Without finishing, all input taken is enough; finishing runs to the stream's end.
    } while (flush == Z_FINISH ? result != Z_STREAM_END : !(input.usedUp(stream) && stream.avail_out > 0));
}

void CompressStream(MemoryStream &source, MemoryStream &destination, CompressionLevel level)
{
    const qsizetype size = source.size() - source.position();
    DeflateStream compressor(destination, level, size);
    compressor.write(source.bytes().constData() + source.position(), size);
    source.setPosition(source.size());
    compressor.finish();
}

struct InflateStream::State
{
    State(const char *data, qsizetype size) : input(data, size) {}
    z_stream stream{};
    InputFeeder input;
};

InflateStream::InflateStream(const char *data, qsizetype size) : m_state(std::make_unique<State>(data, size))
{
    const int init = inflateInit(&m_state->stream);
    if (init == Z_MEM_ERROR)
        throw std::bad_alloc();
    if (init != Z_OK)
        throw DecompressionError();
}

InflateStream::~InflateStream()
{
    inflateEnd(&m_state->stream);
}

qsizetype InflateStream::inputUsed() const
{
    return static_cast<qsizetype>(m_state->stream.total_in);
}

void InflateStream::fill(qsizetype length)
{
    if (m_end - m_begin >= length || m_ended)
        return;
    // Keep the unread bytes, moved to the front, and make room for the rest.
    const qsizetype unread = m_end - m_begin;
    if (m_begin > 0) {
        std::memmove(m_buffer.data(), m_buffer.constData() + m_begin, static_cast<size_t>(unread));
        m_begin = 0;
        m_end = unread;
    }
    if (m_buffer.size() < WorkingPieceSize)
        m_buffer.resize(WorkingPieceSize);

    z_stream &stream = m_state->stream;
    while (m_end < length && !m_ended) {
        // A long slot grows the buffer only as far as its content actually arrives.
        if (m_end == m_buffer.size())
            m_buffer.resize(std::min(length, 2 * m_buffer.size()));
        m_state->input.feed(stream);
        const qsizetype room = m_buffer.size() - m_end;
        stream.next_out = reinterpret_cast<Bytef *>(m_buffer.data() + m_end);
        stream.avail_out = chunk(room);
        const uInt offered = stream.avail_out;
        const int result = inflate(&stream, Z_NO_FLUSH);
        const qsizetype produced = offered - stream.avail_out;
        m_end += produced;
        if (result == Z_NEED_DICT || result == Z_DATA_ERROR || result == Z_STREAM_ERROR)
            throw DecompressionError();
        if (result == Z_MEM_ERROR)
            throw std::bad_alloc();
        // Data cut short is no error: the content simply ends where the input does.
        m_ended = result == Z_STREAM_END || (produced == 0 && m_state->input.usedUp(stream));
    }
}

const char *InflateStream::peek(qsizetype length)
{
    fill(length);
    return m_end - m_begin >= length ? m_buffer.constData() + m_begin : nullptr;
}

qsizetype InflateStream::read(char *out, qsizetype length)
{
    fill(std::min(length, WorkingPieceSize));
    const qsizetype count = std::min(length, m_end - m_begin);
    std::memcpy(out, m_buffer.constData() + m_begin, static_cast<size_t>(count));
    m_begin += count;
    return count;
}

void DecompressStream(MemoryStream &source, MemoryStream &destination, qsizetype limit)
{
    const qsizetype start = source.position();
    InflateStream inflater(source.bytes().constData() + start, source.size() - start);
    qsizetype produced = 0;
    while (produced < limit) {
        const qsizetype piece = std::min(PieceSize, limit - produced);
        const qsizetype count = inflater.read(destination.prepareWrite(piece), piece);
        destination.commitWrite(count);
        produced += count;
        if (count == 0)
            break;
    }
    source.setPosition(start + inflater.inputUsed());
}
