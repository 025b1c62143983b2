#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

// zlib streams (RFC 1950) read and made in one call over whole buffers, by libdeflate:
// several times faster than zlib's streaming interface when the sizes are known.

// Inflates the zlib stream at the start of `compressed` into the `size` bytes at
// `out`. True only when the stream is sound to its check value and its content fills
// exactly `size` bytes; bytes after the stream's end are ignored. On false, also when
// there is no memory for the inflater, the bytes at `out` mean nothing, and a reader
// that must tell why asks zlib.
bool InflateExactly(QByteArrayView compressed, char *out, qsizetype size);

// Compresses `content` into one zlib stream at level 6, with a 32 KiB window and the
// header zlib's default level writes, which any inflater reads.
QByteArray DeflateWhole(QByteArrayView content);
