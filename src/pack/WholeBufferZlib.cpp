/*
 * Runs libdeflate's one-shot zlib calls over whole buffers. Each call allocates its own codec, and
 * a unique_ptr releases it on every way out. Reading reports failure through its result, while
 * writing throws.
 */
#include "WholeBufferZlib.h"

#include "HugePages.h"
#include "RuntimeErrors.h"

#include <libdeflate.h>

#include <memory>
#include <new>

namespace {

constexpr int Level = 6;

struct DecompressorRelease
{
    void operator()(libdeflate_decompressor *decompressor) const { libdeflate_free_decompressor(decompressor); }
};

struct CompressorRelease
{
    void operator()(libdeflate_compressor *compressor) const { libdeflate_free_compressor(compressor); }
};

} // namespace

bool InflateExactly(QByteArrayView compressed, char *out, qsizetype size)
{
    const std::unique_ptr<libdeflate_decompressor, DecompressorRelease> decompressor(libdeflate_alloc_decompressor());
    if (!decompressor)
        return false;
    size_t inputUsed = 0;
    size_t produced = 0;
    const libdeflate_result result =
        libdeflate_zlib_decompress_ex(decompressor.get(), compressed.data(), static_cast<size_t>(compressed.size()),
                                      out, static_cast<size_t>(size), &inputUsed, &produced);
    // Since `produced` is passed in, libdeflate also reports success for a stream shorter than
    // `size`, so the lengths must be compared. With `size` 100, a stream of 90 bytes succeeds in
    // the call but gives false here; one of 110 already fails in the call for lack of room.
    return result == LIBDEFLATE_SUCCESS && produced == static_cast<size_t>(size);
}

QByteArray DeflateWhole(QByteArrayView content)
{
    const std::unique_ptr<libdeflate_compressor, CompressorRelease> compressor(libdeflate_alloc_compressor(Level));
    if (!compressor)
        throw std::bad_alloc();
    const size_t bound = libdeflate_zlib_compress_bound(compressor.get(), static_cast<size_t>(content.size()));
    // Only the bytes the stream takes are ever touched; the rest of the bound stays unused.
    QByteArray compressed = UninitializedLargeBytes(static_cast<qsizetype>(bound));
    const size_t size = libdeflate_zlib_compress(compressor.get(), content.data(), static_cast<size_t>(content.size()),
                                                 compressed.data(), bound);
    // Zero is how libdeflate says that the output did not fit.
    if (size == 0)
        throw RuntimeError(QStringLiteral("Error"));
    // Cuts the worst-case buffer to the real stream, so that no uninitialized bytes follow it.
    compressed.truncate(static_cast<qsizetype>(size));
    return compressed;
}
