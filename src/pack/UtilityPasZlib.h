#pragma once

#include "MemoryStream.h"

#include <limits>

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

// Inflates the zlib stream in `source` from its position and appends the output to
// `destination` in pieces of 4096 bytes, until the stream ends, the input runs out
// (data cut short yields what was inflated up to there) or `limit` bytes have been
// produced. Damaged data, or a stream that needs a preset dictionary, raises "Error".
void DecompressStream(MemoryStream &source, MemoryStream &destination,
                      qsizetype limit = std::numeric_limits<qsizetype>::max());
