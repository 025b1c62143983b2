#include "UtilityPasZlib.h"

#include "RuntimeErrors.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <new>

namespace {

constexpr qsizetype PieceSize = 4096;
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

// zlib counts in 32 bits; larger buffers are fed in pieces of this size.
uInt chunk(qsizetype remaining)
{
    return static_cast<uInt>(std::min<qsizetype>(remaining, UINT_MAX));
}

// Releases a zlib stream however its user leaves: the finally block of the helpers.
template<int (*End)(z_stream *)>
class ZStreamGuard
{
public:
    explicit ZStreamGuard(z_stream &stream) : m_stream(stream) {}
    ~ZStreamGuard() { End(&m_stream); }
    ZStreamGuard(const ZStreamGuard &) = delete;
    ZStreamGuard &operator=(const ZStreamGuard &) = delete;

private:
    z_stream &m_stream;
};

} // namespace

void CompressStream(MemoryStream &source, MemoryStream &destination, CompressionLevel level)
{
    z_stream stream{};
    const int init = deflateInit2(&stream, zlibLevel(level), Z_DEFLATED, WindowBits, MemoryLevel,
                                  Z_DEFAULT_STRATEGY);
    if (init == Z_MEM_ERROR)
        throw std::bad_alloc();
    if (init != Z_OK)
        throw RuntimeError(QStringLiteral("Error"));
    ZStreamGuard<deflateEnd> guard(stream);

    const char *input = source.bytes().constData() + source.position();
    qsizetype inputLeft = source.size() - source.position();
    source.setPosition(source.size());

    // deflateBound covers the whole output for inputs that zlib can count in one go.
    const qsizetype estimate = static_cast<qsizetype>(deflateBound(&stream, chunk(inputLeft))) + 64;
    qsizetype written = 0;
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        if (stream.avail_in == 0 && inputLeft > 0) {
            stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input));
            stream.avail_in = chunk(inputLeft);
            input += stream.avail_in;
            inputLeft -= stream.avail_in;
        }
        const qsizetype room = std::max(estimate - written, PieceSize);
        char *out = destination.prepareWrite(room);
        stream.next_out = reinterpret_cast<Bytef *>(out);
        stream.avail_out = chunk(room);
        const uInt offered = stream.avail_out;
        result = deflate(&stream, inputLeft > 0 ? Z_NO_FLUSH : Z_FINISH);
        destination.commitWrite(offered - stream.avail_out);
        written += offered - stream.avail_out;
        if (result == Z_STREAM_ERROR)
            throw RuntimeError(QStringLiteral("Error"));
    }
}

void DecompressStream(MemoryStream &source, MemoryStream &destination, qsizetype limit)
{
    z_stream stream{};
    const int init = inflateInit(&stream);
    if (init == Z_MEM_ERROR)
        throw std::bad_alloc();
    if (init != Z_OK)
        throw DecompressionError();
    ZStreamGuard<inflateEnd> guard(stream);

    const qsizetype start = source.position();
    const char *input = source.bytes().constData() + start;
    qsizetype inputLeft = source.size() - start;
    const auto feed = [&] {
        if (stream.avail_in == 0 && inputLeft > 0) {
            stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input));
            stream.avail_in = chunk(inputLeft);
            input += stream.avail_in;
            inputLeft -= stream.avail_in;
        }
    };
    const auto check = [](int result) {
        if (result == Z_NEED_DICT || result == Z_DATA_ERROR || result == Z_STREAM_ERROR)
            throw DecompressionError();
        if (result == Z_MEM_ERROR)
            throw std::bad_alloc();
    };

    qsizetype produced = 0;
    bool ended = false;
    while (!ended && produced < limit) {
        feed();
        const qsizetype piece = std::min(PieceSize, limit - produced);
        stream.next_out = reinterpret_cast<Bytef *>(destination.prepareWrite(piece));
        stream.avail_out = static_cast<uInt>(piece);
        const int result = inflate(&stream, Z_NO_FLUSH);
        const qsizetype written = piece - stream.avail_out;
        destination.commitWrite(written);
        produced += written;
        check(result);
        const bool inputUsedUp = stream.avail_in == 0 && inputLeft == 0;
        ended = result == Z_STREAM_END || (written == 0 && inputUsedUp);
    }

    // At the limit the rest is not needed, but the next few bytes still show a damaged
    // stream (such as a bad check value) the way inflating all of it would.
    if (!ended) {
        char scratch[PieceSize];
        feed();
        stream.next_out = reinterpret_cast<Bytef *>(scratch);
        stream.avail_out = sizeof scratch;
        check(inflate(&stream, Z_NO_FLUSH));
    }
    source.setPosition(start + static_cast<qsizetype>(stream.total_in));
}
